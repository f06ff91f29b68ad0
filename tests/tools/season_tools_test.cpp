// The season subcommands on small fixtures: importing totals (and every rejection), the
// export, and the replay of seasons with the program's own pick and settlement.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "league/league_file.h"
#include "platform/posix_file.h"
#include "season_tools/backtest.h"
#include "season_tools/csv.h"
#include "season_tools/import_totals.h"
#include "season_tools/season_commands.h"

namespace fs = std::filesystem;
using namespace linesmith;
using namespace linesmith::tools;

namespace {

class SeasonFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("season-tools-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // A league file of 45 zeroed records with readable spread records.
        std::ofstream(dir_ / "FOOTBALL.DAT", std::ios::binary)
            << std::string(league::kLeagueRecordCount * league::kLeagueRecordLength, '\0');
        auto file = platform::openLeagueFile(dir_);
        for (int team = 1; team <= league::kTeamCount; ++team) {
            file.writeSpreadRecord(team, "0-0-0");
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }
    std::string leagueBytes() const {
        std::ifstream in(dir_ / "FOOTBALL.DAT", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    int run(const std::string& command, std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return runSeasonCommand(command, args, out_, err_).value_or(-1);
    }

    fs::path dir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(SeasonFolder, ImportSetsOnlyTheSixTotalsOfTheListedTeams) {
    std::string csv = write("totals.csv",
                            "team,Yards Rushing Offense,PYF,RYA,PYA,PTF,Points Scored Against\n"
                            "2,1200,2000,1100,1900,200,180\n"
                            "bears ,1,2,3,4,5,6\n");
    // The second row names team 2 again: rejected as a duplicate.
    EXPECT_EQ(run("import-totals", {dir_.string(), csv}), 1);
    EXPECT_NE(err_.str().find("line 3, column 1"), std::string::npos) << err_.str();

    std::string before = leagueBytes();
    csv = write("totals.csv",
                "team,Yards Rushing Offense,PYF,RYA,PYA,PTF,Points Scored Against\n"
                "2,1200,2000,1100,1900,200,180\n"
                "Chiefs,1000,2200,1300,2100,220,210\n");
    ASSERT_EQ(run("import-totals", {dir_.string(), csv}), 0) << err_.str();
    std::string after = leagueBytes();

    auto file = platform::openLeagueFile(dir_);
    EXPECT_EQ(file.readTeam(2).stats, (league::TeamStats{1200, 2000, 1100, 1900, 200, 180}));
    EXPECT_EQ(file.readTeam(28).stats, (league::TeamStats{1000, 2200, 1300, 2100, 220, 210}));
    // Only bytes 8-31 of records 2 and 28 may differ.
    for (std::size_t i = 0; i < before.size(); ++i) {
        std::size_t record = i / 32 + 1;
        bool totals = (record == 2 || record == 28) && i % 32 >= 8;
        if (!totals) {
            ASSERT_EQ(before[i], after[i]) << "byte " << i << " of record " << record;
        }
    }
}

TEST_F(SeasonFolder, ImportRejectsABadFileWholeAndNamesLineAndColumn) {
    struct Case {
        const char* row;
        const char* where;  // expected in the message
    };
    const Case cases[] = {
        {"29,1,2,3,4,5,6", "line 3, column 1"},       // unknown team number
        {"GRIZZLY,1,2,3,4,5,6", "line 3, column 1"},  // unknown team name
        {"3,1,,3,4,5,6", "line 3, column 3"},         // missing value
        {"3,1,2,x3,4,5,6", "line 3, column 4"},       // not a number
        {"3,1,2,3,-4,5,6", "line 3, column 5"},       // negative
        {"3,1,2,3,4,1e5,6", "line 3, column 6"},      // not a plain decimal
        {"3,1,2,3,4,5,"
         "1000000000000000000000000000000000000000",  // beyond the file's range
         "line 3, column 7"},
        {"3,1,2,3,4,5", "line 3"},  // a field short
    };
    std::string before = leagueBytes();
    for (const auto& c : cases) {
        std::string csv = write("bad.csv", std::string("team,RYF,PYF,RYA,PYA,PTF,PTA\n"
                                                       "1,10,20,30,40,50,60\n") +
                                               c.row + "\n");
        EXPECT_EQ(run("import-totals", {dir_.string(), csv}), 1) << c.row;
        EXPECT_NE(err_.str().find(c.where), std::string::npos) << c.row << ": " << err_.str();
        EXPECT_EQ(leagueBytes(), before) << c.row;
    }
    std::string noColumn = write("bad.csv", "team,RYF,PYF,RYA,PYA,PTF\n1,1,2,3,4,5\n");
    EXPECT_EQ(run("import-totals", {dir_.string(), noColumn}), 1);
    EXPECT_NE(err_.str().find("PTA"), std::string::npos) << err_.str();
    EXPECT_EQ(leagueBytes(), before);
}

const char* const kTeamGames =
    "season,playoff,week,date,team_no,team,opp_no,opponent,home,neutral,points_for,"
    "points_against,rush_yds,pass_yds,opp_rush_yds,opp_pass_yds\n"
    "1990,0,1,1990-09-09,1,49ERS,2,BEARS,1,0,21,14,100,200,90,180\n"
    "1990,0,1,1990-09-09,2,BEARS,1,49ERS,0,0,14,21,90,180,100,200\n"
    "1990,0,2,1990-09-16,1,49ERS,3,COLTS,0,0,10,3,50,150,60,120\n"
    "1990,0,3,1990-09-23,1,49ERS,4,BRONCOS,0,0,7,7,1,1,1,1\n"
    "1990,1,18,1991-01-05,1,49ERS,4,BRONCOS,0,0,30,0,1,1,1,1\n"
    "1991,0,1,1991-09-01,1,49ERS,2,BEARS,1,0,99,99,9,9,9,9\n";

TEST_F(SeasonFolder, ImportFromGameLogsSumsTheWeeksBefore) {
    std::string logs = write("teamgames.csv", kTeamGames);
    ASSERT_EQ(run("import-totals",
                  {dir_.string(), "--from-games", logs, "--season", "1990", "--before-week", "3"}),
              0)
        << err_.str();
    auto file = platform::openLeagueFile(dir_);
    EXPECT_EQ(file.readTeam(1).stats, (league::TeamStats{150, 350, 150, 300, 31, 17}));
    EXPECT_EQ(file.readTeam(2).stats, (league::TeamStats{90, 180, 100, 200, 14, 21}));
    EXPECT_EQ(file.readTeam(3).stats, league::TeamStats{});  // not in the logs before week 3

    EXPECT_EQ(run("import-totals",
                  {dir_.string(), "--from-games", logs, "--season", "1989", "--before-week", "3"}),
              1);
    EXPECT_NE(err_.str().find("no games of season 1989"), std::string::npos);
}

TEST_F(SeasonFolder, ExportGivesEveryTeamAndTheWeekAndSeasonFigures) {
    auto file = platform::openLeagueFile(dir_);
    file.writeTeamTotals(1, league::TeamStats{1718, 4177, 1258, 3015, 353, 239.5f});
    file.writeSpreadRecord(1, "10-3-1");
    league::WeekHeader header;
    header.week = 5;
    header.vigDigit = 1;
    header.weekProfit = -55;
    file.writeHeader(header);

    ASSERT_EQ(run("export", {dir_.string()}), 0) << err_.str();
    std::string csv = out_.str();
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "team_no,team,ats_wins,ats_losses,ats_ties,RYF,PYF,RYA,PYA,PTF,PTA");
    EXPECT_NE(csv.find("\n1,49ERS,10,3,1,1718,4177,1258,3015,353,239.5\n"), std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\n28,CHIEFS,0,0,0,0,0,0,0,0,0\n"), std::string::npos);
    EXPECT_NE(csv.find("\nstored_week,5\nvig,0.1\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\nweek_profit,-55\n"), std::string::npos);

    ASSERT_EQ(run("export", {dir_.string(), "--json"}), 0);
    std::string json = out_.str();
    EXPECT_NE(json.find("{\"team_no\": 1, \"team\": \"49ERS\", \"ats\": {\"wins\": 10, "
                        "\"losses\": 3, \"ties\": 1}, \"RYF\": 1718"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"stored_week\": 5"), std::string::npos);

    EXPECT_EQ(run("export", {(dir_ / "missing").string()}), 1);
    EXPECT_NE(err_.str().find("FOOTBALL.DAT"), std::string::npos) << err_.str();
}

// Week-1 games with all totals zero: the home team's points-per-yard projection is the
// home-field advantage alone and every other projection is 0, so the picks follow from the
// lines: a visitor play when the visitor gets more than the advantage.
const char* const kGames =
    "season,playoff,week,date,visitor,home,visitor_no,home_no,visitor_score,home_score,"
    "favorite,spread,over_under,neutral\n"
    // visitor play (+3.5) that covers: 21 - 3.5 < 20; total 41 over 40 against an under call
    "1990,0,1,1990-09-09,49ERS,BEARS,1,2,20,21,BEARS,3.5,40,0\n"
    // visitor play (+7) that fails: 30 - 7 > 10; total 40 under 45, as projected
    "1990,0,1,1990-09-09,COLTS,BRONCOS,3,4,10,30,BRONCOS,7,45,0\n"
    // visitor play (+4) that pushes: 21 - 4 = 17; no total line
    "1990,0,1,1990-09-09,EAGLES,FALCONS,5,6,17,21,FALCONS,4,,0\n"
    // the two methods disagree (3 > 2.5 but 0 < 2.5): no play; total 20 under 30
    "1990,0,1,1990-09-09,GIANTS,CARDS,7,8,10,10,CARDS,2.5,30,0\n"
    // neutral site, visitor favoured by 1: both methods 0 > -1, a home play (+1) that covers
    "1990,0,1,1990-09-09,BENGALS,JETS,9,10,14,14,BENGALS,1,28,1\n"
    // a play-off game, left out unless asked for
    "1990,1,18,1991-01-05,49ERS,BRONCOS,1,4,30,0,BRONCOS,3,40,0\n";

TEST_F(SeasonFolder, BacktestSettlesThePicksAgainstTheLines) {
    std::istringstream gamesText(kGames);
    auto games = readLoggedGames(readCsv(gamesText, "games.csv"));
    std::istringstream logsText(kTeamGames);
    auto logs = readTeamGames(readCsv(logsText, "teamgames.csv"));
    BacktestOptions options;
    auto report = runBacktest(games, logs, options);
    ASSERT_EQ(report.seasons.size(), 1u);
    const BacktestLine& line = report.seasons.at(1990);
    EXPECT_EQ(line.games, 5);
    EXPECT_EQ(line.all.wins, 2);
    EXPECT_EQ(line.all.losses, 1);
    EXPECT_EQ(line.all.pushes, 1);
    EXPECT_NEAR(line.all.units, 1 - 1.1 + 1, 1e-6);
    EXPECT_NEAR(line.all.percent(), 200.0 / 3, 1e-9);
    EXPECT_EQ(line.onHome.wins, 1);
    EXPECT_EQ(line.onVisitor.plays(), 3);
    EXPECT_EQ(line.totalsRight, 2);  // the fifth finished on its line: a push
    EXPECT_EQ(line.totalsDecided, 3);
    EXPECT_NEAR(breakEvenPercent(0.1f), 52.38, 0.005);

    options.playoffs = true;
    EXPECT_EQ(runBacktest(games, logs, options).overall.games, 6);

    // The previous season is not in the logs: nothing can be handicapped, and it says so.
    options.priorSeason = true;
    auto withPrior = runBacktest(games, logs, options);
    EXPECT_EQ(withPrior.overall.games, 0);
    EXPECT_EQ(withPrior.overall.skippedGames, 6);
}

TEST(SeasonToDate, CountsGamesAndTotalsOfTheWeeksBefore) {
    std::istringstream logsText(kTeamGames);
    auto logs = readTeamGames(readCsv(logsText, "teamgames.csv"));
    auto beforeWeek3 = seasonToDate(logs, 1990, 3, true);
    EXPECT_EQ(beforeWeek3.games[1], 2);
    EXPECT_EQ(beforeWeek3.totals[1].PTF, 31);
    auto playoffs = seasonToDate(logs, 1990, 19, true);
    EXPECT_EQ(playoffs.games[1], 4);
    EXPECT_EQ(seasonToDate(logs, 1990, 19, false).games[1], 3);
}

TEST_F(SeasonFolder, BacktestCommandReportsTableCsvAndBadRows) {
    std::string games = write("games.csv", kGames);
    std::string logs = write("teamgames.csv", kTeamGames);
    ASSERT_EQ(run("backtest", {games, logs}), 0) << err_.str();
    EXPECT_NE(out_.str().find("break-even 52.38%"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("1990"), std::string::npos);
    ASSERT_EQ(run("backtest", {games, logs, "--csv"}), 0);
    EXPECT_NE(out_.str().find("\n1990,5,4,2,1,1,66.67,0.90,"), std::string::npos) << out_.str();

    std::string bad = write(
        "bad.csv", std::string(kGames) + "1990,0,2,1990-09-16,49ERS,BEARS,1,2,7,x,BEARS,3,40,0\n");
    EXPECT_EQ(run("backtest", {bad, logs}), 1);
    EXPECT_NE(err_.str().find("line 8, column 10"), std::string::npos) << err_.str();
    EXPECT_EQ(run("backtest", {games}), 2);
    EXPECT_EQ(run("backtest", {"--help"}), 0);
    EXPECT_NE(out_.str().find("usage: linesmith-data backtest"), std::string::npos);
}

}  // namespace
