/*
 * Alternates between two screens, a grid where a key or click picks a team and a window with that
 * team's weeks, until the user leaves or quits. Each screen runs its own key loop and returns a
 * Step, and runTeamSchedules feeds that Step back into its switch to choose the next screen. The
 * chosen team number lives in runTeamSchedules: chooseTeam writes it and showSchedule reads it.
 * The schedule file is opened once and serves every team looked at. Mouse clicks arrive as keys,
 * the grid's through the List hotspot table and the bar's through the Main one.
 */
#include "reports/team_schedules.h"

#include <string>
#include <vector>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/hotspots.h"
#include "console/input.h"
#include "console/widgets.h"
#include "console/window.h"
#include "league/dates.h"
#include "league/model.h"
#include "league/schedule_file.h"
#include "league/season_files.h"
#include "reports/plain_print.h"
#include "reports/report_bar.h"
#include "session/session.h"

namespace linesmith::reports {

namespace {

using console::Console;
namespace attr = console::attr;
namespace color = console::color;

constexpr int kGridRow = console::kDataGridRow;
// The schedule's blue window: the title in its top line, the heading and its rule, then a
// line per week with the date, the Monday mark, the visitor, "vs." and the home team (or
// the open week's text).
constexpr console::Box kWindow{1, 21, 22, 59};
// Screen positions count from 1, and the title starts inside the window's top border, which runs
// from column 21 to 59.
constexpr int kTitleCol = 25;
constexpr int kHeadingRow = 3;
constexpr int kHeadingCol = 26;
// Week 1 stands on row 5 and week 17 on row 21, the last row above the window's bottom border on
// row 22. Moving this row means changing the window and the box that schedulePage reads as well.
constexpr int kFirstWeekRow = 5;
constexpr int kDateCol = 24;
constexpr int kMondayMarkCol = 32;
constexpr int kVisitorCol = 34;
constexpr int kVersusCol = 44;
constexpr int kHomeCol = 49;
constexpr int kOpenWeekCol = 37;

// What a screen asks for next: the first two name the screen to show, the last two end the
// section.
enum class Step { ChooseTeam, ShowSchedule, Leave, Quit };

// Clears the list flag on the way back to the Data Section. With None set, holdsScheduleGrid
// answers false at once, so the next visit with a mouse loads the grid again.
void leaveSection(Session& session) {
    session.console.input().setListHotspots(console::ListHotspots::None);
}

// Team numbers run from 1 but the vector from 0, so team 1 is element 0 and team 28 is element 27.
std::vector<std::string> teamNames(const league::LeagueModel& model) {
    std::vector<std::string> names;
    for (int team = 1; team <= league::kTeamCount; ++team) {
        names.push_back(model.names.teamName(team));
    }
    return names;
}

// Whether the list table holds this screen's grid as loaded. The grid flag alone does not
// say so: after a play-off data entry it is set over the turned-over table, whose entered
// teams sit two rows higher and whose other teams are inert.
bool holdsScheduleGrid(const console::Input& input) {
    // The flag and the size are checked first because they are cheap and keep the loop below to a
    // table of exactly the expected length.
    const console::HotspotTable& table = input.table(console::HotspotTableId::List);
    if (input.listHotspots() == console::ListHotspots::None ||
        table.size() != console::kGridRecords) {
        return false;
    }
    // Table records are numbered from 1 and the grid array from 0, so record 1 is compared with
    // element 0. One differing record is enough to have the grid loaded again.
    for (int n = 1; n <= console::kGridRecords; ++n) {
        if (!(table.record(n) == console::ScheduleGridHotspots[static_cast<std::size_t>(n - 1)])) {
            return false;
        }
    }
    return true;
}

// The team choice screen; on a choice `team` is 1-28.
Step chooseTeam(Session& session, int& team) {
    Console& con = session.console;
    con.mouseHide();
    con.setColor(attr::kNormal);
    con.clearScreen();
    console::Window(console::place::kBanner, console::attr::kBannerFrame)
        .withoutShadow()
        .titled({1, console::place::kBannerTextCol, kSchedulesTitle, console::attr::kNameStrip})
        .draw(con);

    int row = kGridRow;
    const std::vector<std::string> names = teamNames(session.model);
    // teamStatus is indexed by team number, so its element 0 is skipped; after that, status and
    // name of a team share the same index.
    console::drawTeamGrid(con, row, std::span<const int>(session.model.teamStatus).subspan(1),
                          names);
    const console::Box exit = console::gridExitBox(kGridRow);
    console::drawExitKey(con, exit.top, exit.left);

    con.writeAt(console::place::kPromptBox.top + 1, console::place::kPromptBox.left + 2,
                kChooseTeamText, attr::kBrightText);
    console::Window(console::place::kPromptBox, console::attr::kEntryBoxFrame)
        .withoutShadow()
        .draw(con);
    con.mouseShow();

    // Loading is skipped when the table already holds this grid, as after coming back from a
    // schedule, which loads only the Main table. Without a mouse the table is not touched.
    if (session.mouse && (con.input().listHotspots() != console::ListHotspots::TeamGrid ||
                          !holdsScheduleGrid(con.input()))) {
        con.loadHotspots(console::HotspotTableId::List, console::ScheduleGridHotspots,
                         console::kGridRecords);
        con.input().setListHotspots(console::ListHotspots::TeamGrid);
    }

    // A click in the grid is turned into the key of its team by gridKeyForCode, and a right click
    // into Esc, so the loop below deals with keys alone.
    console::HotspotRange grid;
    grid.table = console::HotspotTableId::List;
    grid.count = console::kGridRecords;
    grid.convert = console::gridKeyForCode;
    // The clicked label keeps the highlight until the screen is drawn again.
    grid.highlight = console::attr::kScheduleGrid;
    grid.normal = console::attr::kScheduleGrid;
    grid.ticks = 4;
    grid.rightClickEsc = true;

    for (;;) {
        const std::string key = con.waitKey(grid, session.mouse).key;
        if (key == console::kF10) {
            return Step::Quit;
        }
        if (key == console::kEsc) {
            return Step::Leave;
        }
        // Every team can be chosen, whatever its colour in the grid.
        if (const int chosen = console::teamForKey(key); chosen != 0) {
            // This is the only place that writes the caller's team; Esc and F10 leave it as it
            // was.
            team = chosen;
            return Step::ShowSchedule;
        }
        // Reached for a key that names no team: it beeps and waits again on the same screen.
        con.errorBeep();
    }
}

// One week's line: the team's game of the week, or its open week.
void drawWeek(Console& con, const league::LeagueModel& model, league::ScheduleFile& schedule,
              int team, int week) {
    // Week 1 gives row 5 and week 9 gives row 13.
    const int row = kFirstWeekRow + week - 1;
    const std::int32_t sunday = model.weekDates[static_cast<std::size_t>(week)];
    const int games = league::gamesInWeek(week);
    // Looks through the week's games for the one where the team is visitor or home, and stops at
    // the first. The index g matters beyond the search, since the last game of the week gets a
    // different date.
    for (int g = 1; g <= games; ++g) {
        const league::ScheduleGame game = schedule.scheduleGame(week, g);
        if (game.visitor != team && game.home != team) {
            continue;
        }
        // The week's last game is the Monday game: the day after the Sunday, marked "m".
        const bool monday = g == games;
        // The stored date is the week's Sunday, so in a week of 14 games the 14th shows the day
        // after it and the other 13 the Sunday itself.
        con.writeAt(row, kDateCol, league::dateText(monday ? sunday + 1 : sunday),
                    attr::kReportText);
        if (monday) {
            con.writeAt(row, kMondayMarkCol, "m", attr::kReportHighlight);
        }
        // Puts the chosen team in the highlight colour on either side of "vs.", so it can be
        // followed down the page while its opponents stay plain.
        const auto nameColor = [team](int t) {
            return t == team ? attr::kReportHighlight : attr::kReportText;
        };
        con.writeAt(row, kVisitorCol, league::titleCase(model.names.teamName(game.visitor)),
                    nameColor(game.visitor));
        con.writeAt(row, kVersusCol, "vs.", attr::kReportText);
        con.writeAt(row, kHomeCol, model.names.teamName(game.home), nameColor(game.home));
        // Returning here keeps the open-week text below for weeks in which no game names the team.
        return;
    }
    con.writeAt(row, kDateCol, league::dateText(sunday), attr::kReportText);
    con.writeAt(row, kOpenWeekCol, kOpenWeekText, attr::kReportText);
}

// Draws the whole schedule screen. The window comes first because the title is written over its
// top border and the lines into its filled inside.
void drawSchedule(Session& session, league::ScheduleFile& schedule, int team) {
    Console& con = session.console;
    con.mouseHide();
    con.setColor(attr::kNormal);
    con.clearScreen();
    console::Window(kWindow, attr::kBlueWindowFrame, console::frame::kDouble)
        .filled(attr::kReportText)
        .withoutShadow()
        .draw(con);

    // A vertical bar at each end sets the title off from the border line it interrupts.
    std::string title;
    title += console::glyph::kVertical;
    title += ' ';
    title += session.model.names.teamName(team);
    title += kScheduleTitleSuffix;
    title += console::glyph::kVertical;
    con.writeAt(kWindow.top, kTitleCol, title, attr::kReportHighlight);
    con.writeAt(kHeadingRow, kHeadingCol, kScheduleHeading, attr::kReportText);
    con.writeAt(kHeadingRow + 1, kHeadingCol, kScheduleRule, attr::kReportText);
    con.locate(kFirstWeekRow, 1);

    for (int week = 1; week <= league::kRegularWeeks; ++week) {
        drawWeek(con, session.model, schedule, team, week);
    }

    if (session.mouse) {
        // The 4 is the number of items in scheduleMenuBar. showSchedule uses the same number for
        // its hotspot range and for sharedBarKey, so adding an item means changing all three.
        con.loadHotspots(console::HotspotTableId::Main, scheduleMenuBar().hotspots(), 4);
    }
    con.mouseShow();
    scheduleMenuBar().draw(con);
}

// The schedule on screen as a plain-text page: the title, then the heading and the weeks.
std::string schedulePage(const Console& con) {
    // The page is read back from the screen, so it must still show the schedule. The first box
    // begins at column 27, past the title's bar and blank; the second takes rows 3 to 21, from the
    // heading to week 17, and stays inside the side borders at columns 21 and 59.
    return titledScreenPage(con.screen(), {1, 27, 1, 54}, {3, 24, 21, 58});
}

// Draws the schedule once and then handles keys. Quitting, leaving and printing go through
// sharedBarKey; only the step to another team is decided here.
Step showSchedule(Session& session, league::ScheduleFile& schedule, int team) {
    Console& con = session.console;
    drawSchedule(session, schedule, team);

    console::HotspotRange bar;
    bar.table = console::HotspotTableId::Main;
    bar.count = 4;
    bar.convert = console::menuBarKeyForCode;

    for (;;) {
        const std::string key = con.waitKey(bar, session.mouse).key;
        switch (
            sharedBarKey(con, key, scheduleMenuBar(), 4, [&con] { return schedulePage(con); })) {
            case BarAction::Quit:
                return Step::Quit;
            case BarAction::Leave:
                return Step::Leave;
            case BarAction::Printed:
                // Only the bar is drawn again after printing. The continue then goes to the next
                // key and so skips the test for "N" and the beep.
                scheduleMenuBar().draw(con);
                continue;
            case BarAction::None:
                // This break leaves only the switch, so a key the shared bar did not use is still
                // tried as "N" or Enter below.
                break;
        }
        if (console::isKey(key, 'N') || key == console::kEnter) {
            scheduleMenuBar().flash(con, 'N', 1);
            return Step::ChooseTeam;
        }
        con.errorBeep();
    }
}

}  // namespace

console::MenuBar scheduleMenuBar() {
    // Each item gives its column, the key's label, the caption and the key it stands for.
    return reportBar({{10, " N ", " Next Team Schedule ", 'N'},
                      {34, " P ", " Print Schedule ", 'P'},
                      {54, " C ", " Continue LSM ", 'C'},
                      {72, "F10", " Quit", console::kMenuBarF10}},
                     attr::kNormal);
}

Next runTeamSchedules(Session& session) {
    league::ScheduleFile schedule = session.files().openSchedule();
    // The starting value is never shown: the loop begins with the choice screen, and ShowSchedule
    // is reached only after chooseTeam has set a team.
    int team = 1;
    Step step = Step::ChooseTeam;
    for (;;) {
        switch (step) {
            case Step::ChooseTeam:
                step = chooseTeam(session, team);
                break;
            case Step::ShowSchedule:
                step = showSchedule(session, schedule, team);
                break;
            case Step::Leave:
                // Both screens can ask to leave, so the list flag is cleared here, in the one
                // place they share.
                leaveSection(session);
                return Next::DataSection;
            case Step::Quit:
                return Next::Quit;
        }
    }
}

}  // namespace linesmith::reports
