// Program flow: start-up and its checks, the two ways out, week and date selection, the
// main menu with the Data Section, and the title and exit screens. One run of the program
// is runProgram: it returns to main with an exit status once the run has ended.
#pragma once

#include <optional>
#include <string>

#include "league/league_file.h"
#include "league/season_files.h"
#include "session/session.h"

namespace linesmith::flow {

struct RunOptions {
    // The words after the program name joined by blanks; "/S" or "/s" as its last two
    // characters silences the title fanfare.
    std::string commandLine;
    // False leaves out the title screen's pauses, and so its frames (keys typed meanwhile
    // are still flushed): for the tests that start the real program many times over.
    bool titlePauses = true;
};

// The environment variable that, set to "off", leaves out the title screen's pauses.
inline constexpr const char* kTitlePausesVariable = "LINESMITH_TITLE_PAUSES";

struct RunResult {
    // 0 after the quit path or the normal end of a run; 1 after a fatal error or when a
    // signal ended the run.
    int status = 0;
    // Why the program stopped, one plain line, empty after a normal end.
    std::string message;
};

// The exit statuses.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitFatal = 1;

// One run: start-up, week and date selection, the menus and sections, then one of the two
// exits. A data file that cannot be read or written ends the run like a fatal start-up
// error, with the file's error as the message.
RunResult runProgram(Session& session, const Sections& sections, const RunOptions& options);

// What start-up hands to week and date selection: the league file, still open, and the
// last confirmed Sunday as "MM/DD/YY".
struct StartUpState {
    std::optional<league::LeagueFile> leagueFile;
    std::string lastConfirmedDate;
};

// The start-up checks and the reading of the stored week. Returns false after a fatal
// error, which is drawn over the title screen and named in session.fatalMessage.
bool startUp(Session& session, bool silenceFanfare, StartUpState& state, bool titlePauses = true);

// What stands under a data file's name instead of the file, as its error says after the
// name: " Is Not Found", " Is A Folder", " Is A FIFO", " Is A Symbolic Link".
std::string_view notAFile(league::SeasonFileEntry::Kind kind);

// The date screen, the week entry and its confirmation, the vig and the previous-season
// question. Returns Next::MainMenu, Next::Quit (F10) or Next::Abort (a week already run,
// or the previous season's file missing).
Next selectWeek(Session& session, StartUpState& state);

// The hub: Next::DataSection, GameSelection, Rerun, Review or Quit.
Next mainMenu(Session& session, const Sections& sections);
// Before game selection replaces the stored week: in the stored week itself once its
// review has begun, a notice that only Run This Weeks Games changes its games, and
// Next::MainMenu; in a later week whose stored games are not all reviewed, the question
// whether to replace them (NO, the default, gives Next::MainMenu). Next::Quit after F10;
// nothing when game selection may go on.
std::optional<Next> guardStoredWeek(Session& session);
// The Data Section submenu: Next::DataEntry, Chart, Schedules, MainMenu (Esc) or Quit.
Next dataSection(Session& session, const Sections& sections);

// The orderly quit: the clock stopped, the exit screen, then the clean-up.
void quitProgram(Session& session);
// The last steps of every run: pointer hidden, cursor to row 24, column 1.
void finalCleanUp(Session& session);

// The title screen with its fanfare (unless silenced) and pauses; it ends with
// "Loading Data..." and an empty key buffer.
void titleScreen(console::Console& console, bool silenceFanfare, bool pauses = true);
// The exit screen; returns once the user pressed Enter or clicked its button, or at once
// when the program was told to end (a signal): nobody is there to press Enter.
void exitScreen(console::Console& console, bool mouse);

}  // namespace linesmith::flow
