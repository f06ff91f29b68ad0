// The season's money and the vig it is settled at. Every amount is worked out in whole cents;
// FOOTBALL.DAT keeps dollars as singles, each read back as its nearest cent.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace linesmith::league {

class Money {
  public:
    constexpr Money() = default;
    static constexpr Money fromCents(std::int64_t cents) { return Money(cents); }
    // To the nearest cent. A figure far beyond any the program enters or computes is held at
    // that limit, so sums and a stake times the vig stay within 64 bits; a non-finite one is 0.
    static Money fromDollars(double dollars);

    constexpr std::int64_t cents() const { return cents_; }
    double dollars() const { return static_cast<double>(cents_) / 100.0; }
    // As FOOTBALL.DAT keeps it: single-precision dollars.
    float storedDollars() const { return static_cast<float>(dollars()); }

    constexpr Money operator-() const { return Money(-cents_); }
    constexpr Money& operator+=(Money other) {
        cents_ += other.cents_;
        return *this;
    }
    friend constexpr Money operator+(Money a, Money b) { return a += b; }
    friend constexpr Money operator-(Money a, Money b) { return a += -b; }
    friend constexpr auto operator<=>(Money, Money) = default;

  private:
    constexpr explicit Money(std::int64_t cents) : cents_(cents) {}
    std::int64_t cents_ = 0;
};

// The sum of two stored amounts in dollars, to the cent.
float addDollars(double a, double b);

// The vig a lost bet pays: none or 10 per cent, the two the program offers. The run holds it
// as a fraction (0.1), the week header as the digit of its tenths (1), the ledger and the
// sheets as its per cent (10); each converts here, and anything else is no vig.
class Vig {
  public:
    constexpr Vig() = default;
    static constexpr Vig tenPercent() { return Vig(10); }
    static Vig fromFraction(double fraction);
    static constexpr Vig fromPercent(int percent) { return Vig(percent == 10 ? 10 : 0); }
    static constexpr Vig fromDigit(int tenths) { return Vig(tenths == 1 ? 10 : 0); }

    constexpr int percent() const { return percent_; }
    constexpr int digit() const { return percent_ / 10; }
    constexpr float fraction() const { return percent_ == 10 ? 0.1f : 0.0f; }

    friend constexpr bool operator==(Vig, Vig) = default;

  private:
    constexpr explicit Vig(int percent) : percent_(percent) {}
    int percent_ = 0;
};

// A lost bet: the stake and the vig's share of it rounded to the cent, halves away from zero.
// Returned as the amount lost (positive for a positive stake).
Money lostBet(Money stake, Vig vig);

// A settled bet's money from its review mark: won, the stake; lost, minus the stake and the
// vig's share; pushed, not reviewed or without a bet, nothing.
Money betMoney(char reviewMark, Money stake, Vig vig);

// The per cent of decided bets a bettor must win to break even at the vig: 110 / 210 at 10
// per cent, 50 without a vig.
double breakEvenPercent(Vig vig);
// The same with two decimals: "52.38", "50.00".
std::string breakEvenText(Vig vig);

}  // namespace linesmith::league
