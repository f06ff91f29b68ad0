// linesmith-data ledger on a small season written through the ledger's own API and settled
// by the review's rules: the week table, the season's totals against break-even, one team's
// games, CSV and JSON, and that the report never writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "league/season_changes.h"
#include "platform/ledger_file.h"
#include "platform/season_folder.h"
#include "review/ledger_settlement.h"
#include "season_tools/ledger_report.h"
#include "season_tools/season_commands.h"
#include "season_tools/season_data.h"

namespace fs = std::filesystem;
using namespace linesmith;
using league::LedgerGame;
using league::LedgerSide;

namespace {

// Builds a row as it stands before the game is played: no score is set here, so a game counts as
// open until settleLedgerGame's row goes in through recordResult. The spread is the home team's,
// so -3.5 makes the home team the favorite by 3.5.
LedgerGame stored(int week, int game, int visitor, int home, float homeSpread, LedgerSide play,
                  LedgerSide bet, int amount) {
    LedgerGame row;
    row.week = week;
    row.game = game;
    // Week 2 and any later number get the second Sunday, so the date is right for weeks 1 and 2,
    // the ones the tests here pass.
    row.date = week == 1 ? "09/01/91" : "09/08/91";
    row.visitor = visitor;
    row.home = home;
    row.homeSpread = homeSpread;
    row.homeField = 3;
    row.play = play;
    row.betSide = bet;
    row.bet = amount;
    // At 10 per cent a lost bet costs the stake and a tenth more: 50 becomes -55.00. That also
    // sets the break-even, 110 / (100 + 110) = 52.38%. A test that needs another vig changes the
    // field after the call.
    row.vigPercent = 10;
    return row;
}

// Gives each test a ledger folder of its own, named after the process and the test, so that tests
// run side by side do not write into one another's LEDGER.CSV.
class LedgerReport : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ledger-report-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed can leave a folder of this name behind. Its ledger would add rows
        // to the totals, so the folder is emptied before use.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // One test takes the write permission from the folder, and without it the files inside
        // could not be deleted. The permission has to come back before remove_all.
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }

    // Week 1: game 1 (EAGLES 5 at LIONS 12, home -3.5, play visitor, bet 50 on the home team)
    // ends 24-20 for the visitor: bet lost (-55.00), play won. Game 2 (CHIEFS 28 at 49ERS 1,
    // home +3, play home, bet 100 on the visitor) ends 20-17: a push. Game 3 (BEARS at COLTS) is
    // dropped unreviewed. Week 2: game 1 (LIONS at BEARS, home -1, play and bet 1234 on the home
    // team) ends 10-14: won. Game 2 (EAGLES at CHIEFS) is still open.
    void writeSeason() {
        // A week's rows are stored before the results that refer to them. With the header line
        // this leaves ten lines in LEDGER.CSV: three stored, two results, one drop, two stored,
        // one result. The test of a bad row counts on that number.
        platform::FolderLedgerStorage storage(dir_);
        const auto w1g1 = stored(1, 1, 5, 12, -3.5f, LedgerSide::Visitor, LedgerSide::Home, 50);
        const auto w1g2 = stored(1, 2, 28, 1, 3, LedgerSide::Home, LedgerSide::Visitor, 100);
        const auto w1g3 = stored(1, 3, 2, 3, -7, LedgerSide::None, LedgerSide::None, 0);
        league::recordStoredWeek(storage, {w1g1, w1g2, w1g3});
        // The home score comes first, then the visitor's. The home team's 20 - 3.5 = 16.5 is less
        // than 24, so the bet on it loses and the play on the visitor wins.
        league::recordResult(storage, review::settleLedgerGame(w1g1, 20, 24).row);
        // The home team's 17 + 3 equals the visitor's 20: a push for the bet and the play alike,
        // with no money either way.
        league::recordResult(storage, review::settleLedgerGame(w1g2, 17, 20).row);
        league::markDropped(storage, 1, {3});  // the unreviewed game only
        const auto w2g1 = stored(2, 1, 12, 2, -1, LedgerSide::Home, LedgerSide::Home, 1234);
        const auto w2g2 = stored(2, 2, 5, 28, 2.5f, LedgerSide::None, LedgerSide::Visitor, 10);
        league::recordStoredWeek(storage, {w2g1, w2g2});
        // The home team's 14 - 1 = 13 still beats 10, so the bet brings in its full 1,234. The vig
        // is charged on lost bets and takes nothing from a won one.
        league::recordResult(storage, review::settleLedgerGame(w2g1, 14, 10).row);
    }

    // Runs the command inside the test process with the folder as its first argument. It returns
    // standard output when success is expected and standard error otherwise, so a caller that
    // needs the figures of a failed run must call runSeasonCommand itself.
    std::string run(std::vector<std::string> args, int expectedStatus = 0) {
        std::ostringstream out, err;
        args.insert(args.begin(), dir_.string());
        const auto status = tools::runSeasonCommand("ledger", args, out, err);
        EXPECT_EQ(status, expectedStatus) << err.str();
        return expectedStatus == 0 ? out.str() : err.str();
    }

    fs::path dir_;
};

