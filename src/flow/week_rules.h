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
// The week after the last scheduled one: only the week in review is offered.
inline constexpr int kAfterLastWeek = 22;

// The date text offered after the season's last week.
inline constexpr std::string_view kNoDateText = "MM/DD/YY";

using WeekDates = std::array<std::int32_t, league::kSeasonWeeks + 1>;

// The system date as YYMMDD from its two-digit year: 18 June 1991 is 910618, and every
// year from 2000 on gives a number below 910618.
std::int32_t todayNumberOf(int year, int month, int day);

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

// Teams playing in a week: 28 in weeks 1-17, 8 in weeks 18 and 19, 4 in week 20, 2 in
// week 21 and none after it.
int teamsInWeek(int week);

// How many game records of the stored week start-up examines: the week's games by the
// schedule for weeks 0-17 (14 for week 0), 4, 4, 2 and 1 for weeks 18-21.
int storedWeekGamesOf(int storedWeek);

// Counts one stored game into the tally: a code of 4 or more is a pick, any code but 1, 4
// and 7 a bet with its amount; a mark other than "N" counts as reviewed, while "N" leaves
// the week with games to review (review state 1).
void tallyStoredGame(league::WeekTally& tally, int& reviewState, int gameCode, float bet,
                     char reviewMark);

// The review state once the week is confirmed: choosing the stored week again when nothing
// is left to review gives 2; week 1 after another stored week starts a new season (0).
int confirmedReviewState(int reviewState, int week, int storedWeek);

}  // namespace linesmith::flow
