// The largest numbers and files the program takes, each named for what it limits.
#pragma once

#include <cstdint>

namespace linesmith::league {

// A season total as the year-to-date entry takes it: at most four digits, so 0 to 9999.
inline constexpr int kTotalsDigits = 4;
inline constexpr int kLargestEnteredTotal = 9999;
// A season total as FOOTBALL.DAT may hold it: entered totals to which the reviews keep
// adding each game's points.
inline constexpr int kLargestStoredTotal = 999999;

// A bet in whole dollars: at most five digits.
inline constexpr int kBetDigits = 5;
inline constexpr int kLargestBet = 99999;

// A spread either way, and a home-field advantage, in points.
inline constexpr float kLargestSpread = 21.5f;
inline constexpr int kLargestHomeField = 10;

// A game's score as the review takes it: at most two digits.
inline constexpr int kScoreDigits = 2;
inline constexpr int kLargestScore = 99;

// A league file is 1,440 bytes; one over this size is no league file and is not read whole.
inline constexpr std::uint64_t kLargestLeagueFileBytes = std::uint64_t{1} << 20;
// A season's ledger is some hundred kilobytes; one over this size is not read whole.
inline constexpr std::uint64_t kLargestLedgerBytes = std::uint64_t{16} << 20;

}  // namespace linesmith::league
