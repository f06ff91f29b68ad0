// The season's money in cents and the vig's conversions.
#include "league/money.h"

#include <gtest/gtest.h>

#include <limits>

#include "league/league_file.h"

namespace linesmith::league {
namespace {

// 0.1f widened to a double is about 0.1000000015, not 0.1, so the float and the double spelling
// are both checked.
TEST(Money, TheVigFromEachOfItsForms) {
    EXPECT_EQ(Vig::fromFraction(0.1f), Vig::tenPercent());
    EXPECT_EQ(Vig::fromFraction(0.1), Vig::tenPercent());
    EXPECT_EQ(Vig::fromDigit(1), Vig::tenPercent());
    EXPECT_EQ(Vig::fromPercent(10), Vig::tenPercent());
    // Anything else the program never offers is no vig.
    for (double f : {0.0, 0.05, 0.5, 1.0, -0.1, std::numeric_limits<double>::quiet_NaN()}) {
        // NaN compares unequal even to itself, so it has to come out as no vig without matching
        // anything.
        EXPECT_EQ(Vig::fromFraction(f), Vig()) << f;
    }
    EXPECT_EQ(Vig::fromDigit(5), Vig());
    EXPECT_EQ(Vig::fromPercent(5), Vig());
    EXPECT_EQ(Vig::tenPercent().percent(), 10);
    EXPECT_EQ(Vig::tenPercent().digit(), 1);
    EXPECT_EQ(Vig::tenPercent().fraction(), 0.1f);
    EXPECT_EQ(Vig().fraction(), 0.0f);
}

TEST(Money, ABetsMoneyFromItsMarkInWholeCents) {
    const Vig ten = Vig::tenPercent();
    struct Case {
        char mark;
        double bet;
        Vig vig;
        std::int64_t cents;
    };
    // A win pays the bare bet and a loss costs the bet plus the vig: 50 at ten percent loses 5000
    // + 500 = 5500 cents, and 3724 loses 372400 + 37240 = 409640. The 0.05 bet loses 5 + 0.5
    // cents, hence 6.
    const Case cases[] = {
        {kMarkBetWon, 50, ten, 5000},
        {kMarkBetLost, 50, ten, -5500},
        {kMarkBetLost, 100, Vig(), -10000},
        {kMarkBetLost, 3724, ten, -409640},
        {kMarkBetLost, 99999, ten, -10999890},
        {kMarkBetLost, 0.05, ten, -6},  // the vig's half cent rounds away from zero
        {kMarkBetPushed, 50, ten, 0},
        {kMarkReviewed, 50, ten, 0},
        {kMarkNotReviewed, 50, ten, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(betMoney(c.mark, Money::fromDollars(c.bet), c.vig).cents(), c.cents)
            << c.mark << " " << c.bet;
    }
    // A damaged figure is held far from overflow.
    EXPECT_GT(lostBet(Money::fromDollars(1e300), ten).cents(), 0);
    // Infinity becomes no money at all, while the finite 1e300 above still counts as a loss.
    EXPECT_EQ(Money::fromDollars(std::numeric_limits<double>::infinity()).cents(), 0);
}

TEST(Money, TheBreakEvenFollowsTheVig) {
    EXPECT_EQ(breakEvenText(Vig::tenPercent()), "52.38");
    EXPECT_EQ(breakEvenText(Vig()), "50.00");
    // At ten percent a bettor risks 110 to win 100, so he must win 110 of every 210 staked; with
    // no vig it is 100 of 200.
    EXPECT_DOUBLE_EQ(breakEvenPercent(Vig::tenPercent()), 100.0 * 110 / 210);
}

}  // namespace
}  // namespace linesmith::league
