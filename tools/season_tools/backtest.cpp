/*
 * Replays logged games one by one and adds up how the plays would have fared. runBacktest builds
 * the running team totals first, then for each game that passes the filters fills a matchup, asks
 * computePick for a play, settles that play at one unit and adds the outcome to its season's line;
 * the overall line is summed from the seasons at the end. The two print functions read the
 * finished report, as an aligned table or as CSV. What is stored is counts and units, and
 * percentages are worked out when printed, so lines can be added together without averaging
 * averages.
 */
#include "backtest.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "handicap/pick.h"
#include "league/game_code.h"
#include "league/money.h"
#include "review/settlement.h"

namespace linesmith::tools {

namespace {

// The program's game code for a play, with the bet placed on the side played.
int codeOfPlay(handicap::PlayCode play) {
    // Any code but Home comes out as Visitor, NoPlay included, so the caller has to rule out
    // NoPlay before asking.
    const league::Side side =
        play == handicap::PlayCode::Home ? league::Side::Home : league::Side::Visitor;
    return league::encodeGameCode(side, side);
}

std::string percentText(double percent) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f%%", percent);
    return text;
}

std::string recordText(const PlayRecord& r) {
    return std::to_string(r.wins) + "-" + std::to_string(r.losses) + "-" + std::to_string(r.pushes);
}

}  // namespace

double PlayRecord::percent() const {
    // Pushes stay out of the divisor: 11 wins, 10 losses and 2 pushes give 100 * 11 / 21 = 52.38.
    // The test for zero covers a record with no plays or with pushes alone.
    int decided = wins + losses;
    return decided == 0 ? 0.0 : 100.0 * wins / decided;
}

void PlayRecord::add(const PlayRecord& other) {
    wins += other.wins;
    losses += other.losses;
    pushes += other.pushes;
    units += other.units;
}

void BacktestLine::add(const BacktestLine& other) {
    games += other.games;
    all.add(other.all);
    onHome.add(other.onHome);
    onVisitor.add(other.onVisitor);
    totalsRight += other.totalsRight;
    totalsDecided += other.totalsDecided;
    skippedGames += other.skippedGames;
}

BacktestReport runBacktest(const std::vector<LoggedGame>& games, const std::vector<TeamGame>& logs,
                           const BacktestOptions& options) {
    std::set<int> wanted(options.seasons.begin(), options.seasons.end());
    // Every season's totals before each of its weeks, and its whole regular season for the
    // season after it, each summed once.
    const SeasonsToDate toDates(logs, true);
    // Built only when the option asks for it, so the dereferences in the loop below must stay
    // behind the same options.priorSeason test.
    const std::optional<SeasonsToDate> regularSeasons =
        options.priorSeason ? std::optional<SeasonsToDate>(std::in_place, logs, false)
                            : std::nullopt;

    BacktestReport report;
    for (const auto& game : games) {
        if ((!wanted.empty() && !wanted.count(game.season)) ||
            (game.playoff && !options.playoffs)) {
            continue;
        }
        // Looking the season up creates its line, so this comes after the filters: a season left
        // out gets no row, while one whose games are all skipped below still appears with its
        // skipped count.
        BacktestLine& line = report.seasons[game.season];
        const SeasonToDate* previous = nullptr;
        if (options.priorSeason) {
            if (!regularSeasons->hasSeason(game.season - 1)) {
                ++line.skippedGames;
                continue;
            }
            // Week 1000 lies beyond the last week of a season, so the totals "before" it are those
            // of the whole season. The pointer refers into regularSeasons, which outlives the
            // loop.
            previous = &regularSeasons->before(game.season - 1, 1000);
        }
        // Totals stop before the game's own week; taking in that week would let the result being
        // predicted feed the prediction.
        const SeasonToDate& toDate = toDates.before(game.season, game.week);

        handicap::Matchup matchup;
        auto side = [&](handicap::MatchupTeam& team, int number) {
            team.number = number;
            team.stats = toDate.totals[number];
            if (previous != nullptr) {
                team.stats = team.stats + previous->totals[number];
            }
            // Counts the game about to be played: a team with four earlier games gets 5, and one
            // in its opener gets 1. Last season's games are not added here even when its stats
            // are; they reach the pick through priorSeasonGames.
            team.gamesPlayed = toDate.games[number] + 1;
        };
        side(matchup.visitor, game.visitor);
        side(matchup.home, game.home);
        // The log holds the home team's spread, and the visitor's is its mirror: home -3 makes the
        // visitor +3.
        matchup.visitorSpread = -game.homeSpread;
        matchup.homeFieldAdvantage = game.neutral ? 0.0f : options.homeFieldAdvantage;
        matchup.priorSeasonGames = options.priorSeason ? 30 : 0;

        auto figures = handicap::computePick(matchup);
        ++line.games;

        if (figures.playCode != handicap::PlayCode::NoPlay) {
            // Stored as a game record would hold it: the visitor's spread for a visitor play.
            float storedSpread = figures.playCode == handicap::PlayCode::Visitor
                                     ? matchup.visitorSpread
                                     : game.homeSpread;
            auto result = review::settleGame(static_cast<float>(game.homeScore),
                                             static_cast<float>(game.visitorScore), storedSpread,
                                             codeOfPlay(figures.playCode), 1.0f, options.vig);
            PlayRecord one;
            // The push is tested first because whatever is neither a push nor a correct pick falls
            // through to a loss. Exactly one of the three counts becomes 1, so plays() rises by
            // one for each settled play.
            if (result.pickPush) {
                one.pushes = 1;
            } else if (result.correctPick) {
                one.wins = 1;
            } else {
                one.losses = 1;
            }
            one.units = result.profitChange;
            line.all.add(one);
            (figures.playCode == handicap::PlayCode::Home ? line.onHome : line.onVisitor).add(one);
        }

        // Totals are judged apart from the spread play, so a game with NoPlay can still count here
        // as long as its figures are computable.
        if (game.hasTotalLine && figures.computable) {
            float actual = static_cast<float>(game.homeScore + game.visitorScore);
            float projected = figures.underOver;
            // A projection or a final score exactly on the line has no side, so neither is
            // counted. With a line of 41, a projection of 44.5 and 38 points scored, the game is
            // decided but not right: the projection was over and the score under.
            if (projected != game.totalLine && actual != game.totalLine) {
                ++line.totalsDecided;
                if ((projected > game.totalLine) == (actual > game.totalLine)) {
                    ++line.totalsRight;
                }
            }
        }
    }
    for (const auto& [season, line] : report.seasons) {
        report.overall.add(line);
    }
    return report;
}

