#include "league/calendar.h"

#include <gtest/gtest.h>

#include "league/dates.h"

namespace linesmith::league {
namespace {

// The Gregorian rule is the one rule behind the date entry's 19YY check, --date and the
// season tool's dates.
TEST(Calendar, LeapYearsAndMonthLengths) {
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_FALSE(isLeapYear(1991));
    EXPECT_TRUE(isLeapYear(1992));
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_EQ(daysInMonth(1992, 2), 29);
    EXPECT_EQ(daysInMonth(1900, 2), 28);
    EXPECT_EQ(daysInMonth(1991, 4), 30);
    EXPECT_EQ(dateNumber("02/29/00"), std::nullopt);  // 1900
    EXPECT_EQ(dateNumber("02/29/92"), 920229);
}

TEST(Calendar, IsoDates) {
    EXPECT_EQ(parseIsoDate("1991-09-01"), (CalendarDate{1991, 9, 1}));
    EXPECT_EQ(parseIsoDate("2000-02-29"), (CalendarDate{2000, 2, 29}));
    // Not a day of a year from 1 on, nor four digits, "-", two digits, "-", two digits.
    for (const char* text : {"1991-02-29", "1991-13-01", "1991-04-31", "0000-09-01", "-991-09-01",
                             "1991-9-01", "1991-09-01 ", "1991/09/01"}) {
        EXPECT_EQ(parseIsoDate(text), std::nullopt) << text;
    }
}

TEST(Calendar, DaysLaterCrossMonthsYearsAndLeapDays) {
    EXPECT_EQ(yymmdd(daysLater({1991, 9, 1}, 7 * 16)), 911222);  // week 17's Sunday
    EXPECT_EQ(yymmdd(daysLater({1991, 12, 29}, 7)), 920105);
    EXPECT_EQ(daysLater({1992, 2, 28}, 1), (CalendarDate{1992, 2, 29}));
    EXPECT_EQ(daysLater({1991, 2, 28}, 1), (CalendarDate{1991, 3, 1}));
    EXPECT_EQ(daysLater({1991, 6, 18}, 0), (CalendarDate{1991, 6, 18}));
}

TEST(Calendar, Weeks) {
    EXPECT_FALSE(isRegularWeek(0));
    EXPECT_TRUE(isRegularWeek(17));
    EXPECT_FALSE(isRegularWeek(18));
    EXPECT_TRUE(isSeasonWeek(21));
    EXPECT_FALSE(isSeasonWeek(kAfterLastWeek));
    EXPECT_EQ(gamesOfTeams(teamsInWeek(20)), 2);
}

}  // namespace
}  // namespace linesmith::league