TEST_F(LedgerReport, WeekByWeekAndTheSeasonAgainstBreakEven) {
    writeSeason();
    // The season's money is -55.00 + 0 + 1,234.00 = 1,179.00. Pushes stay out of the percentages:
    // one bet won of two decided is 50.00%, and two plays of two are 100.00%. The open game's bet
    // of 10 shows up in no money figure.
    EXPECT_EQ(run({}),
              "Week  Reviewed  Open  Dropped  Bets W-L-P        Money  Plays W-L-P\n"
              "   1         2     0        1       0-1-1      -$55.00        1-0-1\n"
              "   2         1     1        0       1-0-0   +$1,234.00        1-0-0\n"
              "Season       3     1        1       1-1-1   +$1,179.00        2-0-1\n"
              "\n"
              "Bets:  1-1-1, 50.00% of those decided (below the break-even 52.38%); money "
              "+$1,179.00\n"
              "Plays: 2-0-1, 100.00% of those decided\n");
}

TEST_F(LedgerReport, TheBreakEvenFollowsTheSeasonsVig) {
    // Won 1, lost 1 at no vig is even money; at 10 per cent it is below.
    for (const int vig : {0, 10}) {
        SCOPED_TRACE(vig);
        // The second pass stores the same week and games again with another vig, so it must begin
        // without the first pass's ledger.
        fs::remove(dir_ / "LEDGER.CSV");
        platform::FolderLedgerStorage storage(dir_);
        auto lost = stored(1, 1, 5, 12, -3.5f, LedgerSide::None, LedgerSide::Home, 50);
        auto won = stored(1, 2, 28, 1, 3, LedgerSide::None, LedgerSide::Home, 50);
        // The folder has no FOOTBALL.DAT, so the vig in the ledger's own rows is what the
        // break-even can come from. Both rows get the same one.
        lost.vigPercent = vig;
        won.vigPercent = vig;
        league::recordStoredWeek(storage, {lost, won});
        // 20 - 3.5 is less than 24, so this bet on the home team loses; the next, 24 + 3 against
        // 20, wins. One of two is 50.00%, which equals the break-even at no vig (50 / 100) and
        // falls short of 52.38% at 10 per cent.
        league::recordResult(storage, review::settleLedgerGame(lost, 20, 24).row);
        league::recordResult(storage, review::settleLedgerGame(won, 24, 20).row);
        const std::string text = run({});
        EXPECT_NE(
            text.find(vig == 0 ? "(at the break-even 50.00%)" : "(below the break-even 52.38%)"),
            std::string::npos)
            << text;
        // The closing brace in the searched text pins break_even as the last key of the season
        // object and rules out further decimals.
        EXPECT_NE(
            run({"--json"}).find(vig == 0 ? "\"break_even\": 50.00}" : "\"break_even\": 52.38}"),
            std::string::npos);
    }
}