void printBacktestTable(const BacktestReport& report, const BacktestOptions& options,
                        std::ostream& out) {
    char row[256];
    const league::Vig vig = league::Vig::fromFraction(options.vig);
    std::snprintf(row, sizeof row,
                  "Plays against the spread at one unit a play, %d%% vig (break-even %s)\n",
                  vig.percent(), percentText(league::breakEvenPercent(vig)).c_str());
    out << row;
    // The column widths here repeat those of the row format in the lambda below; change both
    // together or the headings drift from their figures.
    std::snprintf(row, sizeof row, "%-8s %5s %5s %-11s %8s %8s  %-11s %8s  %-11s %8s  %-9s %8s\n",
                  "season", "games", "plays", "W-L-P", "pct", "units", "home", "pct", "visitor",
                  "pct", "totals", "pct");
    out << row;
    auto print = [&](const std::string& title, const BacktestLine& l) {
        std::string totals = std::to_string(l.totalsRight) + "/" + std::to_string(l.totalsDecided);
        double totalsPct = l.totalsDecided == 0 ? 0.0 : 100.0 * l.totalsRight / l.totalsDecided;
        std::snprintf(row, sizeof row,
                      "%-8s %5d %5d %-11s %8s %+8.2f  %-11s %8s  %-11s %8s  %-9s %8s\n",
                      title.c_str(), l.games, l.all.plays(), recordText(l.all).c_str(),
                      percentText(l.all.percent()).c_str(), l.all.units,
                      recordText(l.onHome).c_str(), percentText(l.onHome.percent()).c_str(),
                      recordText(l.onVisitor).c_str(), percentText(l.onVisitor.percent()).c_str(),
                      totals.c_str(), percentText(totalsPct).c_str());
        out << row;
        if (l.skippedGames > 0) {
            out << "         (" << l.skippedGames
                << " games not handicapped: no previous season in the game logs)\n";
        }
    };
    for (const auto& [season, line] : report.seasons) {
        print(std::to_string(season), line);
    }
    print("overall", report.overall);
}

void printBacktestCsv(const BacktestReport& report, std::ostream& out) {
    // The names, the format string and the argument list in the lambda below run in the same
    // order, 21 columns each, so a new column has to go into all three at the same place.
    out << "season,games,plays,wins,losses,pushes,percent,units,home_wins,home_losses,"
           "home_pushes,home_percent,home_units,visitor_wins,visitor_losses,visitor_pushes,"
           "visitor_percent,visitor_units,totals_right,totals_decided,skipped_games\n";
    auto print = [&](const std::string& title, const BacktestLine& l) {
        char text[512];
        std::snprintf(
            text, sizeof text,
            "%s,%d,%d,%d,%d,%d,%.2f,%.2f,%d,%d,%d,%.2f,%.2f,%d,%d,%d,%.2f,%.2f,%d,%d,%d\n",
            title.c_str(), l.games, l.all.plays(), l.all.wins, l.all.losses, l.all.pushes,
            l.all.percent(), l.all.units, l.onHome.wins, l.onHome.losses, l.onHome.pushes,
            l.onHome.percent(), l.onHome.units, l.onVisitor.wins, l.onVisitor.losses,
            l.onVisitor.pushes, l.onVisitor.percent(), l.onVisitor.units, l.totalsRight,
            l.totalsDecided, l.skippedGames);
        out << text;
    };
    for (const auto& [season, line] : report.seasons) {
        print(std::to_string(season), line);
    }
    // The sum is an ordinary last row with "overall" in the season column; a reader adding up the
    // rows must leave it out or count everything twice.
    print("overall", report.overall);
}

}  // namespace linesmith::tools
