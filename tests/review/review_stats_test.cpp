// The review's figures: truncated rates and the fold-in of a complete week.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/number_format.h"
#include "league/record_device.h"
#include "review/review_stats.h"

namespace linesmith::review {
namespace {

TEST(ReviewRates, TruncatedToOneDecimal) {
    struct Case {
        int correct;
        int decided;
        float percent;
    };
    const Case cases[] = {{2, 3, 66.6f},  {1, 8, 12.5f},  {1, 3, 33.3f}, {7, 10, 70.0f},
                          {9, 15, 60.0f}, {3, 3, 100.0f}, {0, 5, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.correct) + " of " + std::to_string(c.decided));
        ReviewFigures f;
        f.tally.correctPicks = c.correct;
        f.tally.decidedPicks = c.decided;
        f.computeRates();
        EXPECT_FLOAT_EQ(truncatedPercent(f.rates.programWeek), c.percent);
        EXPECT_FLOAT_EQ(f.rates.programSeason, c.percent);
    }
}

TEST(ReviewRates, ARateWithoutDenominatorKeepsItsValue) {
    ReviewFigures f;
    f.computeRates();
    EXPECT_EQ(f.rates.playerWeek, 0.0f);
    EXPECT_EQ(f.rates.playerSeason, 0.0f);
    f.tally.correctBets = 1;
    f.tally.decidedBets = 2;
    f.computeRates();
    f.tally.decidedBets = 0;  // cannot happen in a review, but the rate must not divide by 0
    f.computeRates();
    EXPECT_FLOAT_EQ(f.rates.playerWeek, 0.5f);
    // The season adds the earlier weeks: (5 + 1) of (10 + 0).
    f.tally.priorCorrectBets = 5;
    f.season.seasonBets = 10;
    f.computeRates();
    EXPECT_FLOAT_EQ(f.rates.playerSeason, 60.0f);
}

TEST(ReviewRates, SettledGamesChangeMoneyAndCounters) {
    ReviewFigures f;
    f.apply(settleGame(21, 24, -3.5f, 2, 50, 0.1f));  // lost at 10%
    EXPECT_FLOAT_EQ(f.tally.weekProfit, -55.0f);
    f.apply(settleGame(24, 21, -3, 5, 100, 0.1f));    // push
    f.apply(settleGame(24, 21, -2.5f, 5, 50, 0.1f));  // won
    EXPECT_FLOAT_EQ(f.tally.weekProfit, -5.0f);
    EXPECT_EQ(f.tally.decidedBets, 2);
    EXPECT_EQ(f.tally.correctBets, 1);
    EXPECT_EQ(f.tally.decidedPicks, 1);
    EXPECT_EQ(f.tally.correctPicks, 1);
    EXPECT_EQ(f.tally.betPushes, 1);
    EXPECT_EQ(f.tally.pickPushes, 1);
}

// Money to the cent: lost bets at the vig added up game by game, the week's profit stored
// as a single in record 30 and read back, shown with "+$$##,###.##"; the fold-in adds it to
// the prior profit exactly too.
TEST(ReviewMoney, LostBetsAddUpToTheCent) {
    struct Case {
        float bet;
        float vig;
        int games;
        const char* shown;
        const char* season;  // with a prior profit of $1,000.10
    };
    const Case cases[] = {
        {1862, 0.1f, 14, "-$28,674.80", "-$27,674.70"},
        {99999, 0.1f, 1, "-$109,998.90", "-$108,998.80"},
        {50, 0.1f, 1, "-$55.00", "+$945.10"},
        {3, 0.1f, 3, "-$9.90", "+$990.20"},
        {12345, 0.1f, 2, "-$27,159.00", "-$26,158.90"},
        {777, 0, 14, "-$10,878.00", "-$9,877.90"},
        {1, 0.1f, 14, "-$15.40", "+$984.70"},
    };
    // Right-aligned in the picture's 12 columns.
    const auto inPicture = [](std::string text) {
        return std::string(12 - text.size(), ' ') + text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bet) + " x " + std::to_string(c.games));
        ReviewFigures f;
        f.tally.priorProfit = 1000.10f;
        for (int g = 0; g < c.games; ++g) {
            f.apply(settleGame(21, 24, -3.5f, 2, c.bet, c.vig));
        }
        league::LeagueFile file(std::make_unique<league::MemoryRecordDevice>(
            "memory", std::vector<std::uint8_t>(45 * 32, 0)));
        file.writeHeader(f.tally);
        league::WeekHeader stored = file.readHeader();
        EXPECT_EQ(console::formatPicture(console::kSignedDollarsPicture, stored.weekProfit),
                  inPicture(c.shown));
        EXPECT_EQ(console::formatPicture(console::kSignedDollarsPicture, f.seasonProfit()),
                  inPicture(c.season));
        league::SeasonTotals season;
        league::foldWeekIntoSeason(stored, season, c.games, 0);
        EXPECT_EQ(console::formatPicture(console::kSignedDollarsPicture, stored.priorProfit),
                  inPicture(c.season));
    }
}

