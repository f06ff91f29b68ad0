// The handicapping computation: two projections of a game's score, the projected total and
// the program's pick. Pure arithmetic on 32-bit floats; no I/O.
#pragma once

#include <string>

#include "league/game_code.h"
#include "league/model.h"

namespace linesmith::handicap {

// The program's pick. The values are those stored in game codes.
enum class PlayCode : int {
    NoPlay = league::encodeGameCode(league::Side::None, league::Side::None),      // 1
    Home = league::encodeGameCode(league::Side::Home, league::Side::None),        // 4: spread -VS
    Visitor = league::encodeGameCode(league::Side::Visitor, league::Side::None),  // 7: spread VS
};

// One side of a game as the analysis sees it.
struct MatchupTeam {
    int number = 0;
    std::string name;
    league::TeamStats stats;  // current totals, with the previous season's added when included
    int gamesPlayed = 0;      // this season's GamesPlayed count
};

struct Matchup {
    MatchupTeam visitor;
    MatchupTeam home;
    float visitorSpread = 0;       // VS: the negated spread entered for the home team
    float homeFieldAdvantage = 0;  // HFA: 0..10
    int priorSeasonGames = 0;      // 30 when the previous season is included, else 0
};

// One team's derived figures.
struct TeamFigures {
    float totalYardsFor = 0;      // TYF = RYF + PYF
    float totalYardsAgainst = 0;  // TYA = RYA + PYA
    float expectedYards = 0;      // own TYF + opponent's TYA, over D
    float pointsPerYard = 0;      // PY: projected points, points-per-yard method (home: with HFA)
    float strengthRatio = 0;      // mean of the three offence-to-opponent-defence ratios
    float sumOfAverages = 0;      // SA: projected points, sum-of-averages method
};

// Every figure of the computation and the pick.
struct PickFigures {
    // False when the pooled games D is 0 or less: then every figure is 0 and there is no play.
    bool computable = false;
    float divisor = 0;  // D = V.GP + H.GP + priorSeasonGames
    TeamFigures visitor;
    TeamFigures home;
    float underOver = 0;          // projected total points
    float pointsPerYardDiff = 0;  // dPY = H.PY - V.PY
    float sumOfAveragesDiff = 0;  // dSA = H.SA - V.SA
    PlayCode playCode = PlayCode::NoPlay;
};

// Computes every figure and the pick of a matchup.
PickFigures computePick(const Matchup& matchup);

// The pick from the two differentials: visitor when both are below VS, home when both are
// above, otherwise no play (the comparisons are strict).
PlayCode decidePlay(float pointsPerYardDiff, float sumOfAveragesDiff, float visitorSpread);

// The comparisons alone on a matchup, as the game menu evaluates them again when a game is
// stored; always the play code of computePick.
PlayCode playCodeOf(const Matchup& matchup);

}  // namespace linesmith::handicap