TEST_F(LedgerReport, CsvAndJsonHoldTheSameTable) {
    writeSeason();
    // Money is a plain number here, without a dollar sign, plus sign or thousands comma, since a
    // comma in 1,234.00 would split the field in two. Week 1's bets have one loss and one push, so
    // their percentage is 0 of 1, 0.00, and not an empty field.
    EXPECT_EQ(run({"--csv"}),
              "week,reviewed,open,dropped,bets_won,bets_lost,bets_pushed,money,plays_won,"
              "plays_lost,plays_pushed,bet_percent,play_percent\n"
              "1,2,0,1,0,1,1,-55.00,1,0,1,0.00,100.00\n"
              "2,1,1,0,1,0,0,1234.00,1,0,0,100.00,100.00\n"
              "total,3,1,1,1,1,1,1179.00,2,0,1,50.00,100.00\n");
    // The counts and money are those of the CSV. The break-even stands in the season object and
    // not in the weeks, and the CSV has no column for it.
    EXPECT_EQ(run({"--json"}),
              "{\n  \"weeks\": [\n"
              "    {\"week\": 1, \"reviewed\": 2, \"open\": 0, \"dropped\": 1, \"bets\": {\"won\": "
              "0, \"lost\": 1, \"pushed\": 1, \"percent\": 0.00}, \"money\": -55.00, \"plays\": "
              "{\"won\": 1, \"lost\": 0, \"pushed\": 1, \"percent\": 100.00}},\n"
              "    {\"week\": 2, \"reviewed\": 1, \"open\": 1, \"dropped\": 0, \"bets\": {\"won\": "
              "1, \"lost\": 0, \"pushed\": 0, \"percent\": 100.00}, \"money\": 1234.00, "
              "\"plays\": {\"won\": 1, \"lost\": 0, \"pushed\": 0, \"percent\": 100.00}}\n"
              "  ],\n"
              "  \"season\": {\"reviewed\": 3, \"open\": 1, \"dropped\": 1, \"bets\": {\"won\": 1, "
              "\"lost\": 1, \"pushed\": 1, \"percent\": 50.00}, \"money\": 1179.00, \"plays\": "
              "{\"won\": 2, \"lost\": 0, \"pushed\": 1, \"percent\": 100.00}, \"break_even\": "
              "52.38}\n}\n");
}

TEST_F(LedgerReport, OneTeamsGamesWithScoresAndResultsAgainstTheSpread) {
    writeSeason();
    // The name is found in lower case too. Spread and score are turned to the asked team's side:
    // at BEARS the home spread of -1 becomes +1, and 10 + 1 = 11 against 14 fails. Which side was
    // bet does not enter into it.
    const std::string text = run({"--team", "lions"});
    EXPECT_EQ(text,
              "LIONS: 2 games in the ledger\n"
              "Week  Date      Opponent       Spread  Score  Against the spread\n"
              "   1  09/01/91  vs EAGLES        -3.5  20-24  failed\n"
              "   2  09/08/91  at BEARS           +1  10-14  failed\n"
              "Against the spread: 0-2-0 (covered-failed-push)\n");
    // A team can be given by number. As the visitor in week 1 CHIEFS get the home team's +3 as -3,
    // and 20 - 3 = 17 is a push. The open game keeps its row, with both score fields empty.
    EXPECT_EQ(run({"--team", "28", "--csv"}),
              "week,date,team,opponent,where,spread,team_score,opponent_score,ats\n"
              "1,09/01/91,CHIEFS,49ERS,away,-3,20,17,push\n"
              "2,09/08/91,CHIEFS,EAGLES,home,+2.5,,,not reviewed\n");
    // EAGLES are the visitor twice, so 3.5 and -2.5 are the home spreads with the sign turned. 24
    // + 3.5 beats 20 and is covered. The open game has null scores and is left out of the three
    // ats counts.
    EXPECT_EQ(run({"--team", "EAGLES", "--json"}),
              "{\n  \"team\": \"EAGLES\",\n  \"games\": [\n"
              "    {\"week\": 1, \"date\": \"09/01/91\", \"opponent\": \"LIONS\", \"where\": "
              "\"away\", \"spread\": 3.5, \"team_score\": 24, \"opponent_score\": 20, \"ats\": "
              "\"covered\"},\n"
              "    {\"week\": 2, \"date\": \"09/08/91\", \"opponent\": \"CHIEFS\", \"where\": "
              "\"away\", \"spread\": -2.5, \"team_score\": null, \"opponent_score\": null, "
              "\"ats\": \"not reviewed\"}\n"
              "  ],\n  \"ats\": {\"covered\": 1, \"failed\": 0, \"push\": 0}\n}\n");
}

