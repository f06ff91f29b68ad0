// The data entry section: every team of the week picked from the grid and its season
// totals brought up to date, one team after another.
#pragma once

#include <string_view>

#include "session/session.h"

namespace linesmith::entry {

// The banner drawn above the picker in the data entry.
inline constexpr std::string_view kDataEntryBanner = " * * * *  D A T A   E N T R Y  * * * * ";

// The Sections::dataEntry seam, called after Enter in the data entry intro box.
// Starts with every team selectable (so a second data entry in the same run is not left
// with nothing to pick), then `teamsThisWeek` times: clear the screen, the banner, the
// team picker (grid from row 6) and the year-to-date entry of the picked team. Afterwards
// the list table holds no team grid; in a play-off week (after week 17) the team states
// are turned over so only the teams just entered can be picked in the game selection,
// Session::playoffTeamsPrepared is set and, with a mouse, the turned-over grid is left in
// the list table.
// Returns Next::GameSelection, or Next::Quit on F10.
Next runDataEntry(Session& session);

}  // namespace linesmith::entry
