// The season's calendar: its weeks, the teams and games each week holds, and the days of
// the Gregorian calendar that the dates are counted in.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace linesmith::league {

// Weeks of the season: 17 regular weeks, 4 play-off weeks. Week 22 is the week after the
// last scheduled one: only the week in review is offered in it.
inline constexpr int kRegularWeeks = 17;
inline constexpr int kSeasonWeeks = 21;
inline constexpr int kAfterLastWeek = 22;

// Weeks 1 to 17: their games come from the schedule.
constexpr bool isRegularWeek(int week) {
    return week >= 1 && week <= kRegularWeeks;
}
// Weeks 1 to 21: the week has a Sunday among the season's dates.
constexpr bool isSeasonWeek(int week) {
    return week >= 1 && week <= kSeasonWeeks;
}

// Teams playing in a week: 28 in weeks 1-17, 8 in weeks 18 and 19, 4 in week 20, 2 in
// week 21 and none after it.
int teamsInWeek(int week);

// Games played by that many teams: each game is two of them.
constexpr int gamesOfTeams(int teams) {
    return teams / 2;
}

// Games of week 1..17: 11 in week 7; 12 in weeks 5..10 but 7; 13 in week 14; 14 otherwise.
// Any other week number gives 14.
int gamesInWeek(int week);
// Games of weeks 1..week-1 (weeks below 1 give 0; weeks above 17 count only 1..17).
int gamesBeforeWeek(int week);

// How many game records of the stored week start-up examines: the week's games by the
// schedule for weeks 0-17 (14 for week 0), 4, 4, 2 and 1 for weeks 18-21.
int storedWeekGamesOf(int storedWeek);

// A day of the Gregorian calendar.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

bool isLeapYear(int year);
// Days of the month (1..12) in that year.
int daysInMonth(int year, int month);

// The date as the number YYMMDD from its two-digit year: 18 June 1991 is 910618, and every
// year from 2000 on gives a number below 910618.
std::int32_t yymmdd(int year, int month, int day);
inline std::int32_t yymmdd(const CalendarDate& date) {
    return yymmdd(date.year, date.month, date.day);
}

// "YYYY-MM-DD" with a real calendar day of a year from 1 on, or nothing.
std::optional<CalendarDate> parseIsoDate(std::string_view text);

// The day `days` (0 or more) after the date.
CalendarDate daysLater(CalendarDate date, int days);

}  // namespace linesmith::league