TEST_F(LedgerReport, ReadsWithoutWritingEvenFromAReadOnlyFolder) {
    writeSeason();
    const fs::path file = dir_ / "LEDGER.CSV";
    // The row has too few fields and no line end, as when a write stops partway. The report must
    // pass over it, while the same kind of row with a line end is an error in the test of a bad
    // row.
    std::ofstream(file, std::ios::app) << "result,2,2,09/08/91,5";  // a torn last row
    // Time and size are taken after the torn row is added and before the report runs, so a repair
    // of the file by the report would show in them.
    const auto before = fs::last_write_time(file);
    const auto size = fs::file_size(file);
    fs::permissions(file, fs::perms::owner_read);
    // Reading and entering the folder stay allowed, but creating, renaming or deleting a file in
    // it does not. Root is not held back by permissions; there the size and time checks below are
    // what would show a write.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    // The totals are those of the undamaged season. The torn result was for week 2 game 2, and
    // that game is still the one counted as open.
    EXPECT_NE(run({}).find("Season       3     1        1"), std::string::npos);
    EXPECT_EQ(fs::file_size(file), size) << "the torn row is left for the program to cut off";
    EXPECT_EQ(fs::last_write_time(file), before);
}

TEST_F(LedgerReport, AFolderWithoutALedgerHasNoGamesYet) {
    const std::string text = run({});
    EXPECT_NE(text.find("No games in"), std::string::npos) << text;
    EXPECT_NE(text.find("Season       0     0        0       0-0-0        $0.00        0-0-0"),
              std::string::npos)
        << text;
    // With nothing decided there is no percentage to work out, so the text says so instead of
    // dividing by zero. The JSON below gives null in the same place.
    EXPECT_NE(text.find("Bets:  0-0-0, none decided; money $0.00"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(dir_ / "LEDGER.CSV"));
    // No row supplies a vig here, and the break-even is still given as 52.38, the figure for 10
    // per cent.
    EXPECT_EQ(run({"--json"}),
              "{\n  \"weeks\": [],\n  \"season\": {\"reviewed\": 0, \"open\": 0, \"dropped\": 0, "
              "\"bets\": {\"won\": 0, \"lost\": 0, \"pushed\": 0, \"percent\": null}, \"money\": "
              "0.00, \"plays\": {\"won\": 0, \"lost\": 0, \"pushed\": 0, \"percent\": null}, "
              "\"break_even\": 52.38}\n}\n");
}

TEST_F(LedgerReport, ABadRowOrCommandLineIsReported) {
    writeSeason();
    // The line end makes this a finished row, so its three fields are a fault to report and not a
    // torn write to pass over.
    std::ofstream(dir_ / "LEDGER.CSV", std::ios::app) << "result,2,2\n";
    EXPECT_EQ(run({}, 1),
              "linesmith-data ledger: LEDGER.CSV, line 11: 3 fields where 25 are "
              "expected\n");
    // The bad row is still in the ledger, yet these runs end with status 2 and their own message:
    // a fault in the command line is told before one in the file.
    EXPECT_NE(run({"--team", "NOBODY"}, 2).find("no team \"NOBODY\""), std::string::npos);
    EXPECT_NE(run({"--csv", "--json"}, 2).find("do not go together"), std::string::npos);
    EXPECT_NE(run({"--team"}, 2).find("--team needs a team"), std::string::npos);
}

}  // namespace

// Fourteen won bets of $99,999 in a week and a week of lost ones: amounts of a million and
// more keep their space from the bets before them, under their header.
TEST_F(LedgerReport, MoneyOfAMillionOrMoreKeepsItsColumn) {
    platform::FolderLedgerStorage storage(dir_);
    for (int week = 1; week <= 2; ++week) {
        std::vector<LedgerGame> games;
        for (int g = 1; g <= 14; ++g) {
            // Visitors are teams 1 to 14 and home teams 15 to 28, so no team plays twice in a
            // week.
            games.push_back(
                stored(week, g, g, g + 14, -3, LedgerSide::Home, LedgerSide::Home, 99999));
        }
        league::recordStoredWeek(storage, games);
        for (const auto& game : games) {
            // Week 1 ends 10-20 and loses the home bets; week 2 ends 30-20 and wins them, as 30 -
            // 3 = 27 beats 20.
            league::recordResult(storage,
                                 review::settleLedgerGame(game, week == 1 ? 10 : 30, 20).row);
        }
    }
    const std::string text = run({});
    std::istringstream lines(text);
    std::string header, first, second, season;
    std::getline(lines, header);
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, season);
    // 14 x 99,999 = 1,399,986, and with the vig of 10 per cent the lost week costs 1,539,984.60.
    // The won week brings 1,399,986.00, which leaves the season at -139,998.60.
    EXPECT_EQ(first, "   1        14     0        0      0-14-0 -$1,539,984.60       0-14-0")
        << text;
    EXPECT_EQ(second, "   2        14     0        0      14-0-0 +$1,399,986.00       14-0-0")
        << text;
    EXPECT_EQ(season, "Season      28     0        0     14-14-0   -$139,998.60      14-14-0")
        << text;
    // Both sides are the position just past the last character, so the heading and the widest
    // amount must end in the same column.
    EXPECT_EQ(header.find("Money") + 5, first.find(".60") + 3) << header << "\n" << first;
}

