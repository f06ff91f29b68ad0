// Past seasons in the layouts of the history files: team game logs (one row a team a game)
// and games with their lines and scores (one row a game).
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "csv.h"
#include "league/model.h"

namespace linesmith::tools {

struct TeamGame {
    int season = 0;
    bool playoff = false;
    int week = 0;
    int team = 0;             // 1..28
    league::TeamStats stats;  // this game's yards and points, for and against
};

struct LoggedGame {
    int line = 0;  // line in its file, for messages
    int season = 0;
    bool playoff = false;
    int week = 0;
    int visitor = 0;
    int home = 0;
    int visitorScore = 0;
    int homeScore = 0;
    float homeSpread = 0;  // points added to the home score: negative when the home team gives
    bool hasTotalLine = false;
    float totalLine = 0;  // the posted over/under
    bool neutral = false;
};

// Readers of the two layouts; a bad row is an InputError naming its line and column.
std::vector<TeamGame> readTeamGames(const CsvTable& table);
std::vector<LoggedGame> readLoggedGames(const CsvTable& table);

// Per team (index 1..28): the sums of its games of `season` that were played in weeks before
// `beforeWeek`, and how many games those were. Play-off games count only when asked (they
// come after every regular week anyway).
struct SeasonToDate {
    std::array<league::TeamStats, league::kTeamCount + 1> totals{};
    std::array<int, league::kTeamCount + 1> games{};
};
SeasonToDate seasonToDate(const std::vector<TeamGame>& logs, int season, int beforeWeek,
                          bool includePlayoffs);

// The same for every season and week at once, as running sums over the weeks: built in one
// pass over the logs, so that a backtest of many seasons stays linear in its input.
class SeasonsToDate {
  public:
    SeasonsToDate(const std::vector<TeamGame>& logs, bool includePlayoffs);

    bool hasSeason(int season) const { return seasons_.count(season) != 0; }
    // seasonToDate(logs, season, beforeWeek, includePlayoffs), without reading the logs.
    const SeasonToDate& before(int season, int beforeWeek) const;

  private:
    struct Season {
        std::vector<int> weeks;            // the weeks played, in order
        std::vector<SeasonToDate> toDate;  // toDate[i]: the weeks before weeks[i], and one
                                           // more at the end: the whole season
    };
    std::map<int, Season> seasons_;
    SeasonToDate none_;
};

}  // namespace linesmith::tools
