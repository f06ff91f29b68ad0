#include "handicap/pick.h"

#include <cmath>

namespace linesmith::handicap {
namespace {

// One offence-to-defence ratio; a zero divisor gives the numerator itself.
float guardedRatio(float numerator, float divisor) {
    return divisor == 0.0f ? numerator : numerator / divisor;
}

// Projected points by points per yard: PTF / TYF applied to the expected yards. A team with
// no yards yet projects expectedYards * PTF, without the rounding half.
float pointsPerYard(float expectedYards, const league::TeamStats& stats, float totalYardsFor) {
    if (totalYardsFor != 0.0f) {
        return std::floor(expectedYards * stats.PTF / totalYardsFor + 0.5f);
    }
    return std::floor(expectedYards * stats.PTF);
}

float strengthRatio(const league::TeamStats& offence, const league::TeamStats& defence) {
    const float a = guardedRatio(offence.RYF, defence.RYA);
    const float b = guardedRatio(offence.PYF, defence.PYA);
    const float c = guardedRatio(offence.PTF, defence.PTA);
    return (a + b + c) / 3.0f;
}

bool allFinite(const PickFigures& f) {
    for (const TeamFigures* t : {&f.visitor, &f.home}) {
        for (float v : {t->totalYardsFor, t->totalYardsAgainst, t->expectedYards, t->pointsPerYard,
                        t->strengthRatio, t->sumOfAverages}) {
            if (!std::isfinite(v)) {
                return false;
            }
        }
    }
    return std::isfinite(f.underOver) && std::isfinite(f.pointsPerYardDiff) &&
           std::isfinite(f.sumOfAveragesDiff);
}

}  // namespace

PlayCode decidePlay(float pointsPerYardDiff, float sumOfAveragesDiff, float visitorSpread) {
    if (pointsPerYardDiff < visitorSpread && sumOfAveragesDiff < visitorSpread) {
        return PlayCode::Visitor;
    }
    if (pointsPerYardDiff > visitorSpread && sumOfAveragesDiff > visitorSpread) {
        return PlayCode::Home;
    }
    return PlayCode::NoPlay;
}

PickFigures computePick(const Matchup& matchup) {
    const league::TeamStats& v = matchup.visitor.stats;
    const league::TeamStats& h = matchup.home.stats;
    const float hfa = matchup.homeFieldAdvantage;

    PickFigures f;
    f.divisor = static_cast<float>(matchup.visitor.gamesPlayed + matchup.home.gamesPlayed +
                                   matchup.priorSeasonGames);
    if (!(f.divisor > 0.0f)) {
        // No games to divide by: nothing can be projected, and there is no play.
        return f;
    }
    const float d = f.divisor;

    f.visitor.totalYardsFor = v.RYF + v.PYF;
    f.visitor.totalYardsAgainst = v.RYA + v.PYA;
    f.home.totalYardsFor = h.RYF + h.PYF;
    f.home.totalYardsAgainst = h.RYA + h.PYA;

    // Points per yard (steps 1-4); the home field advantage is added after the rounding.
    f.visitor.expectedYards = (f.visitor.totalYardsFor + f.home.totalYardsAgainst) / d;
    f.visitor.pointsPerYard = pointsPerYard(f.visitor.expectedYards, v, f.visitor.totalYardsFor);
    f.home.expectedYards = (f.home.totalYardsFor + f.visitor.totalYardsAgainst) / d;
    f.home.pointsPerYard = pointsPerYard(f.home.expectedYards, h, f.home.totalYardsFor) + hfa;

    // Under/over (step 5): the advantage joins the summed points before the division.
    f.underOver = std::floor((v.PTF + v.PTA + h.PTF + h.PTA + hfa) / d + 0.5f);

    // Sum of averages (steps 6-9); no home field advantage.
    f.visitor.strengthRatio = strengthRatio(v, h);
    const float x = (v.PTF + h.PTA) / d * f.visitor.strengthRatio;
    f.visitor.sumOfAverages = std::floor(x);
    f.home.strengthRatio = strengthRatio(h, v);
    const float y = (h.PTF + v.PTA) / d * f.home.strengthRatio;
    f.home.sumOfAverages = std::floor(y);

    // The pick (steps 10-13).
    f.pointsPerYardDiff = f.home.pointsPerYard - f.visitor.pointsPerYard;
    f.sumOfAveragesDiff = f.home.sumOfAverages - f.visitor.sumOfAverages;
    if (!allFinite(f)) {
        // Totals so large that a figure overflowed: nothing sensible can be shown.
        PickFigures none;
        none.divisor = d;
        return none;
    }
    f.playCode = decidePlay(f.pointsPerYardDiff, f.sumOfAveragesDiff, matchup.visitorSpread);
    f.computable = true;
    return f;
}

PlayCode playCodeOf(const Matchup& matchup) {
    return computePick(matchup).playCode;
}

}  // namespace linesmith::handicap
