#include "league/model.h"

#include <algorithm>
#include <cmath>

namespace linesmith::league {

namespace {

// Far beyond any figure the program enters or computes, and small enough that a stake times
// a vig in per cent stays within 64 bits whatever a damaged file holds.
constexpr double kCentsLimit = 1e15;
constexpr double kVigPercentLimit = 1000;

std::int64_t roundClamped(double value, double limit) {
    return std::isfinite(value) ? std::llround(std::clamp(value, -limit, limit)) : 0;
}

}  // namespace

std::int64_t toCents(double dollars) {
    return roundClamped(dollars * 100.0, kCentsLimit);
}

float storedDollars(std::int64_t cents) {
    return static_cast<float>(static_cast<double>(cents) / 100.0);
}

std::int64_t lostBetCents(double bet, double vig) {
    const std::int64_t stake = toCents(bet);
    const std::int64_t vigPercent = roundClamped(vig * 100.0, kVigPercentLimit);
    const std::int64_t share = stake * vigPercent;
    // The vig's share rounded to the nearest cent, halves away from zero.
    return stake + (share >= 0 ? (share + 50) / 100 : (share - 50) / 100);
}

float addDollars(double a, double b) {
    return storedDollars(toCents(a) + toCents(b));
}

TeamStats operator+(const TeamStats& a, const TeamStats& b) {
    return {a.RYF + b.RYF, a.PYF + b.PYF, a.RYA + b.RYA,
            a.PYA + b.PYA, a.PTF + b.PTF, a.PTA + b.PTA};
}

bool PlayList::add(const PlayEntry& play) {
    if (count >= kGameSlots) {
        return false;
    }
    entries[++count] = play;
    return true;
}

LeagueModel::LeagueModel() {
    reviewMarks.fill(' ');
    resetTeamStatus();
}

void LeagueModel::resetTeamStatus() {
    teamStatus.fill(kSelectable);
    teamStatus[0] = kTaken;
}

}  // namespace linesmith::league
