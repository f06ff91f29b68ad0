// The season subcommands on small fixtures: importing totals (and every rejection), the
// export, and the replay of seasons with the program's own pick and settlement.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "../plain_user_rights.h"
#include "league/league_file.h"
#include "league/ledger.h"
#include "platform/ledger_file.h"
#include "platform/posix_file.h"
#include "season_tools/backtest.h"
#include "season_tools/csv.h"
#include "season_tools/import_totals.h"
#include "season_tools/season_commands.h"

namespace fs = std::filesystem;
using namespace linesmith;
using namespace linesmith::tools;

namespace {

// Fixture of the folder tests: SetUp builds a small season on disk, write adds input files to it,
// run calls a subcommand in this process, and leagueBytes lets a test compare the league file
// before and after. The process id and test name in the folder's name keep parallel runs and
// different tests out of each other's files.
class SeasonFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("season-tools-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by a crashed run under the same process id would bring its old files into
        // this test, so it goes first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // A league file of 45 zeroed records with readable spread records.
        std::ofstream(dir_ / "FOOTBALL.DAT", std::ios::binary)
            << std::string(league::kLeagueRecordCount * league::kLeagueRecordLength, '\0');
        // The stream above is a temporary that closes at the end of its statement, so all the zero
        // bytes are on disk before the league file is opened. The spread records then need text: a
        // record that does not parse as wins-losses-ties makes export warn and leave its fields
        // empty, as the test with "garbage" shows.
        auto file = platform::openLeagueFile(dir_);
        for (int team = 1; team <= league::kTeamCount; ++team) {
            file.writeSpreadRecord(team, "0-0-0");
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes the text in binary mode so that CR LF, the byte-order mark and NUL bytes reach the
    // reader unchanged. A second call with the same name replaces the file. The stream closes
    // before the path is returned, so a command can read the whole text at once.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }
    // Returns the whole league file as raw bytes, so that a comparison also catches changes in
    // records that no test reads back by name.
    std::string leagueBytes() const {
        std::ifstream in(dir_ / "FOOTBALL.DAT", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Both streams are emptied first, so an assertion sees the output of the latest command and
    // nothing from earlier ones. A test that needs older output must copy it before the next run.
    // An empty result from runSeasonCommand becomes -1, which cannot be mistaken for the exit
    // codes 0, 1 and 2 that the tests expect.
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

    // Taken after the refused import and before the accepted one, so the byte comparison below
    // measures the accepted import alone.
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
        // Records are 32 bytes long and numbered from 1. Byte 40 gives 40 / 32 + 1 = record 2 with
        // offset 40 % 32 = 8, the first byte of team 2's totals; byte 39 is offset 7 and must stay
        // as it was. For team 28 the bytes that may change are 872 to 895.
        std::size_t record = i / 32 + 1;
        bool totals = (record == 2 || record == 28) && i % 32 >= 8;
        if (!totals) {
            ASSERT_EQ(before[i], after[i]) << "byte " << i << " of record " << record;
        }
    }
}

// Totals imported while the stored week has games to review: its review will add their
// points again, so the import warns on standard error (and still imports); none once they
// are all reviewed.
TEST_F(SeasonFolder, ImportWarnsWhileTheStoredWeekHasGamesNotReviewed) {
    const std::string csv = write("totals.csv", "team,RYF,PYF,RYA,PYA,PTF,PTA\n2,1,2,3,4,5,6\n");
    // The first import runs with no games stored, and its empty error output shows that the
    // warning depends on the week's games and not on the import itself.
    ASSERT_EQ(run("import-totals", {dir_.string(), csv}), 0) << err_.str();
    EXPECT_EQ(err_.str(), "");
    {
        auto file = platform::openLeagueFile(dir_);
        league::WeekHeader header;
        header.week = 3;
        file.writeHeaderWithFreshCounters(header);
        // Game 1 carries the review mark 'W' and game 2 the not-reviewed mark. The warning must
        // therefore count 1 game, not 2, which also tests its singular wording.
        for (int k = 1; k <= 2; ++k) {
            league::GameRecord game;
            game.home = static_cast<std::int16_t>(k);
            game.visitor = static_cast<std::int16_t>(k + 10);
            game.gameCode = 1;
            game.reviewMark = k == 1 ? 'W' : league::kMarkNotReviewed;
            file.writeGame(k, game);
        }
    }
    ASSERT_EQ(run("import-totals", {dir_.string(), csv}), 0) << err_.str();
    EXPECT_EQ(err_.str(),
              "linesmith-data import-totals: warning: week 3 has 1 game not yet reviewed; "
              "reviewing them adds their points to these totals, so totals that already include "
              "week 3 count them twice. Review week 3 first, then import the totals through it.\n");
    EXPECT_EQ(platform::openLeagueFile(dir_).readTeam(2).stats,
              (league::TeamStats{1, 2, 3, 4, 5, 6}));
}

TEST_F(SeasonFolder, ImportRejectsABadFileWholeAndNamesLineAndColumn) {
    struct Case {
        const char* row;
        const char* where;  // expected in the message
    };
    const Case cases[] = {
        {"29,1,2,3,4,5,6", "line 3, column 1"},                // unknown team number
        {"GRIZZLY,1,2,3,4,5,6", "line 3, column 1"},           // unknown team name
        {"3,1,,3,4,5,6", "line 3, column 3"},                  // missing value
        {"3,1,2,x3,4,5,6", "line 3, column 4"},                // not a number
        {"3,1,2,3,-4,5,6", "line 3, column 5 (PYA): \"-4\""},  // negative
        {"3,1,2,3,4,1e5,6", "line 3, column 6"},               // not a plain decimal
        {"3,1,2,3,4,5,"
         "1000000000000000000000000000000000000000",  // beyond the file's range
         "line 3, column 7"},
        {"3,1,2,3,4,5", "line 3"},  // a field short
        // What the entry screen refuses: more than four digits, a point, a sign.
        {"3,99999999999,2,3,4,5,6",
         "line 3, column 2 (RYF): \"99999999999\" is not allowed; "
         "a total is a whole number 0 to 9999"},
        {"3,1,16777217,3,4,5,6", "line 3, column 3 (PYF)"},
        {"3,1,2,10000,4,5,6", "line 3, column 4 (RYA)"},
        {"3,1,2,3,4,12.5,6", "line 3, column 6 (PTF): \"12.5\" is not allowed"},
        {"3,1,2,3,4,+5,6", "line 3, column 6"},
        {"1,1,2,3,4,5,6", "team 1 is already given on line 2"},  // both lines named
    };
    // One snapshot serves all the cases, since no rejected import may change the file; a write by
    // an early case would show in the later ones too.
    std::string before = leagueBytes();
    for (const auto& c : cases) {
        std::string csv = write("bad.csv", std::string("team,RYF,PYF,RYA,PYA,PTF,PTA\n"
                                                       "1,10,20,30,40,50,60\n") +
                                               c.row + "\n");
        EXPECT_EQ(run("import-totals", {dir_.string(), csv}), 1) << c.row;
        EXPECT_NE(err_.str().find(c.where), std::string::npos) << c.row << ": " << err_.str();
        EXPECT_EQ(leagueBytes(), before) << c.row;
    }
    // A column left out has no field to point at, so the message has to give its name, PTA.
    std::string noColumn = write("bad.csv", "team,RYF,PYF,RYA,PYA,PTF\n1,1,2,3,4,5\n");
    EXPECT_EQ(run("import-totals", {dir_.string(), noColumn}), 1);
    EXPECT_NE(err_.str().find("PTA"), std::string::npos) << err_.str();
    EXPECT_EQ(leagueBytes(), before);
}

TEST_F(SeasonFolder, ImportTakesCsvAsSpreadsheetsSaveIt) {
    // A byte-order mark, CR LF, quoted fields, names in any case, padded rows, blank lines at
    // the end, extra columns, and export's figures table after the teams.
    std::string csv = write("sheet.csv",
                            "\xEF\xBB\xBFteam_no,Team,ats_wins,RYF,PYF,RYA,PYA,PTF,PTA,note\r\n"
                            "\"2\",\"bears\",3,1200,2000,1100,1900,200,180,\"a, b\"\r\n"
                            "28,ChIeFs,0,1,2,3,4,5,6,,,\r\n"
                            ",,,,,,,,,,\r\n"
                            "figure,value,,,,,,,,,\r\n"
                            "stored_week,5,,,,,,,,,\r\n"
                            "\r\n\r\n");
    ASSERT_EQ(run("import-totals", {dir_.string(), csv}), 0) << err_.str();
    auto file = platform::openLeagueFile(dir_);
    EXPECT_EQ(file.readTeam(2).stats, (league::TeamStats{1200, 2000, 1100, 1900, 200, 180}));
    EXPECT_EQ(file.readTeam(28).stats, (league::TeamStats{1, 2, 3, 4, 5, 6}));

    const std::string before = leagueBytes();
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"team,RYF,PYF,RYA,ryf,PTF,PTA\n1,1,2,3,4,5,6\n",
         "line 1: the column \"ryf\" is given twice (columns 2 and 5)"},
        {"team,RYF,PYF,RYA,PYA,PTF,PTA\n1,1,2,3,4,5,6\n\nteam,RYF\n2,1\n",
         "line 4: rows after a blank line"},
        {"team,RYF,PYF,RYA,PYA,PTF,PTA\n" + std::string(2 << 20, 'x') + ",1,2,3,4,5,6\n",
         "unknown team \"" + std::string(40, 'x') + "\"... (2097152 characters)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run("import-totals", {dir_.string(), write("bad.csv", c.text)}), 1);
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str().substr(0, 300);
        // Bounds the message for the two-megabyte name: one that echoed the field whole would pass
        // a plain search for its first 40 characters.
        EXPECT_LT(err_.str().size(), 300u);
        EXPECT_EQ(leagueBytes(), before);
    }
}

TEST_F(SeasonFolder, SeasonFilesThatAreNotRegularFilesAreNamedForWhatTheyAre) {
    const std::string csv = write("t.csv", "team,RYF,PYF,RYA,PYA,PTF,PTA\n1,1,2,3,4,5,6\n");
    const fs::path league = dir_ / "FOOTBALL.DAT";
    // The real league file stays in the folder under another name, so the link case points at a
    // file that could be read. It must still be refused, because it is a link and not because of
    // its target.
    fs::rename(league, dir_ / "real.dat");
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string message;
    };
    // Each case puts a different kind of entry where the league file belongs. An ordinary blocking
    // open of a FIFO for reading waits until a writer appears, so a command that opened the path
    // that way would hang here instead of failing.
    const Case cases[] = {
        {"link", [&] { fs::create_symlink("real.dat", league); }, "is a symbolic link"},
        {"folder", [&] { fs::create_directory(league); }, "is a folder, not a regular file"},
        {"fifo", [&] { ::mkfifo(league.c_str(), 0644); }, "is not a regular file"},
    };
    for (const auto& c : cases) {
        c.make();
        for (const auto& args :
             std::vector<std::vector<std::string>>{{"dump", dir_.string()},
                                                   {"export", dir_.string()},
                                                   {"import-totals", dir_.string(), csv}}) {
            // The first element is the command's name and the rest are its arguments, so the
            // reading commands and the importing one meet the same check and must give the same
            // wording.
            EXPECT_EQ(run(args[0], {args.begin() + 1, args.end()}), 1) << c.what;
            EXPECT_NE(err_.str().find("\"FOOTBALL.DAT\" in " + dir_.string() + " " + c.message),
                      std::string::npos)
                << c.what << " " << args[0] << ": " << err_.str();
        }
        // Removes the entry itself: for a link that is the link and not real.dat, and the folder
        // is empty, so a plain remove is enough. The path must be free before the next case
        // creates its own entry there.
        fs::remove(league);
    }
    // new on a link to a missing file, with --force too.
    fs::create_symlink("missing.dat", league);
    for (const auto& force : {std::vector<std::string>{}, std::vector<std::string>{"--force"}}) {
        std::vector<std::string> args{dir_.string(), "--data", LINESMITH_SOURCE_DIR "/data"};
        args.insert(args.end(), force.begin(), force.end());
        EXPECT_EQ(run("new", args), 1);
        EXPECT_NE(err_.str().find("is a symbolic link to a missing file"), std::string::npos)
            << err_.str();
    }
    // The refused runs must leave the link in place, neither replaced by a league file nor
    // deleted.
    EXPECT_TRUE(fs::is_symlink(league));
    // A folder given as a games file.
    fs::create_directory(dir_ / "games");
    EXPECT_EQ(run("backtest", {(dir_ / "games").string(), csv}), 1);
    EXPECT_NE(err_.str().find("games: is a folder, not a file"), std::string::npos) << err_.str();
}

TEST_F(SeasonFolder, ExportReadsAReadOnlySeasonAndWarnsOfAnUnreadableSpreadRecord) {
    // A user with root's rights is not held back by permission bits, so the read-only folder would
    // prove nothing under such an account.
    REQUIRE_PLAIN_USER_RIGHTS();
    platform::openLeagueFile(dir_).writeSpreadRecord(3, "garbage");
    // The file is made read-only before its folder. The folder keeps its execute bit because
    // without it the file inside could not be reached at all, and export would fail for a
    // different reason.
    fs::permissions(dir_ / "FOOTBALL.DAT", fs::perms::owner_read);
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    // The status is kept and checked after the permissions are restored. ASSERT_EQ leaves the test
    // on failure, and TearDown could not delete files from a folder without write permission.
    const int status = run("export", {dir_.string()});
    fs::permissions(dir_, fs::perms::owner_all);
    ASSERT_EQ(status, 0) << err_.str();
    // The three spread fields are empty, not zero, so an unreadable record cannot be taken for a
    // real 0-0-0; the six totals still come out. The JSON form uses null for the same purpose.
    EXPECT_NE(out_.str().find("\n3,COLTS,,,,0,0,0,0,0,0\n"), std::string::npos) << out_.str();
    EXPECT_NE(err_.str().find("warning: the spread record of team 3 (COLTS, record 3) cannot "
                              "be read"),
              std::string::npos)
        << err_.str();
    ASSERT_EQ(run("export", {dir_.string(), "--json"}), 0);
    EXPECT_NE(out_.str().find("\"team\": \"COLTS\", \"ats\": null,"), std::string::npos);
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
    // Weeks 1 and 2 are summed and week 3 is excluded: rushing 100 + 50 = 150, passing 200 + 150 =
    // 350, against 90 + 60 = 150 and 180 + 120 = 300, points 21 + 10 = 31 and 14 + 3 = 17. Team 3
    // met team 1 in week 2 but has no row of its own, so nothing is derived for it from its
    // opponent's row.
    EXPECT_EQ(file.readTeam(1).stats, (league::TeamStats{150, 350, 150, 300, 31, 17}));
    EXPECT_EQ(file.readTeam(2).stats, (league::TeamStats{90, 180, 100, 200, 14, 21}));
    EXPECT_EQ(file.readTeam(3).stats, league::TeamStats{});  // not in the logs before week 3

    // A season without games is an error; treating it as a sum of nothing would let a mistyped
    // year pass as zero totals.
    EXPECT_EQ(run("import-totals",
                  {dir_.string(), "--from-games", logs, "--season", "1989", "--before-week", "3"}),
              1);
    EXPECT_NE(err_.str().find("no games of season 1989"), std::string::npos);

    // Sums the entry screen could not take, and a game given twice, are refused whole.
    const std::string before = leagueBytes();
    // The limit applies to the sum: team 2 has 90 rushing yards from week 1, and 90 - 200 = -110
    // is outside 0 to 9999.
    const std::string negative =
        write("neg.csv", std::string(kTeamGames) +
                             "1990,0,2,1990-09-16,2,BEARS,3,COLTS,0,0,10,3,-200,150,60,120\n");
    EXPECT_EQ(run("import-totals", {dir_.string(), "--from-games", negative, "--season", "1990",
                                    "--before-week", "3"}),
              1);
    EXPECT_NE(err_.str().find("team 2 (BEARS) give RYF -110; a total is a whole number 0 to "
                              "9999"),
              std::string::npos)
        << err_.str();
    const std::string twice =
        write("twice.csv", std::string(kTeamGames) +
                               "1990,0,2,1990-09-16,1,49ERS,3,COLTS,0,0,10,3,50,150,60,120\n");
    EXPECT_EQ(run("import-totals",
                  {dir_.string(), "--from-games", twice, "--season", "1990", "--before-week", "3"}),
              1);
    EXPECT_NE(err_.str().find("line 8, column 5 (team_no): team 1 has a game of season 1990 "
                              "week 2 on line 4 already"),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(leagueBytes(), before);
}

TEST_F(SeasonFolder, ExportGivesEveryTeamAndTheWeekAndSeasonFigures) {
    auto file = platform::openLeagueFile(dir_);
    // The half point in PTA shows that export keeps fractions, although import-totals accepts
    // whole numbers alone. The totals are written straight to the file here, which avoids that
    // limit.
    file.writeTeamTotals(1, league::TeamStats{1718, 4177, 1258, 3015, 353, 239.5f});
    file.writeSpreadRecord(1, "10-3-1");
    league::WeekHeader header;
    header.week = 5;
    // The header holds the vig as a digit: 1 must come out as 0.1 in the figures. The negative
    // profit checks that the sign survives.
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
    // Plain decimals, never an exponent.
    file.writeTeamTotals(2, league::TeamStats{150, 1e10f, 0.1f, 3015.25f, 10, 0});
    ASSERT_EQ(run("export", {dir_.string()}), 0);
    EXPECT_NE(out_.str().find("\n2,BEARS,0,0,0,150,10000000000,0.1,3015.25,10,0\n"),
              std::string::npos)
        << out_.str();

    ASSERT_EQ(run("export", {dir_.string(), "--json"}), 0);
    std::string json = out_.str();
    EXPECT_NE(json.find("{\"team_no\": 1, \"team\": \"49ERS\", \"ats\": {\"wins\": 10, "
                        "\"losses\": 3, \"ties\": 1}, \"RYF\": 1718"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"stored_week\": 5"), std::string::npos);

    // The error must name the file that was looked for, even though the folder itself does not
    // exist.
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

// The ledger's games after the figures: each game once, as its last row, in both forms; an
// unreadable ledger is named with its line and left out.
TEST_F(SeasonFolder, ExportGivesTheLedgersGames) {
    ASSERT_EQ(run("export", {dir_.string()}), 0);
    // Kept as the baseline: a ledger may add text after the figures but must not alter them. With
    // no ledger the CSV has no games table at all, while the JSON still carries an empty list.
    const std::string withoutLedger = out_.str();
    EXPECT_EQ(withoutLedger.find("kind,week"), std::string::npos);
    ASSERT_EQ(run("export", {dir_.string(), "--json"}), 0);
    EXPECT_NE(out_.str().find("  \"games\": []\n}\n"), std::string::npos) << out_.str();

    platform::FolderLedgerStorage ledger(dir_);
    league::LedgerGame game;
    game.week = 3;
    game.game = 1;
    game.date = "09/15/91";
    game.visitor = 2;
    game.home = 5;
    // Home gives 3 points, so the final 14-24 leaves 24 - 3 = 21 against 14 and the home side
    // covers. The program's play on home therefore wins, while the bet on the visitor loses. The
    // bet of 50 at a vig of 10 percent costs 50 + 5 = 55, held in cents as -5500 and exported as
    // -55.00.
    game.homeSpread = -3;
    game.homeField = 3;
    game.pointsPerYard = league::LedgerProjection{17.5f, 24};
    game.play = league::LedgerSide::Home;
    game.betSide = league::LedgerSide::Visitor;
    game.bet = 50;
    game.vigPercent = 10;
    // Copied before the result is set, so game 2 stays a stored game without one; its row must end
    // in six empty result fields.
    league::LedgerGame second = game;
    second.game = 2;
    // The stored week goes in first and the result is recorded after it, so game 1 has two rows in
    // the ledger. Export must give it once, as the result row.
    league::recordStoredWeek(ledger, {game, second});
    game.result = league::LedgerResult{14,
                                       24,
                                       league::LedgerCover::Home,
                                       league::LedgerOutcome::Lost,
                                       league::LedgerOutcome::Won,
                                       -5500};
    league::recordResult(ledger, game);

    ASSERT_EQ(run("export", {dir_.string()}), 0);
    EXPECT_EQ(out_.str().substr(0, withoutLedger.size()), withoutLedger);
    // The second projection was left unset, so its two columns are empty here and null in the
    // JSON.
    EXPECT_EQ(out_.str().substr(withoutLedger.size()),
              "\n" + std::string(league::kLedgerHeader) + "\n" +
                  "result,3,1,09/15/91,2,BEARS,5,EAGLES,-3,3,17.5,24,,,home,visitor,50,10,14,24,"
                  "home,lost,won,-55.00\n"
                  "stored,3,2,09/15/91,2,BEARS,5,EAGLES,-3,3,17.5,24,,,home,visitor,50,10,,,,,,\n");

    ASSERT_EQ(run("export", {dir_.string(), "--json"}), 0);
    EXPECT_NE(
        out_.str().find(
            "    {\"kind\": \"result\", \"week\": 3, \"game\": 1, \"date\": \"09/15/91\", "
            "\"visitor_no\": 2, \"visitor\": \"BEARS\", \"home_no\": 5, \"home\": \"EAGLES\", "
            "\"home_spread\": -3, \"home_field\": 3, \"ppy_visitor\": 17.5, \"ppy_home\": 24, "
            "\"soa_visitor\": null, \"soa_home\": null, \"play\": \"home\", \"bet_side\": "
            "\"visitor\", \"bet\": 50, \"vig\": 10, \"visitor_score\": 14, \"home_score\": 24, "
            "\"ats\": \"home\", \"bet_result\": \"lost\", \"play_result\": \"won\", "
            "\"money\": -55.00},\n"),
        std::string::npos)
        << out_.str();

    std::ofstream(dir_ / "LEDGER.CSV", std::ios::app) << "stored,x\n";
    ASSERT_EQ(run("export", {dir_.string()}), 0);
    EXPECT_EQ(out_.str(), withoutLedger);
    EXPECT_NE(err_.str().find("LEDGER.CSV, line 5"), std::string::npos) << err_.str();
}

TEST_F(SeasonFolder, BacktestSettlesThePicksAgainstTheLines) {
    // The two tables are read from memory; the name given to readCsv is a label, and no file with
    // that name is opened.
    std::istringstream gamesText(kGames);
    auto games = readLoggedGames(readCsv(gamesText, "games.csv"));
    std::istringstream logsText(kTeamGames);
    auto logs = readTeamGames(readCsv(logsText, "teamgames.csv"));
    BacktestOptions options;
    auto report = runBacktest(games, logs, options);
    // The map is checked for its single season before at(1990), which would throw if the key were
    // absent.
    ASSERT_EQ(report.seasons.size(), 1u);
    const BacktestLine& line = report.seasons.at(1990);
    // Five games and not six, as the play-off game is left out by default. The fourth is counted
    // as a game although it gives no play.
    EXPECT_EQ(line.games, 5);
    EXPECT_EQ(line.all.wins, 2);
    EXPECT_EQ(line.all.losses, 1);
    EXPECT_EQ(line.all.pushes, 1);
    // A win earns 1 unit, a loss costs 1.1 because of the vig, and a push counts 0, which gives
    // 0.9. The percentage leaves pushes out: 2 wins of 3 decided plays, 66.67.
    EXPECT_NEAR(line.all.units, 1 - 1.1 + 1, 1e-6);
    EXPECT_NEAR(line.all.percent(), 200.0 / 3, 1e-9);
    EXPECT_EQ(line.onHome.wins, 1);
    // plays() includes the push: the visitor plays are one win, one loss and one push.
    EXPECT_EQ(line.onVisitor.plays(), 3);
    // The calls are all under. Game 1 finished on 41 over 40 and was wrong; game 2 on 40 under 45
    // and game 4 on 20 under 30 were right. Game 3 has no line, so 2 of 3 are decided correctly.
    EXPECT_EQ(line.totalsRight, 2);  // the fifth finished on its line: a push
    EXPECT_EQ(line.totalsDecided, 3);
    // A bettor risks 1.1 to win 1, so the break-even share is 1.1 / 2.1, or 52.38 percent.
    EXPECT_NEAR(league::breakEvenPercent(league::Vig::fromFraction(options.vig)), 52.38, 0.005);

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
    // The week limit is exclusive: before week 3 team 1 has weeks 1 and 2, with 21 + 10 = 31
    // points.
    auto beforeWeek3 = seasonToDate(logs, 1990, 3, true);
    EXPECT_EQ(beforeWeek3.games[1], 2);
    EXPECT_EQ(beforeWeek3.totals[1].PTF, 31);
    // Week 19 lies after the play-off game of week 18, so the flag decides whether it counts: 3
    // regular games, or 4 with it. The 1991 game is outside both sums.
    auto playoffs = seasonToDate(logs, 1990, 19, true);
    EXPECT_EQ(playoffs.games[1], 4);
    EXPECT_EQ(seasonToDate(logs, 1990, 19, false).games[1], 3);
}

// Each field's text, whether the line holds a quote or not.
TEST(Csv, FieldsArePlainTrimmedOrUnquoted) {
    struct Case {
        std::string line;
        std::vector<std::string> fields;
    };
    // Blanks around a plain field are dropped, and a doubled quote inside a quoted field gives one
    // quote. In the last line the blanks before the opening quote go, but the two after the
    // closing quote are kept, giving " kept " plus two blanks. A quote in the middle of a plain
    // field, as in x"y, is an ordinary character.
    const Case cases[] = {
        {"1, two ,,\tthree", {"1", "two", "", "three"}},
        {"\"a, b\",\"say \"\"hi\"\"\", c ,\"\"", {"a, b", "say \"hi\"", "c", ""}},
        {"  \" kept \"  ,x\"y", {" kept   ", "x\"y"}},
    };
    for (const Case& c : cases) {
        // The header gets as many columns as the case has fields, so the test looks at the text of
        // the fields and not at a difference in width.
        std::string header = "h1";
        for (std::size_t i = 2; i <= c.fields.size(); ++i) {
            header += ",h" + std::to_string(i);
        }
        std::istringstream in(header + "\n" + c.line + "\n");
        const CsvTable table = readCsv(in, "t.csv");
        ASSERT_EQ(table.rows.size(), 1u) << c.line;
        ASSERT_EQ(table.rows[0].fields.size(), c.fields.size()) << c.line;
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ(table.rows[0].fields[i], c.fields[i]) << c.line << " field " << i;
        }
    }
    // A quote still open at the end of the input is an error, not a field that runs to the end.
    std::istringstream open("h1\n\"never closed\n");
    EXPECT_THROW(readCsv(open, "t.csv"), InputError);
}

// The running sums the backtest reads are the sums of every week before, season by season.
TEST(SeasonToDate, RunningSumsOfTheShippedHistoryAreTheScansOfEveryWeek) {
    const auto logs =
        readTeamGames(readCsvFile(LINESMITH_SOURCE_DIR "/data/history/teamgames.csv"));
    for (bool playoffs : {false, true}) {
        // The running sums are built once for the whole history; each answer is compared with
        // seasonToDate, which scans the logs anew. The slower scan serves as the reference, so a
        // change to the sums must keep both in step.
        const SeasonsToDate sums(logs, playoffs);
        // The shipped history has no 1991. The backtest test below depends on that gap, where 1992
        // has no previous season to use.
        EXPECT_FALSE(sums.hasSeason(1991));
        for (int season : {1988, 1990, 1994}) {
            ASSERT_TRUE(sums.hasSeason(season));
            // The weeks include the edges: nothing lies before week 1, weeks 18 and 19 surround
            // the point where regular and play-off weeks share a number, and 1000 is far past the
            // season's end and must give the full sums.
            for (int week : {1, 2, 9, 18, 19, 22, 1000}) {
                const SeasonToDate scan = seasonToDate(logs, season, week, playoffs);
                const SeasonToDate& sum = sums.before(season, week);
                for (int team = 1; team <= league::kTeamCount; ++team) {
                    ASSERT_EQ(sum.games[team], scan.games[team])
                        << season << " week " << week << " team " << team;
                    ASSERT_EQ(sum.totals[team].RYF, scan.totals[team].RYF);
                    ASSERT_EQ(sum.totals[team].PYA, scan.totals[team].PYA);
                    ASSERT_EQ(sum.totals[team].PTF, scan.totals[team].PTF);
                }
            }
        }
    }
}

// The whole report on the shipped history, byte for byte.
TEST_F(SeasonFolder, TheShippedHistorysBacktestWithPlayoffsAndPriorSeasonsStandsAsItWas) {
    const std::string history = LINESMITH_SOURCE_DIR "/data/history/";
    ASSERT_EQ(run("backtest", {history + "games.csv", history + "teamgames.csv", "--playoffs",
                               "--prior", "--csv"}),
              0)
        << err_.str();
    // The heading line is cut off before the comparison. In a row the units follow from the
    // record: 1989 has 62 - 74 × 1.1 = -19.40, and its percentage is 62 / 136 = 45.59 without the
    // push. 1988 and 1992 have no previous season, so their 233 and 235 games are in the last
    // column, skipped, and make up the overall 468.
    EXPECT_EQ(
        out_.str().substr(out_.str().find('\n') + 1),
        "1988,0,0,0,0,0,0.00,0.00,0,0,0,0.00,0.00,0,0,0,0.00,0.00,0,0,233\n"
        "1989,233,137,62,74,1,45.59,-19.40,17,32,0,34.69,-18.20,45,42,1,51.72,-1.20,111,207,0\n"
        "1990,235,156,75,78,3,49.02,-10.80,29,24,1,54.72,2.60,46,54,2,46.00,-13.40,106,199,0\n"
        "1992,0,0,0,0,0,0.00,0.00,0,0,0,0.00,0.00,0,0,0,0.00,0.00,0,0,235\n"
        "1993,235,146,79,63,4,55.63,9.70,24,19,2,55.81,3.10,55,44,2,55.56,6.60,100,211,0\n"
        "1994,235,143,74,65,4,53.24,2.50,20,17,2,54.05,1.30,54,48,2,52.94,1.20,104,206,0\n"
        "overall,938,582,290,280,12,50.88,-18.00,90,92,5,49.45,-11.20,200,188,7,51.55,-6.80,"
        "421,823,468\n");
}

TEST_F(SeasonFolder, BacktestCommandReportsTableCsvAndBadRows) {
    std::string games = write("games.csv", kGames);
    std::string logs = write("teamgames.csv", kTeamGames);
    ASSERT_EQ(run("backtest", {games, logs}), 0) << err_.str();
    EXPECT_NE(out_.str().find("break-even 52.38%"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("1990"), std::string::npos);
    ASSERT_EQ(run("backtest", {games, logs, "--csv"}), 0);
    // The same figures as in the settlement test: 5 games, 4 plays, 2 wins, 1 loss, 1 push, then
    // the percentage and the units.
    EXPECT_NE(out_.str().find("\n1990,5,4,2,1,1,66.67,0.90,"), std::string::npos) << out_.str();

    std::string bad = write(
        "bad.csv", std::string(kGames) + "1990,0,2,1990-09-16,49ERS,BEARS,1,2,7,x,BEARS,3,40,0\n");
    EXPECT_EQ(run("backtest", {bad, logs}), 1);
    EXPECT_NE(err_.str().find("line 8, column 10"), std::string::npos) << err_.str();
    // A missing argument is a usage error with status 2, distinct from status 1 for bad input; a
    // request for help succeeds and writes to standard output.
    EXPECT_EQ(run("backtest", {games}), 2);
    EXPECT_EQ(run("backtest", {"--help"}), 0);
    EXPECT_NE(out_.str().find("usage: linesmith-data backtest"), std::string::npos);
}

TEST_F(SeasonFolder, TheShippedHistoryBacktestsAndSumsWithItsPlayoffWeeks) {
    // A season's regular week 18 and its play-off week 18 are different games.
    const std::string history = LINESMITH_SOURCE_DIR "/data/history/";
    // The duplicate check has to tell the two weeks 18 apart. With season, week and team alone, a
    // team that played in both would seem to have one game given twice, and the history would be
    // refused.
    ASSERT_EQ(run("backtest", {history + "games.csv", history + "teamgames.csv", "--playoffs"}), 0)
        << err_.str();
    EXPECT_NE(out_.str().find("\n1993       235   152 82-68-2"), std::string::npos) << out_.str();
    EXPECT_EQ(run("import-totals", {dir_.string(), "--from-games", history + "teamgames.csv",
                                    "--season", "1990", "--before-week", "5"}),
              0)
        << err_.str();
}

}  // namespace

// A new season starts with no ledger: the old season's LEDGER.CSV would report its games and
// money as the new season's. Without --force it is refused like the other files; with it, it
// is kept under a free name of its own, and the output says where.
TEST_F(SeasonFolder, NewStartsTheSeasonWithNoLedgerAndKeepsTheOldOneUnderAnotherName) {
    const std::string old = std::string(league::kLedgerHeader) + "\n" +
                            "stored,1,1,09/01/91,2,BEARS,5,EAGLES,-3,3,,,,,home,home,50,10,,,,,,\n";
    write("LEDGER.CSV", old);
    // Occupies the first name that the old ledger could be moved to, so the command must go on to
    // LEDGER-2.CSV and leave this file untouched.
    write("LEDGER-1.CSV", "someone's own file\n");
    // The fresh folder has a ledger but no league file, so the ledger by itself must cause the
    // refusal. The missing FOOTBALL.DAT afterwards shows that the check comes before any writing.
    const fs::path fresh = dir_ / "fresh";
    fs::create_directories(fresh);
    std::ofstream(fresh / "LEDGER.CSV") << old;
    EXPECT_EQ(run("new", {fresh.string(), "--data", LINESMITH_SOURCE_DIR "/data"}), 1);
    EXPECT_NE(err_.str().find("LEDGER.CSV\" already exists"), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(fresh / "FOOTBALL.DAT")) << "nothing written";

    // The fixture's own folder already has a league file, so this run replaces an existing season
    // and moves its ledger aside in one step.
    ASSERT_EQ(run("new", {dir_.string(), "--force", "--data", LINESMITH_SOURCE_DIR "/data"}), 0)
        << err_.str();
    EXPECT_FALSE(fs::exists(dir_ / "LEDGER.CSV"));
    // The old ledger must be kept byte for byte under its new name, since it is the record of the
    // earlier season's bets.
    std::ifstream kept(dir_ / "LEDGER-2.CSV", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), old);
    std::ifstream other(dir_ / "LEDGER-1.CSV", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "someone's own file\n");
    EXPECT_NE(
        out_.str().find("kept the old season's ledger as " + (dir_ / "LEDGER-2.CSV").string()),
        std::string::npos)
        << out_.str();
    // The new season's ledger view must find no games, which shows that the renamed file is not
    // read as the current ledger.
    ASSERT_EQ(run("ledger", {dir_.string()}), 0) << err_.str();
    EXPECT_NE(out_.str().find("No games in"), std::string::npos) << out_.str();
}

// A header of 100,000 columns is checked for repeats in one pass (it took 39 s of CPU); blank
// header cells are ignored like other unknown columns; a NUL in a field is shown escaped, not
// cutting the message short.
TEST_F(SeasonFolder, ImportHandlesAHugeHeaderBlankHeaderCellsAndANulInAField) {
    std::string header = "team,RYF,PYF,RYA,PYA,PTF,PTA";
    std::string row = "3,1,2,3,4,5,6";
    // Each added column needs a comma in the row as well, so the row stays as wide as the header:
    // 7 + 100,000 = 100,007 fields.
    for (int i = 0; i < 100000; ++i) {
        header += ",extra" + std::to_string(i);
        row += ",";
    }
    const std::string huge = write("huge.csv", header + "\n" + row + "\n");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run("import-totals", {dir_.string(), huge}), 0) << err_.str();
    // Comparing every column name with every other would take about five billion comparisons at
    // this width, which the limit is meant to catch. The steady clock is used because a change of
    // the system time cannot affect it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(platform::openLeagueFile(dir_).readTeam(3).stats.PTA, 6);

