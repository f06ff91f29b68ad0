// The built-in teams-vs-the-spread history of the three previous seasons.
#pragma once

#include <array>
#include <span>

#include "league/teams.h"

namespace linesmith::league {

inline constexpr int kHistoryFirstSeason = 1988;
inline constexpr int kHistorySeasons = 3;  // 1988, 1989, 1990

struct SeasonSpreadRecord {
    int wins = 0;
    int losses = 0;
    int ties = 0;
};

struct HistoryEntry {
    int team = 0;
    std::array<SeasonSpreadRecord, kHistorySeasons> seasons{};
};

// The 28 entries in chart order: the 14 NFC teams, then the 14 AFC teams, each
// alphabetical ("49ERS" between "FALCONS" and "GIANTS").
std::span<const HistoryEntry, kTeamCount> spreadHistory();

}  // namespace linesmith::league
