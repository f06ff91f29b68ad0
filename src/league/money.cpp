/*
 * Converts dollars to whole cents, settles bets in them and gives the break-even rate.
 */
#include "league/money.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "league/league_file.h"

namespace linesmith::league {

namespace {

// Times a vig of 10 this is 1e16, well inside 64 bits.
constexpr double kCentsLimit = 1e15;

}  // namespace

Money Money::fromDollars(double dollars) {
    const double cents = dollars * 100.0;
    // Clamped before rounding, because llround has no defined result for a value outside its
    // range.
    return Money(std::isfinite(cents) ? std::llround(std::clamp(cents, -kCentsLimit, kCentsLimit))
                                      : 0);
}

float addDollars(double a, double b) {
    return (Money::fromDollars(a) + Money::fromDollars(b)).storedDollars();
}

Vig Vig::fromFraction(double fraction) {
    // Rounding lets the single 0.1f, which is not exactly a tenth, still match 10.
    return std::isfinite(fraction) && std::lround(fraction * 100.0) == 10 ? tenPercent() : Vig();
}

Money lostBet(Money stake, Vig vig) {
    const std::int64_t share = stake.cents() * vig.percent();
    // Division truncates, so half is added with the share's sign: 505 cents at 10 gives 5050, then
    // 51, and 556 lost.
    return stake + Money::fromCents(share >= 0 ? (share + 50) / 100 : (share - 50) / 100);
}

Money betMoney(char reviewMark, Money stake, Vig vig) {
    switch (reviewMark) {
        case kMarkBetWon:
            return stake;
        case kMarkBetLost:
            return -lostBet(stake, vig);
        default:
            return {};
    }
}

double breakEvenPercent(Vig vig) {
    return 100.0 * (100 + vig.percent()) / (200 + vig.percent());
}

std::string breakEvenText(Vig vig) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", breakEvenPercent(vig));
    return text;
}

}  // namespace linesmith::league