    // extra99999 is column 7 + 100,000 = 100,007 and the repeat, in different case, is the next
    // one. The row gets one more comma to match.
    const std::string repeated = write("repeated.csv", header + ",Extra99999\n" + row + ",\n");
    EXPECT_EQ(run("import-totals", {dir_.string(), repeated}), 1);
    EXPECT_NE(err_.str().find("\"Extra99999\" is given twice (columns 100007 and 100008)"),
              std::string::npos)
        << err_.str().substr(0, 300);

    // The three blank header cells must not be reported as repeats of each other. The values x and
    // y beneath them are ignored, although they would be refused in a column of totals.
    const std::string blanks = write("blanks.csv",
                                     "team,,RYF,PYF,RYA,PYA,,PTF,PTA,\n"
                                     "4,x,1,2,3,4,y,5,7,\n");
    EXPECT_EQ(run("import-totals", {dir_.string(), blanks}), 0) << err_.str();
    EXPECT_EQ(platform::openLeagueFile(dir_).readTeam(4).stats.PTA, 7);

    const std::string before = leagueBytes();
    // The NUL is added as a one-character std::string because a string literal converted to
    // std::string ends at its first NUL. The field is then the three bytes 2, NUL, 9, and the
    // message shows the middle one as \x00 followed by the 9.
    const std::string nul = write(
        "nul.csv", "team,RYF,PYF,RYA,PYA,PTF,PTA\n5,1,2" + std::string(1, '\0') + "9,3,4,5,6\n");
    EXPECT_EQ(run("import-totals", {dir_.string(), nul}), 1);
    EXPECT_NE(err_.str().find("line 2, column 3 (PYF): \"2\\x009\" is not allowed; a total is"),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(leagueBytes(), before);
}
