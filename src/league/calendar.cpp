/*
 * Answers questions about the season's weeks from fixed rules and does the day arithmetic its
 * dates need. A regular week has 14 games but for a few exceptions, and a play-off week half as
 * many as its teams. Dates are checked when parsed, and the month and day functions rely on valid
 * input, as they test nothing themselves.
 */
#include "league/calendar.h"

#include <array>
#include <cstddef>

#include "league/teams.h"

namespace linesmith::league {
namespace {

// Reads exactly `count` digits at `pos`.
std::optional<int> digits(std::string_view s, size_t pos, size_t count) {
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (s[i] - '0');
    }
    return value;
}

}  // namespace

int teamsInWeek(int week) {
    // The play-off rounds: eight teams in two weeks, then four, then the final's two.
    constexpr std::array<int, kSeasonWeeks - kRegularWeeks> kPlayoffTeams{8, 8, 4, 2};
    if (week <= kRegularWeeks) {
        return kTeamCount;
    }
    if (week <= kSeasonWeeks) {
        // Week 18 maps to index 0 and week 21 to index 3, so the two week tests keep the index in
        // range.
        return kPlayoffTeams[static_cast<std::size_t>(week - kRegularWeeks - 1)];
    }
    return 0;
}

int gamesInWeek(int week) {
    // Week 7 is tested first because it also lies in the range 5 to 10 below.
    if (week == 7) {
        return 11;
    }
    if (week >= 5 && week <= 10) {
        return 12;
    }
    if (week == 14) {
        return 13;
    }
    return 14;
}

int gamesBeforeWeek(int week) {
    int games = 0;
    // For week 6 this adds weeks 1 to 5: four times 14 and once 12, which is 68.
    for (int w = 1; w < week && w <= kRegularWeeks; ++w) {
        games += gamesInWeek(w);
    }
    return games;
}

int storedWeekGamesOf(int storedWeek) {
    if (storedWeek > kRegularWeeks && storedWeek <= kSeasonWeeks) {
        return gamesOfTeams(teamsInWeek(storedWeek));
    }
    return gamesInWeek(storedWeek);
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

std::int32_t yymmdd(int year, int month, int day) {
    return (year % 100) * 10000 + month * 100 + day;
}

std::optional<CalendarDate> parseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto y = digits(text, 0, 4);
    const auto m = digits(text, 5, 2);
    const auto d = digits(text, 8, 2);
    // The order matters: daysInMonth indexes its table by month, so the month is checked before it
    // is called.
    if (!y || !m || !d || *y < 1 || *m < 1 || *m > 12 || *d < 1 || *d > daysInMonth(*y, *m)) {
        return std::nullopt;
    }
    return CalendarDate{*y, *m, *d};
}

CalendarDate daysLater(CalendarDate date, int days) {
    for (int i = 0; i < days; ++i) {
        if (date.day < daysInMonth(date.year, date.month)) {
            ++date.day;
        } else if (date.month < 12) {
            date = {date.year, date.month + 1, 1};
        } else {
            date = {date.year + 1, 1, 1};
        }
    }
    return date;
}

}  // namespace linesmith::league
