/*
 * Turns CSV rows into typed game records and sums the teams' figures up to a given week. The two
 * readers look up their columns by name once, then take the checked fields through RowReader, so
 * the first bad value ends the whole read with its line and column. The sums come in two forms
 * that must agree: seasonToDate scans the logs for one question, while SeasonsToDate adds them up
 * once and answers by binary search. A change to which games count has to be made in both.
 */
#include "history_logs.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace linesmith::tools {

namespace {

// Typed access to the fields of one row, failing with the row's line and column.
class RowReader {
  public:
    RowReader(const CsvTable& table, const CsvRow& row) : table_(table), row_(row) {}

    // Both bounds are allowed values. The callers cast the result to int or float, so the bounds
    // they pass must fit that type. Since fail never returns, the value is known to be present
    // after the first test.
    long integer(std::size_t column, long low, long high) const {
        auto value = parseInteger(row_.fields[column]);
        if (!value) {
            table_.fail(row_, column, "not a whole number: " + quotedField(row_.fields[column]));
        }
        if (*value < low || *value > high) {
            table_.fail(row_, column,
                        "outside " + std::to_string(low) + " to " + std::to_string(high));
        }
        return *value;
    }
    // Checks the form only; a caller that wants a range tests it itself, as is done for the
    // spread.
    double decimal(std::size_t column) const {
        auto value = parseDecimal(row_.fields[column]);
        if (!value) {
            table_.fail(row_, column, "not a number: " + quotedField(row_.fields[column]));
        }
        return *value;
    }
    std::string_view text(std::size_t column) const { return row_.fields[column]; }

  private:
    // References, not copies: the table and the row must outlive the reader, which is why the
    // loops below make a new one for each row.
    const CsvTable& table_;
    const CsvRow& row_;
};

// Within this bound every whole number is exact in a float, which holds whole numbers exactly up
// to 16777216.
constexpr long kMaxYards = 100000;

}  // namespace

std::vector<TeamGame> readTeamGames(const CsvTable& table) {
    auto season = table.requireColumn("season");
    auto playoff = table.requireColumn("playoff");
    auto week = table.requireColumn("week");
    auto team = table.requireColumn("team_no");
    auto pointsFor = table.requireColumn("points_for");
    auto pointsAgainst = table.requireColumn("points_against");
    auto rush = table.requireColumn("rush_yds");
    auto pass = table.requireColumn("pass_yds");
    auto oppRush = table.requireColumn("opp_rush_yds");
    auto oppPass = table.requireColumn("opp_pass_yds");
    std::vector<TeamGame> logs;
    logs.reserve(table.rows.size());
    // A team plays once a week: a second row of the same game would count it twice. Play-off
    // weeks are numbered apart from the regular season's (a season's week 18 can be both).
    std::map<std::tuple<int, bool, int, int>, int> lineOfGame;
    for (const auto& row : table.rows) {
        RowReader r(table, row);
        TeamGame game;
        game.season = static_cast<int>(r.integer(season, 1900, 2100));
        game.playoff = r.integer(playoff, 0, 1) == 1;
        game.week = static_cast<int>(r.integer(week, 1, 30));
        game.team = static_cast<int>(r.integer(team, 1, league::kTeamCount));
        // Yards may be negative in a game (a team can lose yards rushing); points cannot.
        game.stats.RYF = static_cast<float>(r.integer(rush, -kMaxYards, kMaxYards));
        game.stats.PYF = static_cast<float>(r.integer(pass, -kMaxYards, kMaxYards));
        game.stats.RYA = static_cast<float>(r.integer(oppRush, -kMaxYards, kMaxYards));
        game.stats.PYA = static_cast<float>(r.integer(oppPass, -kMaxYards, kMaxYards));
        game.stats.PTF = static_cast<float>(r.integer(pointsFor, 0, 999));
        game.stats.PTA = static_cast<float>(r.integer(pointsAgainst, 0, 999));
        const auto [at, fresh] = lineOfGame.emplace(
            std::tuple{game.season, game.playoff, game.week, game.team}, row.line);
        if (!fresh) {
            table.fail(row, team,
                       "team " + std::to_string(game.team) + " has a game of season " +
                           std::to_string(game.season) + (game.playoff ? " play-off" : "") +
                           " week " + std::to_string(game.week) + " on line " +
                           std::to_string(at->second) + " already");
        }
        logs.push_back(game);
    }
    return logs;
}

