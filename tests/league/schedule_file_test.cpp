/*
 * Checks the schedule file and the prior-season file as fixed-length records over an in-memory
 * device, so no disk file is needed. The first test pins the arithmetic that turns a week and game
 * into a record number, and the later ones place bytes by that arithmetic and read them back. Two
 * kinds of bad input are kept apart: a week, game or team outside its range throws, while data
 * that is cut short or odd reads as zero.
 */
#include "league/schedule_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "league/mbf.h"

namespace linesmith::league {
namespace {

TEST(Schedule, GamesPerWeekAndAddressing) {
    // The seventeen counts add up to 224, and the running total doubles as the expected number of
    // games before each week.
    const int expected[] = {14, 14, 14, 14, 12, 12, 11, 12, 12, 12, 14, 14, 14, 13, 14, 14, 14};
    int total = 0;
    for (int week = 1; week <= 17; ++week) {
        EXPECT_EQ(gamesInWeek(week), expected[week - 1]) << "week " << week;
        EXPECT_EQ(gamesBeforeWeek(week), total) << "week " << week;
        total += expected[week - 1];
    }
    EXPECT_EQ(total, kScheduleGames);
    // Weeks outside 1 to 17 count as full weeks of 14 games rather than failing.
    for (int week : {0, 18, 21, -3, 99}) {
        EXPECT_EQ(gamesInWeek(week), 14) << "week " << week;
    }
    EXPECT_EQ(gamesBeforeWeek(0), 0);
    EXPECT_EQ(gamesBeforeWeek(22), 224);
    // A record number is 21 week records plus the games of earlier weeks plus the game number.
    // Week 7 has 80 games before it, so its first game is 21 + 80 + 1 = 102.
    EXPECT_EQ(scheduleRecordOfGame(1, 1), 22);
    EXPECT_EQ(scheduleRecordOfGame(7, 1), 102);
    EXPECT_EQ(scheduleRecordOfGame(8, 1), 113);
    EXPECT_EQ(scheduleRecordOfGame(17, 14), 245);
}

// A schedule over memory: week dates in records 1..21, one game per record after them.
std::vector<std::uint8_t> scheduleFixture() {
    std::vector<std::uint8_t> bytes(kScheduleRecordCount * kScheduleRecordLength, 0);
    const MbfBytes date = toMbf(910618.0f);
    std::copy(date.begin(), date.end(), bytes.begin() + 2 * 8);  // week 3
    // Week 7 game 1 (record 102): visitor 9, home 300, counts 5 and -1.
    const std::uint8_t game[] = {9, 0, 0x2C, 0x01, 5, 0, 0xFF, 0xFF};
    std::copy(std::begin(game), std::end(game), bytes.begin() + 101 * 8);
    return bytes;
}

TEST(Schedule, ReadsDatesAndGamesFromTheirRecords) {
    ScheduleFile file(std::make_unique<MemoryRecordDevice>("SCHEDULE.91", scheduleFixture()));
    EXPECT_TRUE(file.isComplete());
    EXPECT_EQ(file.weekDate(3), 910618);
    EXPECT_EQ(file.weekDate(21), 0);
    const ScheduleGame game = file.scheduleGame(7, 1);
    EXPECT_EQ(game.visitor, 9);
    EXPECT_EQ(game.home, 300);
    EXPECT_EQ(game.visitorGamesBefore, 5);
    EXPECT_EQ(game.homeGamesBefore, -1);
    EXPECT_FALSE(game.hasValidTeams());  // callers skip a game naming no real team

    EXPECT_THROW(file.weekDate(0), std::out_of_range);
    EXPECT_THROW(file.weekDate(22), std::out_of_range);
    // Week 7 has only 11 games, so game 12 is refused instead of reading week 8's first record.
    EXPECT_THROW(file.scheduleGame(7, 12), std::out_of_range);
    EXPECT_THROW(file.scheduleGame(18, 1), std::out_of_range);
    EXPECT_THROW(file.scheduleGame(1, 0), std::out_of_range);
}

TEST(Schedule, ShortFileAndOddDatesReadAsZero) {
    std::vector<std::uint8_t> bytes(3 * 8 + 3, 0);  // three week records and a cut one
    // A date with a fraction or below zero counts as no date.
    const MbfBytes odd = toMbf(910618.5f);
    std::copy(odd.begin(), odd.end(), bytes.begin());
    const MbfBytes negative = toMbf(-5.0f);
    std::copy(negative.begin(), negative.end(), bytes.begin() + 8);
    ScheduleFile file(std::make_unique<MemoryRecordDevice>("SCHEDULE.91", bytes));
    EXPECT_FALSE(file.isComplete());
    EXPECT_EQ(file.weekDate(1), 0);
    EXPECT_EQ(file.weekDate(2), 0);
    EXPECT_EQ(file.weekDate(4), 0);
    // This game is valid but lies past the end of the data, so it reads as zeros and does not
    // throw.
    const ScheduleGame game = file.scheduleGame(17, 14);
    EXPECT_EQ(game.visitor, 0);
    EXPECT_EQ(game.home, 0);
}

TEST(PriorSeason, ReadsSixTotalsPerTeam) {
    std::vector<std::uint8_t> bytes(28 * 24, 0);
    const float values[] = {1718, 4177, 1258, 3015, 353, 239};
    for (int i = 0; i < 6; ++i) {
        const MbfBytes mbf = toMbf(values[i]);
        // Team 28 starts at byte 27 * 24 = 648, and its totals follow at steps of four bytes.
        std::copy(mbf.begin(), mbf.end(), bytes.begin() + 27 * 24 + 4 * i);  // team 28
    }
    bytes.resize(28 * 24 - 4);  // the last total is cut off
    PriorSeasonFile file(std::make_unique<MemoryRecordDevice>("1990FOOT.DAT", bytes));
    EXPECT_FALSE(file.isComplete());
    // Only the cut total becomes 0; the five whole ones before it are kept.
    EXPECT_EQ(file.readTeam(28), (TeamStats{1718, 4177, 1258, 3015, 353, 0}));
    EXPECT_EQ(file.readTeam(1), TeamStats{});
    EXPECT_THROW(file.readTeam(0), std::out_of_range);
    EXPECT_THROW(file.readTeam(29), std::out_of_range);
}

}  // namespace
}  // namespace linesmith::league
