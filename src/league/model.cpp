/*
 * Sets the opening state of a run and adds up totals and plays.
 */
#include "league/model.h"

namespace linesmith::league {

TeamStats operator+(const TeamStats& a, const TeamStats& b) {
    return {a.RYF + b.RYF, a.PYF + b.PYF, a.RYA + b.RYA,
            a.PYA + b.PYA, a.PTF + b.PTF, a.PTA + b.PTA};
}

bool PlayList::add(const PlayEntry& play) {
    if (count >= kGameSlots) {
        return false;
    }
    // The increment comes first, so plays fill entries 1 to 14.
    entries[++count] = play;
    return true;
}

LeagueModel::LeagueModel() {
    reviewMarks.fill(' ');
    resetTeamStatus();
}

void LeagueModel::resetTeamStatus() {
    teamStatus.fill(kSelectable);
    // Index 0 is no team and must not stay selectable.
    teamStatus[0] = kTaken;
}

}  // namespace linesmith::league