std::vector<LoggedGame> readLoggedGames(const CsvTable& table) {
    auto season = table.requireColumn("season");
    auto playoff = table.requireColumn("playoff");
    auto week = table.requireColumn("week");
    auto visitorName = table.requireColumn("visitor");
    auto homeName = table.requireColumn("home");
    auto visitor = table.requireColumn("visitor_no");
    auto home = table.requireColumn("home_no");
    auto visitorScore = table.requireColumn("visitor_score");
    auto homeScore = table.requireColumn("home_score");
    auto favorite = table.requireColumn("favorite");
    auto spread = table.requireColumn("spread");
    // These two columns may be missing: column then returns nothing, and the uses below test for
    // that before reading a field.
    auto overUnder = table.column("over_under");
    auto neutral = table.column("neutral");
    std::vector<LoggedGame> games;
    games.reserve(table.rows.size());
    for (const auto& row : table.rows) {
        RowReader r(table, row);
        LoggedGame game;
        game.line = row.line;
        game.season = static_cast<int>(r.integer(season, 1900, 2100));
        game.playoff = r.integer(playoff, 0, 1) == 1;
        game.week = static_cast<int>(r.integer(week, 1, 30));
        game.visitor = static_cast<int>(r.integer(visitor, 1, league::kTeamCount));
        game.home = static_cast<int>(r.integer(home, 1, league::kTeamCount));
        game.visitorScore = static_cast<int>(r.integer(visitorScore, 0, 999));
        game.homeScore = static_cast<int>(r.integer(homeScore, 0, 999));
        double points = r.decimal(spread);
        // The spread carries no sign in the file; the favourite column tells which team gives the
        // points, so a negative number is refused.
        if (points < 0 || points > 99) {
            table.fail(row, spread, "a spread of 0 to 99 points is expected");
        }
        const std::string_view fav = r.text(favorite);
        // This test comes first, so with a spread of 0 the favourite is not compared with the team
        // names and may be any text. With PICK, a spread other than 0 is ignored.
        if (equalsIgnoringCase(fav, "PICK") || points == 0) {
            game.homeSpread = 0;
        } else if (equalsIgnoringCase(fav, r.text(homeName))) {
            // With a spread of 3.5, a home favourite gives -3.5 here and a visiting favourite
            // gives 3.5 below.
            game.homeSpread = static_cast<float>(-points);
        } else if (equalsIgnoringCase(fav, r.text(visitorName))) {
            game.homeSpread = static_cast<float>(points);
        } else {
            table.fail(row, favorite, "the favourite " + quotedField(fav) + " is neither team");
        }
        // A missing column and an empty field both mean no line. hasTotalLine tells that apart
        // from a line of 0, since totalLine is 0 in either case.
        if (overUnder && !r.text(*overUnder).empty()) {
            game.hasTotalLine = true;
            game.totalLine = static_cast<float>(r.decimal(*overUnder));
        }
        // Without the column the game is not neutral; with it, every row must hold 0 or 1.
        game.neutral = neutral && r.integer(*neutral, 0, 1) == 1;
        games.push_back(game);
    }
    return games;
}

SeasonToDate seasonToDate(const std::vector<TeamGame>& logs, int season, int beforeWeek,
                          bool includePlayoffs) {
    SeasonToDate result;
    for (const auto& game : logs) {
        // The week itself is excluded: beforeWeek 5 sums weeks 1 to 4.
        if (game.season != season || game.week >= beforeWeek ||
            (game.playoff && !includePlayoffs)) {
            continue;
        }
        // The team number is used directly as the index, so it must be 1 to 28, which
        // readTeamGames has checked; index 0 stays zero.
        result.totals[game.team] = result.totals[game.team] + game.stats;
        ++result.games[game.team];
    }
    return result;
}

SeasonsToDate::SeasonsToDate(const std::vector<TeamGame>& logs, bool includePlayoffs) {
    // Each season's games of each week first, then the sums of the weeks before each.
    std::map<int, std::map<int, SeasonToDate>> weekly;
    for (const auto& game : logs) {
        // A season logged only by its play-off games is still a season of the logs.
        auto& season = weekly[game.season];
        if (game.playoff && !includePlayoffs) {
            continue;
        }
        // The first game of a week creates its entry with all sums at zero.
        SeasonToDate& week = season[game.week];
        week.totals[game.team] = week.totals[game.team] + game.stats;
        ++week.games[game.team];
    }
    // A std::map runs in rising key order, so each season's weeks are pushed in sorted order,
    // which the binary search in before needs.
    for (const auto& [season, weeks] : weekly) {
        Season& sums = seasons_[season];
        SeasonToDate running;
        for (const auto& [week, games] : weeks) {
            sums.weeks.push_back(week);
            // Stored before this week's games are added, so that toDate[i] leaves out weeks[i].
            // Adding first would let a week's results into its own forecast sums.
            sums.toDate.push_back(running);
            for (std::size_t team = 0; team < running.totals.size(); ++team) {
                running.totals[team] = running.totals[team] + games.totals[team];
                running.games[team] += games.games[team];
            }
        }
        // A season with no counted weeks still gets this one entry, all zeros, so before always
        // finds an element to return.
        sums.toDate.push_back(running);
    }
}

// The result refers into this object and is valid only as long as it lives. An unknown season
// gives all zeros, as seasonToDate does; hasSeason tells it from a season with no earlier games.
const SeasonToDate& SeasonsToDate::before(int season, int beforeWeek) const {
    const auto found = seasons_.find(season);
    if (found == seasons_.end()) {
        return none_;
    }
    const Season& sums = found->second;
    // Finds the first week not before beforeWeek. With weeks 1, 2 and 4, asking for 3 gives index
    // 2, the sum of weeks 1 and 2; asking for 9 gives index 3, the extra entry with the whole
    // season.
    const auto at = std::lower_bound(sums.weeks.begin(), sums.weeks.end(), beforeWeek);
    return sums.toDate[static_cast<std::size_t>(at - sums.weeks.begin())];
}

}  // namespace linesmith::tools
