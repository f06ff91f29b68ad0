// The teams-vs-the-spread chart of the Data Section: every team's wins, losses and ties
// against the spread in the three previous seasons and in this one, one conference at a
// time (NFC first); Enter switches between the two.
#pragma once

#include <string>
#include <string_view>

#include "console/glyphs.h"
#include "console/menu_bar.h"
#include "league/history.h"
#include "league/teams.h"

namespace linesmith {
enum class Next;
struct Session;
}  // namespace linesmith

namespace linesmith::reports {

inline const std::string kChartTitle =
    console::glyph::kVertical + std::string(" Teams vs. The Spread ") + console::glyph::kVertical;
inline constexpr std::string_view kChartHeading = "Team     1988     1989     1990     1991";
inline constexpr std::string_view kChartRule = "----     ----     ----     ----     ----";

// The columns of one chart row after the name and its blank: for each previous season one
// blank when the wins or the losses have two digits, else two, then the record and two
// blanks; then for this season one blank when the second "-" of the stored text is its
// fifth character, else two, and the text without its trailing blanks.
// Bears (11-5-0, 5-10-1, 10-6-0, "3-2-0   "): " 11-5-0   5-10-1   10-6-0    3-2-0".
std::string chartRecords(const league::HistoryEntry& entry, std::string_view currentRecord);

// The bar on row 25 while the `shown` conference is on screen: Enter offers the other one.
console::MenuBar chartMenuBar(league::Conference shown);

// Runs the chart from the current records in FOOTBALL.DAT in the session's folder until the
// user leaves: "C" or Esc give Next::DataSection, F10 gives Next::Quit. "P" prints the page
// shown as plain text after the printer step. The shared team names are not changed.
Next runSpreadChart(Session& session);

}  // namespace linesmith::reports
