// The year-to-date entry of one team: its six season totals shown line by line, each kept
// (Enter or 0) or replaced by the number typed, then confirmed or corrected line by line,
// and written to the team's record of FOOTBALL.DAT only at the confirmation.
#pragma once

#include <array>
#include <string_view>

#include "session/session.h"

namespace linesmith::entry {

// The six lines in the stored order of the totals (RYF, PYF, RYA, PYA, PTF, PTA).
inline constexpr int kTotalsLines = 6;
inline constexpr int kFirstLineRow = 6;

// What a call of enterTotals ended with.
enum class TotalsOutcome {
    Written,  // the user confirmed; the record is on disk
    Quit,     // F10: the record is as it was; the caller returns Next::Quit
};

// The screen for `team` (1..28) at sequence position `position` (1 for the first team of a
// data entry, which also shows the "IMPORTANT" notice). Opens FOOTBALL.DAT in
// session.files(), reads the team's record, runs the entry and the confirmation, writes the
// six totals (MBF singles) and closes the file. The clock runs at row 23, column 68 while
// the user types and is stopped once the record is written. The screen column where each
// line's entry starts is kept in session.model.entryColumns[1..6].
// A file that cannot be opened, read or written throws league::LeagueFileError.
TotalsOutcome enterTotals(Session& session, int team, int position);

// The team name's first column in the title strip (columns 36..45) and how many of its 8
// characters are written, from the position of its first blank: "JETS    " starts at 39
// with 6 characters, "BEARS   " at 38 with 7, "DOLPHINS" and "BRONCOS " at 37 with 8.
struct TitlePlacement {
    int column = 37;
    int length = 8;
};
TitlePlacement titlePlacement(std::string_view name);

}  // namespace linesmith::entry
