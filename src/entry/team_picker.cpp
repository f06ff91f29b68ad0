/*
 * Draws the team grid and turns a key or a click into a team number. Two records of what is taken
 * run side by side: the team status in the model, and the click codes in the list table, where 0
 * makes a cell inert. A pick or a release updates both, because a table that is already loaded is
 * reused without reading the status again. A fresh table is brought into line with the status when
 * it is loaded.
 */
#include "entry/team_picker.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/hotspots.h"
#include "console/widgets.h"
#include "console/window.h"
#include "league/model.h"
#include "league/teams.h"

namespace linesmith::entry {

namespace {

using console::Console;
using console::HotspotTableId;

constexpr std::string_view kChooseTeamPrompt = "Press The Corresponding Key To Choose A Team";

// The key prompt and clock frames of the data entry form, and the clock inside the second.
constexpr int kPromptRow = 23;
constexpr int kPromptCol = 17;
constexpr int kClockStart = 1;

// How long a clicked team's name stays bright white before the pick goes on; it also paces
// a button held down.
constexpr int kClickTicks = 5;

// A grid cell: the three-character key label at the cell's column, a blank, the name.
constexpr int kNameOffset = 4;
constexpr int kNameWidth = league::kTeamNameWidth;

int cellRow(int firstRow, int team) {
    // Four teams share a grid row and grid rows lie two screen rows apart. Team 6 on the grid from
    // row 6: (6 - 1) / 4 = 1, so row 8; its column is 6 + 18 * 1 = 24.
    return firstRow + 2 * ((team - 1) / 4);
}
int cellCol(int team) {
    return 6 + 18 * ((team - 1) % 4);
}

bool mouseInUse(const Session& session) {
    return session.mouse;
}

// Whether the list table holds the grid from `firstRow` left by an earlier pick of this
// pass (or by the play-off turnover). The F10 record's row tells the two grids apart.
bool gridHotspotsLoaded(Session& session, int firstRow) {
    // The size is tested before the record is read, so a shorter table counts as not loaded and
    // its missing F10 record is never touched.
    const console::Input& input = session.console.input();
    const console::HotspotTable& table = input.table(HotspotTableId::List);
    return input.listHotspots() == console::ListHotspots::TeamGrid &&
           table.size() >= console::kGridRecords &&
           table.record(console::kGridRecords).row1 == firstRow + console::kGridExitOffset;
}

void loadGridHotspots(Session& session, PickStep step) {
    // Reloading a grid that is already there would be wasted work: its codes were kept up to date
    // by the picks before. In the play-off game selection the home pick finds the visitor's grid
    // this way, with the visitor already inert.
    if (!mouseInUse(session) || gridHotspotsLoaded(session, gridRowFor(step))) {
        return;
    }
    const auto& grid =
        step == PickStep::DataEntry ? console::ScheduleGridHotspots : console::PickerGridHotspots;
    session.console.loadHotspots(HotspotTableId::List, grid);
    session.console.input().setListHotspots(console::ListHotspots::TeamGrid);
    // A taken team is not clickable, whatever the fresh table says.
    auto& table = session.console.input().table(HotspotTableId::List);
    // Teams and table records are both counted from 1, so a team's number is also its record's
    // number.
    for (int team = 1; team <= league::kTeamCount; ++team) {
        if (session.model.teamStatus[static_cast<std::size_t>(team)] == league::kTaken) {
            table.record(team).code = 0;
        }
    }
}

void disableTeamHotspot(Session& session, int team) {
    if (!mouseInUse(session)) {
        return;
    }
    auto& table = session.console.input().table(HotspotTableId::List);
    if (team <= table.size()) {
        table.record(team).code = 0;
    }
}

void drawF10Line(Console& con, int firstRow) {
    const console::Box exit = console::gridExitBox(firstRow);
    console::drawExitKey(con, exit.top, exit.left);
}

void drawKeyPromptAndClock(Console& con) {
    // The prompt is written before its frame. That works because the window below has no fill: the
    // 44 characters in columns 17 to 60 stay untouched between the frame's sides at 15 and 62.
    con.locate(kPromptRow, kPromptCol);
    con.setColor(console::attr::kBrightText);
    con.writeText(kChooseTeamPrompt);
    for (const console::Box& box : {console::place::kPromptBox, console::place::kClockBox}) {
        console::Window(box, console::attr::kEntryBoxFrame).withoutShadow().draw(con);
    }
    con.showClock(console::place::kClockRow, console::place::kClockCol, console::attr::kClock,
                  kClockStart);
}

}  // namespace

int gridRowFor(PickStep step) {
    return step == PickStep::DataEntry ? kDataEntryGridRow : kGameSelectionGridRow;
}

void drawPickerGrid(Session& session, int firstRow) {
    std::array<std::string, league::kTeamCount> names;
    for (int team = 1; team <= league::kTeamCount; ++team) {
        names[static_cast<std::size_t>(team - 1)] = session.model.names.teamName(team);
    }
    // Entry 0 of the status belongs to no team. Leaving it out puts team 1 at index 0, in step
    // with the names filled above.
    const std::span<const int> colors =
        std::span<const int>(session.model.teamStatus).subspan(1, league::kTeamCount);
    int row = firstRow;
    console::drawTeamGrid(session.console, row, colors, std::span<const std::string>(names));
}

std::optional<int> pickTeam(Session& session, PickStep step) {
    Console& con = session.console;
    const int firstRow = gridRowFor(step);

    drawPickerGrid(session, firstRow);
    if (step != PickStep::Home) {
        drawF10Line(con, firstRow);
        if (step == PickStep::DataEntry) {
            drawKeyPromptAndClock(con);
        } else {
            console::drawMatchupBoxes(con);
        }
    }
    loadGridHotspots(session, step);

    // The range takes in the F10 record as well as the teams, and the conversion gives a click a
    // key, so clicks and keystrokes go through the same checks below.
    console::HotspotRange range;
    range.table = HotspotTableId::List;
    range.first = 1;
    range.count = console::kGridRecords;
    range.convert = console::gridKeyForCode;

    auto& status = session.model.teamStatus;
    for (;;) {
        const console::KeyPress press = con.waitKey(range, session.mouse);
        if (press.key == console::kF10) {
            return std::nullopt;
        }
        const int team = console::teamForKey(press.key);
        // The number check must come first: it keeps a key that names no team from being used as
        // an index into the status.
        if (!league::isTeamNumber(team) ||
            status[static_cast<std::size_t>(team)] == league::kTaken) {
            con.errorBeep();
            continue;
        }
        // A record other than 0 means the pick came from a click, and only then is the name lit
        // up. For team 6 the name starts at column 24 + 4 = 28, behind the key label and a blank.
        if (press.record != 0) {
            const int row = cellRow(firstRow, team);
            const int col = cellCol(team) + kNameOffset;
            con.recolorRect(row, col, row, col + kNameWidth - 1, console::attr::kPickedTeam);
            con.waitTicks(kClickTicks);
        }
        // Marked here, before the caller has used the team, so the next grid drawn and the next
        // pick already see it as taken.
        status[static_cast<std::size_t>(team)] = league::kTaken;
        disableTeamHotspot(session, team);
        return team;
    }
}

void releaseTeam(Session& session, int team) {
    if (!league::isTeamNumber(team)) {
        return;
    }
    session.model.teamStatus[static_cast<std::size_t>(team)] = league::kSelectable;
    // With no game selection grid loaded the status alone is enough, since the next load takes its
    // codes from there.
    if (!mouseInUse(session) || !gridHotspotsLoaded(session, kGameSelectionGridRow)) {
        return;
    }
    // The whole record is copied back from the constant grid, which counts from 0: team 6 is
    // restored from element 5.
    session.console.input().table(HotspotTableId::List).record(team) =
        console::PickerGridHotspots[static_cast<std::size_t>(team - 1)];
}

void invertForPlayoffs(Session& session) {
    auto statuses = std::span<int>(session.model.teamStatus).subspan(1, league::kTeamCount);
    // The table is adjusted only if it is in use and long enough to hold a whole grid. This is
    // read before the mark is set again at the end, which depends on it.
    const bool adjustTable =
        mouseInUse(session) &&
        session.console.input().listHotspots() != console::ListHotspots::None &&
        session.console.input().table(HotspotTableId::List).size() >= console::kGridRecords;
    console::playoffAdjust(session.console.input(), statuses, adjustTable);
    session.playoffTeamsPrepared = true;
    // Without an adjusted table the game selection loads a fresh grid, taken teams inert.
    session.console.input().setListHotspots(adjustTable ? console::ListHotspots::TeamGrid
                                                        : console::ListHotspots::None);
}

}  // namespace linesmith::entry
