/*
 * Checks that a fresh season is built correctly from the CSV data, that it can be listed as text,
 * and that bad input is refused with a message saying where the fault is. The fixture tests call
 * makeFreshSeason on a temporary folder, then read the three files back through their own classes
 * or through dumpSeason, sometimes after damaging a file. The CSV tests feed altered text straight
 * to the two readers and expect InputError. The last test runs the built program through the shell
 * for its exit statuses and messages. Files opened for changes are closed by leaving a block
 * before the season is read again.
 */
#include "tools/season_tools/season_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "league/league_file.h"
#include "league/mbf.h"
#include "league/schedule_file.h"
#include "platform/posix_file.h"

namespace linesmith::tools {
namespace {

const std::filesystem::path kDataDir = std::filesystem::path(LINESMITH_SOURCE_DIR) / "data";
const std::filesystem::path kTool =
    std::filesystem::path(LINESMITH_BINARY_DIR) / "tools" / "linesmith-data";

// SetUp clears the folder but does not create it, because makeFreshSeason is expected to make the
// season folder and its parent. A test that needs the folder earlier creates it itself.
class SeasonData : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("linesmith-season-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Lists the season in this process and returns the text. InputError passes through to the
    // caller, which the tests of damaged files depend on.
    std::string dump() const {
        std::ostringstream out;
        dumpSeason(dir_ / "season", out);
        return out.str();
    }

    std::filesystem::path dir_;
};

// Counts the places where the text occurs. The search goes on one character after each hit, so
// overlapping ones count too: "aa" is found twice in "aaa".
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST_F(SeasonData, NewWritesThreeFilesOfTheirSizesAndRefusesToOverwrite) {
    const auto season = dir_ / "season";  // created with its parent
    makeFreshSeason(season, kDataDir, false);
    // The sizes are fixed by the file formats. SCHEDULE.91 is 245 records of 8 bytes, and
    // 1990FOOT.DAT is 24 bytes for each of 28 teams.
    EXPECT_EQ(std::filesystem::file_size(season / "FOOTBALL.DAT"), 1440u);
    EXPECT_EQ(std::filesystem::file_size(season / "SCHEDULE.91"), 1960u);
    EXPECT_EQ(std::filesystem::file_size(season / "1990FOOT.DAT"), 672u);

    {
        league::LeagueFile file = platform::openLeagueFile(season);
        // A mark that a fresh season does not have. It shows afterwards whether the file was left
        // alone or written anew.
        file.writeSpreadRecord(1, "5-5-0");
    }
    EXPECT_THROW(makeFreshSeason(season, kDataDir, false), InputError);
    // The refused call must not have touched the file, so the mark is still there. The field is
    // eight characters wide, hence the three spaces after "5-5-0".
    EXPECT_EQ(platform::openLeagueFile(season).readTeam(1).spreadRecord, "5-5-0   ");
    makeFreshSeason(season, kDataDir, true);
    EXPECT_EQ(platform::openLeagueFile(season).readTeam(1).spreadRecord, "0-0-0   ");
}

TEST_F(SeasonData, FreshLeagueIsACleanStart) {
    makeFreshSeason(dir_ / "season", kDataDir, false);
    league::LeagueFile file = platform::openLeagueFile(dir_ / "season");
    for (int team = 1; team <= 28; ++team) {
        const league::TeamRecord record = file.readTeam(team);
        EXPECT_EQ(record.spreadRecord, "0-0-0   ") << team;
        EXPECT_EQ(record.stats, league::TeamStats{}) << team;
    }
    EXPECT_EQ(file.readDate(), "        ");
    // The text field is read by its place in a record and not by a record number, so the week
    // header record has to be read first.
    file.readRecord(league::kWeekHeaderRecord);
    EXPECT_EQ(file.readTextField(league::kTextField), "00000000");
    EXPECT_EQ(file.readHeader().week, 0);
    for (int slot = 1; slot <= 14; ++slot) {
        const league::GameRecord game = file.readGame(slot);
        // An unused slot already carries the mark 'Y' and home team 0. The listing of a fresh
        // season therefore shows fourteen reviewed slots although no game has been stored.
        EXPECT_EQ(game.gameCode, 1) << slot;
        EXPECT_EQ(game.reviewMark, 'Y') << slot;
        EXPECT_EQ(game.home, 0) << slot;
    }
    const league::SeasonTotals totals = file.readSeasonTotals();
    EXPECT_EQ(totals.seasonBets + totals.seasonPicks + totals.seasonCorrectPicks, 0);
}

TEST_F(SeasonData, ScheduleFollowsTheCsvAndCountsEarlierGames) {
    makeFreshSeason(dir_ / "season", kDataDir, false);
    std::ifstream csv(kDataDir / "schedule1991.csv", std::ios::binary);
    const auto rows = readScheduleCsv(csv, "schedule1991.csv");
    // 28 teams with 16 games each make 28 x 16 / 2 = 224 games. The loop below indexes the rows
    // without a bounds check, so a wrong count stops the test here.
    ASSERT_EQ(rows.size(), 224u);
    league::ScheduleFile file = platform::openScheduleFile(dir_ / "season");
    std::map<int, int> played;
    std::size_t i = 0;
    for (int week = 1; week <= 17; ++week) {
        // The row index runs on across the weeks and is not set back, so the CSV has to be in the
        // order of the schedule file: week by week, then game by game.
        for (int g = 1; g <= league::gamesInWeek(week); ++g, ++i) {
            const league::ScheduleGame game = file.scheduleGame(week, g);
            ASSERT_EQ(game.visitor, rows[i].visitor) << week << "/" << g;
            ASSERT_EQ(game.home, rows[i].home) << week << "/" << g;
            // A team not yet in the map counts as 0. The increment comes after the comparison, so
            // the stored number must be the games before this one: 0 in a team's first game, 1 in
            // its second.
            EXPECT_EQ(game.visitorGamesBefore, played[game.visitor]++) << week << "/" << g;
            EXPECT_EQ(game.homeGamesBefore, played[game.home]++) << week << "/" << g;
        }
    }
    // Dates are numbers in the order year, month, day. There are 21 of them, four more than the
    // weeks with games in the schedule, and the last comes two weeks after the one before it.
    const std::int32_t dates[] = {910901, 910908, 910915, 910922, 910929, 911006, 911013,
                                  911020, 911027, 911103, 911110, 911117, 911124, 911201,
                                  911208, 911215, 911222, 911229, 920105, 920112, 920126};
    for (int week = 1; week <= 21; ++week) {
        EXPECT_EQ(file.weekDate(week), dates[week - 1]) << week;
    }
    league::PriorSeasonFile prior = platform::openPriorSeasonFile(dir_ / "season");
    // The order is rushing and passing yards for, the same two against, then points for and
    // against.
    EXPECT_EQ(prior.readTeam(1), (league::TeamStats{1718, 4177, 1258, 3015, 353, 239}));
}

TEST_F(SeasonData, DumpOfAFreshSeason) {
    makeFreshSeason(dir_ / "season", kDataDir, false);
    const std::string text = dump();
    EXPECT_EQ(count(text, "\"0-0-0   \""), 28u);
    EXPECT_NE(text.find("stored week 0,"), std::string::npos);
    EXPECT_NE(text.find("counters \"00000000\""), std::string::npos);
    EXPECT_NE(text.find("Last confirmed Sunday: none"), std::string::npos);
    EXPECT_EQ(count(text, "Y reviewed"), 14u);
    EXPECT_NE(text.find("Games in all: 224"), std::string::npos);
    EXPECT_NE(text.find("Games per week (weeks 1 to 17): 14 14 14 14 12 12 11 12 12 12 14 14 "
                        "14 13 14 14 14\n"),
              std::string::npos);
    // 17 weeks less 16 games leaves one week off for each of the 28 teams.
    EXPECT_EQ(count(text, "16 games, 1 bye: week "), 28u);
    EXPECT_EQ(count(text, " m  "), 17u);  // one Monday game a week
    for (const char* week :
         {"Week  1  Sunday 09/01/91", "Week 17  Sunday 12/22/91", "Week 18  Sunday 12/29/91",
          "Week 19  Sunday 01/05/92", "Week 20  Sunday 01/12/92", "Week 21  Sunday 01/26/92"}) {
        EXPECT_NE(text.find(week), std::string::npos) << week;
    }
    EXPECT_NE(
        text.find("  1  49ERS           1718      4177      1258      3015       353       239"),
        std::string::npos);
}

TEST_F(SeasonData, DumpShowsStoredGamesDecoded) {
    makeFreshSeason(dir_ / "season", kDataDir, false);
    {
        league::LeagueFile file = platform::openLeagueFile(dir_ / "season");
        // The first two numbers are home, then visitor: team 2 is BEARS and 22 is VIKINGS, while
        // the listing puts the visitor first. The 3.5 kept with code 8 is the visitor's spread, so
        // it has to come out as -3.5 for the home team.
        file.writeGame(1, {2, 22, 3.5f, 3, 100, 8, 'N'});
        file.writeDate("09/01/91");
    }
    const std::string text = dump();
    // Code 8 keeps the visitor's spread: the listing shows the home team's, as the ledger does.
    EXPECT_NE(text.find(" slot  visitor    home    home spread   HFA"), std::string::npos);
    EXPECT_NE(text.find("    1  VIKINGS    BEARS          -3.5     3       100     8  home     "
                        "visitor  N not reviewed"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Last confirmed Sunday: \"09/01/91\""), std::string::npos);
}

TEST_F(SeasonData, DumpRefusesMissingAndMalformedFiles) {
    makeFreshSeason(dir_ / "season", kDataDir, false);
    // The full file has 1440 bytes, so the end of it is now missing. The listing must refuse it as
    // a whole instead of showing the part that is left.
    std::filesystem::resize_file(dir_ / "season" / "FOOTBALL.DAT", 1000);
    EXPECT_THROW(dump(), InputError);

    // The damaged files are still in the folder, so the call must be allowed to overwrite them.
    makeFreshSeason(dir_ / "season", kDataDir, true);
    {
        // Game 3 of week 2 names team 0.
        std::fstream f(dir_ / "season" / "SCHEDULE.91",
                       std::ios::in | std::ios::out | std::ios::binary);
        // Records are numbered from 1 and are 8 bytes long, so record n starts at byte (n - 1) x
        // 8.
        f.seekp((league::scheduleRecordOfGame(2, 3) - 1) * 8);
        // The length is given because the bytes are zeros, at which a plain string would end. They
        // set a team number to 0, outside the range 1 to 28.
        f.write("\0\0", 2);
    }
    try {
        dump();
        FAIL() << "a schedule naming team 0 was listed";
    } catch (const InputError& error) {
        EXPECT_NE(std::string(error.what()).find("game 3 of week 2"), std::string::npos)
            << error.what();
    }

    // The schedule still names team 0 at this point. The message must be about the missing file
    // all the same, so absent files are reported before the contents of the others are judged.
    std::filesystem::remove(dir_ / "season" / "1990FOOT.DAT");
    try {
        dump();
        FAIL() << "a missing file was not reported";
    } catch (const InputError& error) {
        EXPECT_NE(std::string(error.what()).find("\"1990FOOT.DAT\""), std::string::npos)
            << error.what();
    }
}

TEST(SeasonCsv, MalformedScheduleRowsAreRefusedWithTheirLine) {
    std::ifstream in(kDataDir / "schedule1991.csv", std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), {}};
    const std::string firstRow = "1,1991-09-01,VIKINGS,BEARS,22,2,0";
    ASSERT_NE(good.find(firstRow), std::string::npos);
    struct Case {
        std::string replacement;  // for the first game row
        std::string expected;     // part of the message
    };
    const Case cases[] = {
        {"1,1991-09-01,VIKINGS,BEARS,22,2", "line 2: 6 fields where the header has 7"},
        {"1,1991-09-31,VIKINGS,BEARS,22,2,0", "line 2, column 2 (date)"},
        {"1,0000-09-01,VIKINGS,BEARS,22,2,0", "line 2, column 2 (date)"},  // no year 0
        {"1,-991-09-01,VIKINGS,BEARS,22,2,0", "line 2, column 2 (date)"},
        {"0,1991-09-01,VIKINGS,BEARS,22,2,0", "line 2, column 1 (week)"},
        {"1,1991-09-01,VIKINGS,BEARS,22,29,0", "line 2, column 5 (visitor_no): team numbers"},
        {"1,1991-09-01,BEARS,BEARS,2,2,0", "line 2, column 5 (visitor_no): team numbers"},
        {"1,1991-09-01,VIKINGS,COLTS,22,2,0", "line 2, column 3 (visitor): team names"},
        {"1,1991-09-01,VIKINGS,BEARS,22,2,2", "line 2, column 7 (monday)"},
        {"1,1991-09-01,VIKINGS,BEARS,22,2,1", "line 3: the Monday game must be the last"},
        {"1,1991-09-01,VIKINGS,COLTS,22,3,0", "a team plays twice in week 1"},
        {"", "week 1 has 13 games, expected 14"},
    };
    for (const auto& c : cases) {
        std::string text = good;
        // For the empty case two more bytes go, the row's line end, so that no blank line is left
        // and the fault found is the count of 13 games.
        text.replace(text.find(firstRow), firstRow.size() + (c.replacement.empty() ? 2 : 0),
                     c.replacement);
        std::istringstream csv(text);
        try {
            readScheduleCsv(csv, "schedule1991.csv");
            // Records the failure and carries on, so one accepted row does not hide the result of
            // the cases after it.
            ADD_FAILURE() << "accepted: " << c.replacement;
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << c.replacement << " -> " << error.what();
        }
    }
    std::istringstream noHeader("week,date\n");
    EXPECT_THROW(readScheduleCsv(noHeader, "x"), InputError);
}

TEST(SeasonCsv, MalformedStatsAreRefused) {
    const std::string header =
        "team_no,team,rush_yds_for,pass_yds_for,rush_yds_against,pass_yds_against,points_for,"
        "points_against\n";
    std::string all = header;
    for (int team = 1; team <= 28; ++team) {
        all += std::to_string(team) + "," + std::string(league::fixedTeamName(team)) +
               ",1,2,3,4,5,6\n";
    }
    std::istringstream good(all);
    // The result is indexed by team number, so 28 is the last team and not one past the end.
    EXPECT_EQ(readStatsCsv(good, "s")[28], (league::TeamStats{1, 2, 3, 4, 5, 6}));
    // Beside too few fields there are a name that does not fit its number, a word, a negative
    // figure, 1e39, which is more than a single-precision number can hold (about 3.4e38), a table
    // with one team of 28, and a full table with team 1 repeated.
    for (const std::string& bad :
         {header + "1,49ERS,1,2,3,4,5\n", header + "1,BEARS,1,2,3,4,5,6\n",
          header + "1,49ERS,1,2,x,4,5,6\n", header + "1,49ERS,1,2,-3,4,5,6\n",
          header + "1,49ERS,1,2,3,4,5,1e39\n", header + "1,49ERS,1,2,3,4,5,6\n" /* 27 missing */,
          all + "1,49ERS,1,2,3,4,5,6\n" /* twice */}) {
        std::istringstream csv(bad);
        EXPECT_THROW(readStatsCsv(csv, "s"), InputError) << bad.substr(header.size());
    }
}

// The command itself: exit codes and messages.
int runTool(const std::string& args, const std::filesystem::path& output) {
    const std::string command =
        "'" + kTool.string() + "' " + args + " >'" + output.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so the code has to be taken out of it
    // before it can be compared with 0, 1 or 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SeasonData, CommandLine) {
    if (!std::filesystem::exists(kTool)) {
        GTEST_SKIP() << "linesmith-data is not built at " << kTool;
    }
    // The shell opens the output file before the tool starts, so its folder must exist by then.
    std::filesystem::create_directories(dir_);
    const auto out = dir_ / "out.txt";
    // Reads the file anew at each call. Every runTool replaces the contents, so the text is that
    // of the latest run.
    auto output = [&] {
        std::ifstream in(out);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    EXPECT_EQ(runTool("--help", out), 0);
    EXPECT_NE(output().find("\n  new "), std::string::npos);
    EXPECT_EQ(runTool("", out), 2);
    EXPECT_EQ(runTool("frobnicate", out), 2);
    EXPECT_EQ(runTool("new", out), 2);

    const std::string season = "'" + (dir_ / "season").string() + "'";
    // Nothing has been created yet, so the command line is right and the season is missing: status
    // 1, where the incomplete command lines above give 2.
    EXPECT_EQ(runTool("dump " + season, out), 1);
    EXPECT_NE(output().find("\"FOOTBALL.DAT\" is not found"), std::string::npos) << output();
    EXPECT_EQ(runTool("new " + season, out), 0);
    EXPECT_NE(output().find("FOOTBALL.DAT (1440 bytes)"), std::string::npos) << output();
    // The second "new" must fail because of the files the first one made, and the same call with
    // --force must then succeed.
    EXPECT_EQ(runTool("new " + season, out), 1);
    EXPECT_NE(output().find("already exists"), std::string::npos) << output();
    EXPECT_EQ(runTool("new " + season + " --force", out), 0);
    EXPECT_EQ(runTool("dump " + season, out), 0);
    EXPECT_NE(output().find("Games in all: 224"), std::string::npos);
    // 100 bytes is far short of the 1960 a schedule has, and the refusal must reach the user as a
    // message and status 1.
    std::filesystem::resize_file(dir_ / "season" / "SCHEDULE.91", 100);
    EXPECT_EQ(runTool("dump " + season, out), 1);
    EXPECT_NE(output().find("malformed"), std::string::npos) << output();
}

}  // namespace
}  // namespace linesmith::tools