// A ledger from another folder or season beside this FOOTBALL.DAT: the report is what the
// ledger holds, and it says that it does not match, with exit status 1.
TEST_F(LedgerReport, ALedgerThatDoesNotMatchFootballDatIsSaid) {
    std::ostringstream out, err;
    // Without a FOOTBALL.DAT in the folder the ledger would have nothing to be compared with, so
    // the test stops here if the season is not made.
    ASSERT_EQ(tools::runSeasonCommand(
                  "new", {dir_.string(), "--data", LINESMITH_SOURCE_DIR "/data"}, out, err),
              0)
        << err.str();
    writeSeason();
    EXPECT_EQ(run({}, 1),
              "linesmith-data ledger: LEDGER.CSV does not match FOOTBALL.DAT: it holds the result "
              "of week 1 game 1 (EAGLES at LIONS), and FOOTBALL.DAT has no week stored. It may be "
              "another folder's or another season's ledger: the figures above are its own, not "
              "this season's.\n");
    // The "new" command wrote to this stream as well; its text is cleared so that the search below
    // sees the report alone.
    out.str("");
    // Called directly because run() hands back standard error when a failure is expected, and what
    // matters here is that the CSV figures still reach standard output.
    EXPECT_EQ(tools::runSeasonCommand("ledger", {dir_.string(), "--csv"}, out, err), 1);
    EXPECT_NE(out.str().find("total,3,1,1,"), std::string::npos) << out.str();
}

namespace {

// A week stored in a season folder and the run stopped before the ledger's final row: the
// report counts the week's games, as FOOTBALL.DAT holds them; put back to the week before,
// FOOTBALL.DAT does not hold them and the report leaves them out.
TEST_F(LedgerReport, AStoreStoppedBeforeItsFinalRowCountsWhenTheLeagueFileHoldsIt) {
    tools::makeFreshSeason(dir_, fs::path(LINESMITH_SOURCE_DIR) / "data", true);
    const auto readAll = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    // The league file from before the store is kept so that the second half of the test can put it
    // back under a ledger that already has the week's rows.
    const std::string before = readAll(dir_ / "FOOTBALL.DAT");
    league::LeagueModel model;
    model.context.week = 1;
    model.context.vig = 0.1f;
    model.context.teamsThisWeek = 28;
    // Index 1 is week 1, and the date is a number in the order year, month, day: 910901 is
    // 09/01/91.
    model.weekDates[1] = 910901;
    for (int g = 1; g <= 2; ++g) {
        // Slots are numbered from 1, hence the loop bounds. Teams 1 and 2 are at home to teams 11
        // and 12, so no team appears twice.
        league::GameSlot& slot = model.gameSlots[static_cast<std::size_t>(g)];
        slot.home = static_cast<std::int16_t>(g);
        slot.visitor = static_cast<std::int16_t>(10 + g);
        slot.spread = -3;
        slot.homeAdvantage = 3;
        slot.gameCode = 4;
    }
    platform::FolderSeasonFiles files(dir_);
    league::storeWeek(files, model, league::WeekStore::Selection);
    std::string ledger = readAll(dir_ / "LEDGER.CSV");
    // The cut below goes by length alone. This check makes sure the bytes at the end are the final
    // row; otherwise part of some other row would be removed.
    ASSERT_TRUE(ledger.ends_with(league::formatChangeDone(1)));
    ledger.resize(ledger.size() - league::formatChangeDone(1).size());
    // The stream is a temporary, closed at the end of the statement, so the shortened ledger is on
    // disk before the report opens it.
    std::ofstream(dir_ / "LEDGER.CSV", std::ios::binary | std::ios::trunc) << ledger;

    EXPECT_NE(run({}).find("   1         0     2        0"), std::string::npos) << run({});
    // The ledger is not touched between the two reports. The change from two open games to none
    // comes from the league file alone.
    std::ofstream(dir_ / "FOOTBALL.DAT", std::ios::binary | std::ios::trunc) << before;
    EXPECT_NE(run({}).find("No games in"), std::string::npos) << run({});
}

}  // namespace
