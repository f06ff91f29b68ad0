/*
 * Pins down computePick and playCodeOf, which turn two teams' season totals, their game counts,
 * the home field advantage and the visitor's spread into projections and a play. One matchup with
 * known arithmetic is the base; the tests change a field or two of it, or start from empty teams,
 * and check what moves. Two methods each give a home-minus-visitor differential, and a play needs
 * both on the same side of the spread. Further tests cover zero divisors, no games and overflow,
 * where the result falls back to a numerator or to no play.
 */
#include "handicap/pick.h"

#include <gtest/gtest.h>

#include <cmath>

namespace linesmith::handicap {
namespace {

// The worked example: visitor and home with ten games each, HFA 3.
Matchup workedExample(float visitorSpread) {
    Matchup m;
    // The six totals run RYF, PYF, RYA, PYA, PTF, PTA: yards for come before yards against, so
    // 1200 + 2000 gives the 3200 expected below.
    m.visitor = {22, "VIKINGS ", {1200, 2000, 1100, 1900, 200, 180}, 10};
    m.home = {2, "BEARS   ", {1000, 2200, 1300, 2100, 220, 210}, 10};
    m.visitorSpread = visitorSpread;
    m.homeFieldAdvantage = 3;
    return m;
}

TEST(ComputePick, WorkedExampleFigureByFigure) {
    const PickFigures f = computePick(workedExample(3));
    ASSERT_TRUE(f.computable);
    EXPECT_EQ(f.divisor, 20);
    EXPECT_EQ(f.visitor.totalYardsFor, 3200);
    EXPECT_EQ(f.visitor.totalYardsAgainst, 3000);
    EXPECT_EQ(f.home.totalYardsFor, 3200);
    EXPECT_EQ(f.home.totalYardsAgainst, 3400);
    // Offence meets the other side's defence: (3200 + 3400) / 20 = 330 for the visitor and (3200 +
    // 3000) / 20 = 310 for the home team.
    EXPECT_EQ(f.visitor.expectedYards, 330);
    EXPECT_EQ(f.home.expectedYards, 310);
    EXPECT_EQ(f.visitor.pointsPerYard, 21);  // floor(20.625 + .5)
    EXPECT_EQ(f.home.pointsPerYard, 24);     // floor(21.3125 + .5) + 3
    EXPECT_EQ(f.underOver, 41);              // floor(813 / 20 + .5)
    EXPECT_NEAR(f.visitor.strengthRatio, 0.94261f, 1e-5);
    EXPECT_NEAR(f.home.strengthRatio, 1.09640f, 1e-5);
    // Own points for plus the other side's points against, per game, times the ratio: (200 + 210)
    // / 20 * 0.94261 and (220 + 180) / 20 * 1.09640, cut down without rounding.
    EXPECT_EQ(f.visitor.sumOfAverages, 19);  // floor(19.3236)
    EXPECT_EQ(f.home.sumOfAverages, 21);     // floor(21.9281)
    EXPECT_EQ(f.pointsPerYardDiff, 3);
    EXPECT_EQ(f.sumOfAveragesDiff, 2);
    EXPECT_EQ(f.playCode, PlayCode::NoPlay);  // dPY equals VS
}

TEST(ComputePick, SpreadDecidesThePlay) {
    struct Case {
        float visitorSpread;
        PlayCode play;
    };
    // dPY stays 3 and dSA stays 2 here, so the spread alone decides. Equality with either one is
    // no play, and 2.5 lies between them.
    const Case cases[] = {
        {3, PlayCode::NoPlay},      // dPY = 3 equals the spread
        {3.5f, PlayCode::Visitor},  // both 3 and 2 below 3.5
        {1.5f, PlayCode::Home},     // both above 1.5
        {2, PlayCode::NoPlay},      // dSA equals the spread
        {2.5f, PlayCode::NoPlay},   // the methods disagree
        {-7, PlayCode::Home},      {10, PlayCode::Visitor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.visitorSpread);
        EXPECT_EQ(computePick(workedExample(c.visitorSpread)).playCode, c.play);
        EXPECT_EQ(playCodeOf(workedExample(c.visitorSpread)), c.play);
    }
}

TEST(ComputePick, AllZeroTeamsProjectOnlyTheHomeAdvantage) {
    Matchup m;
    m.visitor.gamesPlayed = 1;
    m.home.gamesPlayed = 1;
    m.homeFieldAdvantage = 3;
    // dSA is 0 and equals this spread, so the 3 points of dPY alone make no play.
    m.visitorSpread = 0;
    const PickFigures f = computePick(m);
    ASSERT_TRUE(f.computable);
    EXPECT_EQ(f.visitor.pointsPerYard, 0);
    EXPECT_EQ(f.home.pointsPerYard, 3);
    EXPECT_EQ(f.visitor.sumOfAverages, 0);
    EXPECT_EQ(f.home.sumOfAverages, 0);
    EXPECT_EQ(f.underOver, 2);  // floor(3 / 2 + .5)
    EXPECT_EQ(f.pointsPerYardDiff, 3);
    EXPECT_EQ(f.sumOfAveragesDiff, 0);
    EXPECT_EQ(f.playCode, PlayCode::NoPlay);
}

TEST(ComputePick, ZeroDivisorsFallBackToTheNumerator) {
    // A visitor with no points allowed: the home ratio's third term is H.PTF itself.
    Matchup m = workedExample(3);
    m.visitor.stats.PTA = 0;
    const PickFigures f = computePick(m);
    EXPECT_FLOAT_EQ(f.home.strengthRatio, (1000.0f / 1100 + 2200.0f / 1900 + 220.0f) / 3);
    EXPECT_EQ(f.home.sumOfAverages, std::floor(220.0f / 20 * f.home.strengthRatio));

    // A visitor with no yards: its points-per-yard projection drops the half.
    m = workedExample(3);
    m.visitor.stats.RYF = 0;
    m.visitor.stats.PYF = 0;
    m.visitor.stats.PTF = 7;
    const PickFigures g = computePick(m);
    EXPECT_EQ(g.visitor.expectedYards, 170);   // (0 + 3400) / 20
    EXPECT_EQ(g.visitor.pointsPerYard, 1190);  // floor(170 * 7), no rounding half
    EXPECT_TRUE(std::isfinite(g.home.strengthRatio));
}

TEST(ComputePick, PriorSeasonAddsThirtyGamesToTheDivisor) {
    Matchup m = workedExample(3);
    // Only the divisor grows: 10 + 10 + 30. The totals are not touched here, so the projections
    // shrink.
    m.priorSeasonGames = 30;
    const PickFigures f = computePick(m);
    EXPECT_EQ(f.divisor, 50);
    EXPECT_EQ(f.visitor.expectedYards, 132);  // 6600 / 50
    EXPECT_EQ(f.visitor.pointsPerYard, 8);    // floor(8.25 + .5)
}

TEST(ComputePick, HomeAdvantageOfTen) {
    Matchup m = workedExample(3);
    const PickFigures base = computePick(m);
    m.homeFieldAdvantage = 10;
    const PickFigures f = computePick(m);
    EXPECT_EQ(f.home.pointsPerYard, base.home.pointsPerYard + 7);  // 3 -> 10
    EXPECT_EQ(f.underOver, 41);  // floor(820 / 20 + .5): only 10 / D inside the rounding
    EXPECT_EQ(f.home.sumOfAverages, base.home.sumOfAverages);
}

TEST(ComputePick, NoGamesToDivideByGivesNoFiguresAndNoPlay) {
    for (int games : {0, -4}) {
        Matchup m = workedExample(-20);  // a spread that would otherwise be a play
        m.visitor.gamesPlayed = games;
        m.home.gamesPlayed = 0;
        const PickFigures f = computePick(m);
        EXPECT_FALSE(f.computable);
        EXPECT_EQ(f.playCode, PlayCode::NoPlay);
        EXPECT_EQ(f.visitor.pointsPerYard, 0);
        EXPECT_EQ(f.home.pointsPerYard, 0);
        EXPECT_EQ(f.underOver, 0);
        EXPECT_EQ(playCodeOf(m), PlayCode::NoPlay);
    }
}

TEST(ComputePick, OverflowingTotalsGiveNoPlay) {
    Matchup m = workedExample(3);
    // Either value fits a float, but their sum passes its limit of about 3.4e38 and becomes
    // infinite.
    m.visitor.stats.PTF = 3e38f;
    m.home.stats.PTA = 3e38f;
    const PickFigures f = computePick(m);
    EXPECT_FALSE(f.computable);
    EXPECT_EQ(f.playCode, PlayCode::NoPlay);
}

}  // namespace
}  // namespace linesmith::handicap
