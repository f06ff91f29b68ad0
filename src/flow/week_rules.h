// The rules of week and date selection and of the stored week's state that start-up
// gathers: pure functions of numbers and texts, kept apart from the screens.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "league/model.h"

namespace linesmith::flow {

// The earliest system date the program accepts: 18 June 1991.
inline constexpr std::int32_t kEarliestToday = 910618;

// The date text offered after the season's last week.
inline constexpr std::string_view kNoDateText = "MM/DD/YY";

using WeekDates = std::array<std::int32_t, league::kSeasonWeeks + 1>;

// A date text "MM/DD/YY" read as the number YYMMDD (its characters 7-8, 1-2 and 4-5); blanks
// are skipped and reading stops at the first other non-digit, so a blank text reads as 0.
std::int32_t dateTextValue(std::string_view text);

// What the date screen offers at the start.
struct Proposal {
    std::string dateText;  // 8 characters
    int defaultWeek = 0;   // 1..22
    friend bool operator==(const Proposal&, const Proposal&) = default;
};

// The first week whose Sunday is today or later; on the Monday after the last confirmed
// Sunday that Sunday's week is proposed again; after week 21, "MM/DD/YY" and week 22.
Proposal proposeDate(std::int32_t today, const WeekDates& weekDates,
                     std::string_view lastConfirmed);

// The first of the four weeks the week table shows: the default week kept within 2..19,
// minus 1 (week 1 shows weeks 1-4, week 20 and 22 show weeks 18-21).
int firstTableWeek(int defaultWeek);

// Counts one stored game into the tally: a code of 4 or more is a pick, any code but 1, 4
// and 7 a bet with its amount; a mark other than "N" counts as reviewed, while "N" leaves
// the week with games to review (review state 1).
void tallyStoredGame(league::WeekTally& tally, int& reviewState, int gameCode, float bet,
                     char reviewMark);

// The review state once the week is confirmed: choosing the stored week again when nothing
// is left to review gives 2; week 1 after another stored week starts a new season (0).
int confirmedReviewState(int reviewState, int week, int storedWeek);

}  // namespace linesmith::flow
