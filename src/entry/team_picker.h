// The team picker: the 28 teams in a grid of seven rows of four, each behind a one-key
// label ("A".."Z", "1", "2"), returning the team the user chooses. A team already chosen
// in the current pass is drawn black on black and cannot be chosen again.
//
// The picker owns `teamStatus` (model.teamStatus, index = team number): 3 selectable and
// drawn cyan, 0 taken and invisible. It serves two callers:
//   - the data entry (pickTeam with PickStep::DataEntry, grid from row 6), which calls it
//     once per team and then, in a play-off week, invertForPlayoffs;
//   - the play-off game selection (PickStep::Visitor, then PickStep::Home, grid from
//     row 4). The caller draws the game header first; the visitor pick draws the F10 line
//     and the matchup boxes, the home pick only the grid. After the home pick the caller
//     may call drawPickerGrid so both chosen teams show as taken before its confirmation,
//     and on a "No" there calls releaseTeam for both teams.
//
// With a mouse (Session::mouse) the picker loads the team grid hotspots into the list
// table, unless the list table already holds that team grid (data entry keeps it between
// its picks; the play-off turnover leaves it adjusted for the game selection). A chosen team's
// hotspot is made inert.
#pragma once

#include <optional>

#include "session/session.h"

namespace linesmith::entry {

// Screen row of the grid's first row in each form (its F10 line: console::kGridExitOffset).
inline constexpr int kDataEntryGridRow = 6;
inline constexpr int kGameSelectionGridRow = 4;

// Which pick is being made.
enum class PickStep {
    DataEntry,  // one of the data entry's picks: F10 line, key prompt, clock
    Visitor,    // the play-off visitor: F10 line and the matchup boxes
    Home,       // the play-off home team: the grid alone
};

// The grid's first screen row for a step (6 for the data entry, 4 otherwise).
int gridRowFor(PickStep step);

// Draws the grid for the step and waits for a team: a letter (either case), "1" or "2",
// or a click on a label. Keys that name no team and taken teams give the error sound.
// Returns the team 1..28, now marked taken, or nothing when the user pressed F10 (the
// caller returns Next::Quit). In the data entry form the clock runs at row 23, column 68
// from the moment the grid is shown; the picker leaves it running for the totals entry.
std::optional<int> pickTeam(Session& session, PickStep step);

// Draws the grid alone at a first row, colours from teamStatus.
void drawPickerGrid(Session& session, int firstRow);

// Makes a team selectable again after the caller withdrew the choice: teamStatus 3 and,
// with a mouse, its hotspot on the game selection grid restored.
void releaseTeam(Session& session, int team);

// At the end of a play-off data entry: the teams just entered (taken) become the only
// selectable ones, every other team taken. With a mouse the list table is moved to the
// game selection grid (row 4, F10 on row 18) with only those teams clickable. Sets
// Session::playoffTeamsPrepared; the list table then holds a team grid exactly when it
// was moved.
void invertForPlayoffs(Session& session);

}  // namespace linesmith::entry