TEST(ReviewStore, CompleteWeekFoldsInWithPushedBets) {
    // 4 games bet, one of them pushed, 2 won; 3 picks, 1 pushed, 1 right.
    ReviewFigures f;
    f.tally.correctBets = 2;
    f.tally.decidedBets = 3;
    f.tally.correctPicks = 1;
    f.tally.decidedPicks = 2;
    f.tally.betPushes = 1;
    f.tally.pickPushes = 1;
    f.tally.weekProfit = 45;
    f.tally.priorProfit = -10;
    f.tally.priorCorrectBets = 3;
    f.season = {6, 1, 0, 4, 9};
    league::WeekContext c;
    c.storedVig = 0.1f;
    c.storedWeek = 5;
    c.statsView = 1;
    c.storedWeekGames = 14;
    c.weekTally = {3, 4, 200, 13};

    StoredTally open = tallyToStore(f, c);
    EXPECT_FALSE(open.freshCounters);
    EXPECT_EQ(open.header.priorProfit, -10.0f);
    EXPECT_EQ(open.season.seasonBets, 6);
    EXPECT_EQ(open.header.vigDigit, 1);
    EXPECT_EQ(open.header.week, 5);
    EXPECT_EQ(open.header.statsView, 1);

    c.weekTally.reviewed = 14;
    const StoredTally done = tallyToStore(f, c);
    EXPECT_TRUE(done.freshCounters);
    EXPECT_EQ(done.header.weekProfit, 45.0f);
    EXPECT_EQ(done.header.priorProfit, 35.0f);
    EXPECT_EQ(done.header.priorCorrectBets, 5);
    EXPECT_EQ(done.header.betPushes, 1);
    EXPECT_EQ(done.season.seasonBets, 10);  // 4, not 3
    EXPECT_EQ(done.season.seasonBetPushes, 2);
    EXPECT_EQ(done.season.seasonPickPushes, 1);
    EXPECT_EQ(done.season.seasonCorrectPicks, 5);
    EXPECT_EQ(done.season.seasonPicks, 12);

    // The next week's player percentage starts from 5 of 8: the 2 pushed bets are left out.
    ReviewFigures next;
    next.tally.priorCorrectBets = done.header.priorCorrectBets;
    next.season = done.season;
    next.computeRates();
    EXPECT_FLOAT_EQ(next.rates.playerSeason, 62.5f);
}

// A week of 2 bets won and 1 pushed (and the same for the picks) shows 100.0 for the
// season at its end, and the next review opens at 100.0 too, not 66.6.
TEST(ReviewRates, SeasonRatesLeavePushesOutAfterTheFoldIn) {
    ReviewFigures f;
    f.apply(settleGame(24, 21, -2.5f, 5, 100, 0.1f));  // we won
    f.apply(settleGame(30, 20, -3, 5, 100, 0.1f));     // we won
    f.apply(settleGame(24, 21, -3, 5, 100, 0.1f));     // push
    f.computeRates();
    EXPECT_FLOAT_EQ(f.rates.playerSeason, 100.0f);
    EXPECT_FLOAT_EQ(f.rates.programSeason, 100.0f);
    league::WeekContext c;
    c.storedWeek = 1;
    c.storedWeekGames = 3;
    c.weekTally = {3, 3, 300, 3};
    const StoredTally done = tallyToStore(f, c);
    ReviewFigures next;
    next.tally.priorCorrectBets = done.header.priorCorrectBets;
    next.season = done.season;
    next.computeRates();
    EXPECT_FLOAT_EQ(next.rates.playerSeason, 100.0f);
    EXPECT_FLOAT_EQ(next.rates.programSeason, 100.0f);
    // Stored values keep their meaning: the season's bets and picks count the push.
    EXPECT_EQ(done.season.seasonBets, 3);
    EXPECT_EQ(done.season.seasonPicks, 3);
    EXPECT_EQ(done.season.seasonBetPushes, 1);
}

TEST(ReviewStore, AFoldedWeekIsNotCountedTwiceInTheSeasonProfit) {
    ReviewFigures f;
    f.tally.weekProfit = 45;
    f.tally.priorProfit = 35;  // already holds the week
    EXPECT_EQ(f.seasonProfit(), 80.0f);
    f.weekFolded = true;
    EXPECT_EQ(f.seasonProfit(), 35.0f);
}

}  // namespace
}  // namespace linesmith::review
