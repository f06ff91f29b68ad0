// Replaying past seasons: every game handicapped with the program's own pick against its line
// and settled with the program's own settlement against its score.
#pragma once

#include <map>
#include <ostream>
#include <vector>

#include "history_logs.h"

namespace linesmith::tools {

struct BacktestOptions {
    std::vector<int> seasons;      // empty: every season in the games file
    bool playoffs = false;         // also the play-off weeks
    bool priorSeason = false;      // add the previous season's full totals and 30 games
    float homeFieldAdvantage = 3;  // points; 0 on a neutral site
    float vig = 0.1f;
};

// Won, lost and pushed plays and what they made at one unit a play.
struct PlayRecord {
    int wins = 0;
    int losses = 0;
    int pushes = 0;
    double units = 0;

    int plays() const { return wins + losses + pushes; }
    // Per cent of the decided plays that won (pushes left out); 0 without decided plays.
    double percent() const;
    void add(const PlayRecord& other);
};

struct BacktestLine {
    int games = 0;  // games handicapped
    PlayRecord all;
    PlayRecord onHome;
    PlayRecord onVisitor;
    int totalsRight = 0;    // projected total on the side of the line the game finished
    int totalsDecided = 0;  // games with a line, a projection off the line and no push
    int skippedGames = 0;   // games that could not be handicapped (no previous season)

    void add(const BacktestLine& other);
};

struct BacktestReport {
    std::map<int, BacktestLine> seasons;
    BacktestLine overall;
};

BacktestReport runBacktest(const std::vector<LoggedGame>& games, const std::vector<TeamGame>& logs,
                           const BacktestOptions& options);

void printBacktestTable(const BacktestReport& report, const BacktestOptions& options,
                        std::ostream& out);
void printBacktestCsv(const BacktestReport& report, std::ostream& out);

}  // namespace linesmith::tools
