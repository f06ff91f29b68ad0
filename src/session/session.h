// The state one run of Linesmith shares between its screens, where control goes after a
// screen, and the seams through which the main menu reaches the sections.
//
// A run is a loop in flow (runProgram): start-up, week and date selection, then the main
// menu, which hands control to a section and follows the `Next` the section returns. No
// screen calls the next one; it returns where control goes.
//
// What flow has done before any section is called:
//   - the console is set up; `mouse` says whether a mouse is present;
//   - `model` holds the team names (upper case), every `teamStatus` 3 (selectable unless a
//     section changed it since), the 21 week dates, the stored week's header values, its
//     `weekTally`, review marks and `storedWeekGames`, and the confirmed `WeekContext`:
//     `week`, `defaultWeek` (= week), `sundayDate`, `vig`, `storedVig`, `reviewState`,
//     `teamsThisWeek`, `gamesThisWeek`, `gamesBeforeWeek`, `includePriorSeason`,
//     `priorSeasonGames`;
//   - no data file is open: each section opens the files it needs through `files()` (the
//     season's FOOTBALL.DAT, SCHEDULE.91, the previous season's file and LEDGER.CSV) and
//     closes them when it is done. Every record a section writes must reach the disk
//     before the write returns.
//
// What every section must do:
//   - on F10 anywhere, return Next::Quit at once; flow stops the clock and shows the exit
//     screen. A shared prompt (console/widgets.h, the printer step) returns a std::optional:
//     its answer, or nothing when the user pressed F10 in it; the section tests the answer
//     and returns Next::Quit when there is none;
//   - on a file error it cannot recover from, either throw (runProgram catches any
//     std::exception, restores the terminal and reports its what() text) or set
//     `fatalMessage` and return Next::Abort;
//   - otherwise return one of the values its seam documents below.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "league/model.h"

namespace linesmith {

namespace console {
class Console;
}
namespace league {
class SeasonFiles;
}
using console::Console;
using league::LeagueModel;

// Where control goes after a screen or a section.
enum class Next {
    MainMenu,       // the main menu
    DataSection,    // the Data Section submenu
    DataEntry,      // the data entry intro box, then Sections::dataEntry
    GameSelection,  // the game selection intro box, its preparation, then Sections::gameSelection
    Rerun,          // the "Run This Weeks Games" intro box, its preparation, then Sections::rerun
    Review,         // Sections::review (it shows its own intro box)
    Schedules,      // the team schedules intro box, then Sections::schedules
    Chart,          // the teams-vs-the-spread intro box, then Sections::chart
    Quit,           // the orderly quit: clock stopped, exit screen, clean-up; exit status 0
    Abort,          // clean-up without the exit screen; `fatalMessage` says why; status 1
    End,            // the run is over without the exit screen: clean-up; exit status 0
};

struct Session {
    // The program's main hands in the season folder's files; tests may hand in others.
    Session(Console& console, LeagueModel& model, std::shared_ptr<league::SeasonFiles> files)
        : console(console), model(model), seasonFiles(std::move(files)) {}

    Console& console;
    LeagueModel& model;

    // Whether a mouse is present: the screens load and hit-test their hotspots only then.
    bool mouse = false;

    // The season's files: the data files of the season folder (the current directory in
    // the program, a temporary folder in tests).
    league::SeasonFiles& files() { return *seasonFiles; }
    std::shared_ptr<league::SeasonFiles> seasonFiles;

    // The current drive as "C:"; the write test ran there.
    std::string driveSpec = "C:";

    // Set by data entry in weeks 18 to 22 once it has turned the team states over so that
    // only the teams just entered can be picked; game selection then keeps `teamStatus`
    // instead of making every team selectable again.
    bool playoffTeamsPrepared = false;

    // The message of a fatal error, shown on the screen and printed on stderr after the
    // terminal is restored (set before returning Next::Abort).
    std::string fatalMessage;

    // The printed betting summary, offered by the plays screen's print choice. main() sets
    // it; the plays screen calls it when it is set and only acknowledges the key when it is
    // null. Returns Next::Quit on F10, anything else to carry on.
    std::function<Next(Session&)> printBettingSummary;
};

// The sections the main menu reaches. main() fills this table; flow does not link the
// sections. A null seam makes its menu key sound the error tone, as a disabled item does.
struct Sections {
    // Called after Enter in the data entry intro box. Runs the whole of data entry:
    // `teamsThisWeek` times the team picker (data entry form, grid first row 6) and the
    // year-to-date entry of the picked team. Afterwards the list table holds no team grid;
    // in weeks 18 to 22 it turns the team states over (only the teams just entered stay
    // selectable), sets `playoffTeamsPrepared` and, with a mouse, leaves the turned-over grid
    // there. Returns Next::GameSelection (flow shows the game selection intro box next) or
    // Next::Quit.
    std::function<Next(Session&)> dataEntry;

    // Called after Enter in the game selection intro box. Flow has already:
    //   - in weeks 18 to 22 set `playoffTeamGames` to `defaultWeek` - 1 (the games count of
    //     both teams of every play-off game) and `gamesThisWeek` to `teamsThisWeek` / 2;
    //   - set `teamStatus` of all 28 teams to 3, unless `playoffTeamsPrepared`.
    // The section opens FOOTBALL.DAT (and, in weeks 1 to 17, SCHEDULE.91 for the game
    // picker) itself, starts at game 1 with games selected 1 and the grid and game list's
    // first row 4, and runs the matchup entry through the week's plays.
    // Returns Next::Quit: both ways out of the plays screen end the program through the
    // quit path and its exit screen, as F10 does anywhere before it.
    std::function<Next(Session&)> gameSelection;

    // Called after Enter in the "Run This Weeks Games" intro box (offered only when
    // `reviewState` is 1). Flow has already, in weeks 18 to 22, set `playoffTeamGames` to
    // `defaultWeek` - 1 and `gamesThisWeek` to `teamsThisWeek` / 2. The section marks the
    // run as a rerun of the stored games, starts the week's bet total at `weekTally`'s
    // stake, sets the first row of the grid and game list to 4, opens FOOTBALL.DAT and runs
    // game records 31 to 30 + `gamesThisWeek` through spread entry, analysis and game menu,
    // then the week's plays. Returns like gameSelection.
    std::function<Next(Session&)> rerun;

    // Called on F4 of the main menu (when `reviewState` is 1 or 2). Shows its own intro box.
    // Returns Next::MainMenu (also after Esc in its intro box) or Next::Quit.
    std::function<Next(Session&)> review;

    // Called after Enter in the team schedules intro box. Receives `teamStatus`,
    // `mouse` and what the list table holds and leaves the team names in upper case. Returns
    // Next::DataSection or Next::Quit.
    std::function<Next(Session&)> schedules;

    // Called after Enter in the teams-vs-the-spread intro box. Flow reloads the fixed team
    // names afterwards. Returns Next::DataSection or Next::Quit.
    std::function<Next(Session&)> chart;
};

}  // namespace linesmith
