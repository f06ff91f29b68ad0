// The built linesmith-data as a user runs it: help and exit statuses, output that cannot be
// written, the season's lock, an import cut short, and export -> import -> export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "league/ledger.h"
#include "platform/season_lock.h"
#include "tests/tools/tool_process.h"

namespace linesmith::testing {
namespace {

namespace fs = std::filesystem;

// Runs the built program as a separate process, so exit statuses, both output streams and the
// season lock are met as they are outside the tests. Each test has its own folder, and seasons and
// input files are made inside it.
class SeasonTool : public ::testing::Test {
  protected:
    void SetUp() override {
        // The tests can be built without the tool. Skipping in SetUp keeps the test body from
        // running, and a missing program is then not counted as a failure.
        if (!fs::exists(kSeasonTool)) {
            GTEST_SKIP() << "linesmith-data is not built at " << kSeasonTool;
        }
        dir_ = fs::temp_directory_path() /
               ("linesmith-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Makes a fresh season with the tool itself and returns its path. A function that returns a
    // value cannot use ASSERT, so a failed "new" is recorded and the test goes on.
    std::string season(const std::string& name) {
        const std::string path = (dir_ / name).string();
        const ToolRun made = runSeasonTool({"new", path});
        EXPECT_EQ(made.status, 0) << made.err;
        return path;
    }
    // Written as binary so that the tool reads exactly the bytes given. The return value is the
    // full path, ready to be passed as an argument.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }
    // The whole league file as bytes. Tests compare two of these to show that a command changed
    // the season, left it alone or put it back.
    static std::string league(const std::string& folder) {
        return readWhole(fs::path(folder) / "FOOTBALL.DAT");
    }

    fs::path dir_;
};

// The help test walks through these names. A name added here needs its own line in the general
// usage and a --help that starts with "usage: linesmith-data" and the name.
const std::vector<std::string> kCommands{"new",      "dump",    "import-totals", "export",
                                         "backtest", "history", "undo"};

// Four teams, the first and last numbers among them. The history test expects the words "totals of
// 4 teams imported", and the export test looks for team 1's figures, so a changed row here must be
// changed there too.
const char* const kTotals =
    "team,RYF,PYF,RYA,PYA,PTF,PTA\n"
    "1,1718,4177,1258,3015,150,239\n"
    "2,1,2,3,4,5,6\n"
    "3,9999,0,7,8,9,10\n"
    "28,100,200,300,400,500,600\n";

TEST_F(SeasonTool, EveryCommandHasHelpAndTheUsageListsThemAll) {
    const ToolRun general = runSeasonTool({"--help"});
    EXPECT_EQ(general.status, 0);
    EXPECT_EQ(general.err, "");
    for (const auto& command : kCommands) {
        // The line start, two spaces and the space after the name tie the match to the command
        // list, so that "new" is not found inside another word or sentence.
        EXPECT_NE(general.out.find("\n  " + command + " "), std::string::npos) << command;
        const ToolRun help = runSeasonTool({command, "--help"});
        EXPECT_EQ(help.status, 0) << command << ": " << help.err;
        // rfind with position 0 can match at the start of the text and nowhere else, so this tests
        // that the help begins with the usage line.
        EXPECT_EQ(help.out.rfind("usage: linesmith-data " + command, 0), 0u) << help.out;
        EXPECT_EQ(help.err, "") << command;
    }
    // Status 2 stands for a fault in the command line and 1 for a command that was understood but
    // could not do its work, such as reading a season that is not there.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;  // on standard error
    };
    const std::string missing = (dir_ / "missing").string();
    const Case cases[] = {
        {{}, 2, "no command given"},
        {{"frobnicate"}, 2, "unknown command \"frobnicate\""},
        {{"new"}, 2, "new needs a folder"},
        {{"dump", "--bogus"}, 2, "unknown option \"--bogus\""},
        {{"dump"}, 2, "dump takes one folder"},
        {{"export", missing}, 1, "\"FOOTBALL.DAT\" is not found"},
        {{"dump", missing}, 1, "\"FOOTBALL.DAT\" is not found"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runSeasonTool(c.args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Messages belong on standard error. Nothing may reach standard output, where a script
        // would take it for data.
        EXPECT_EQ(run.out, "") << c.message;
    }
    // A usage error lists the commands too.
    EXPECT_NE(runSeasonTool({"frobnicate"}).err.find("\n  import-totals "), std::string::npos);
}

TEST_F(SeasonTool, OutputThatCannotBeWrittenIsAFailedRun) {
    const std::string folder = season("s");
    // One game, and below it a log file with just its header, are enough for backtest to get as
    // far as printing, which is where this test needs it to fail.
    const std::string games = write("games.csv",
                                    "season,playoff,week,date,visitor,home,visitor_no,home_no,"
                                    "visitor_score,home_score,favorite,spread\n"
                                    "1990,0,1,x,49ERS,BEARS,1,2,20,21,BEARS,3\n");
    const std::string logs = write("logs.csv",
                                   "season,playoff,week,team_no,points_for,points_against,"
                                   "rush_yds,pass_yds,opp_rush_yds,opp_pass_yds\n");
    const std::vector<std::vector<std::string>> commands{
        {"export", folder}, {"export", folder, "--json"},
        {"dump", folder},   {"backtest", games, logs},
        {"--help"},         {"export", "--help"}};
    for (const auto& args : commands) {
        // Output to a full device can fail as late as the last flush, after the command has
        // finished its work. The exit status must still become 1 and the system's reason must be
        // shown.
        const ToolRun full = runSeasonTool(args, {ToolStdout::full});
        EXPECT_EQ(full.status, 1) << args[0] << " " << args.back();
        EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
        // With standard output closed the write fails for another reason, so the message differs
        // while the status stays 1.
        const ToolRun closed = runSeasonTool(args, {ToolStdout::closed});
        EXPECT_EQ(closed.status, 1) << args[0] << " " << args.back();
        EXPECT_NE(closed.err.find("Bad file descriptor"), std::string::npos) << closed.err;
    }
    // A failed run keeps its own status and message.
    const ToolRun usage = runSeasonTool({"dump"}, {ToolStdout::full});
    // "dump" without a folder is a usage error, so the status is 2 and not the 1 of an output that
    // cannot be written.
    EXPECT_EQ(usage.status, 2);
}

TEST_F(SeasonTool, WritersWaitForTheLockAndReadersDoNot) {
    const std::string folder = season("s");
    const std::string totals = write("totals.csv", kTotals);
    const std::string before = league(folder);
    std::string why;
    // The test process itself holds the lock while the tool runs in a process of its own, as when
    // the program has the season open.
    auto held = platform::SeasonLock::acquire(folder, why);
    ASSERT_TRUE(held) << why;
    const std::string refusal = "the season in " + folder + " is already open in another Linesmith";
    // The three commands that change a season do no work while the lock is held: they come back
    // with status 1 and a message naming the folder. Even --force does not get past the lock.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"import-totals", folder, totals}, {"new", folder, "--force"}, {"undo", folder}}) {
        const ToolRun run = runSeasonTool(args);
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_NE(run.err.find(refusal), std::string::npos) << run.err;
    }
    EXPECT_EQ(league(folder), before);
    // export and dump just read, and must succeed while the lock is still held.
    EXPECT_EQ(runSeasonTool({"export", folder}).status, 0);
    EXPECT_EQ(runSeasonTool({"dump", folder}).status, 0);
    // Once the lock is let go the same import succeeds and changes the file, which shows that the
    // lock alone was in the way.
    held.reset();
    EXPECT_EQ(runSeasonTool({"import-totals", folder, totals}).status, 0);
    EXPECT_NE(league(folder), before);
}

// An import is kept in the history and undone; the undo is listed too and undone in turn;
// a folder without history lists none and has nothing to undo; `new --force` starts afresh.
TEST_F(SeasonTool, HistoryListsTheChangesNewestFirstAndUndoPutsThemBack) {
    const std::string folder = season("s");
    const std::string fresh = league(folder);
    const ToolRun none = runSeasonTool({"history", folder});
    // A folder without history is a normal answer for "history", status 0, but a failure for
    // "undo", status 1, since nothing could be put back.
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "No changes kept in " + folder + "/CHANGES.DAT\n");
    const ToolRun nothing = runSeasonTool({"undo", folder});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.err, "linesmith-data undo: There is no change to undo\n");

    // This import becomes change 1. The league file is read before and after it, so that both
    // directions of undo can be compared byte for byte.
    ASSERT_EQ(runSeasonTool({"import-totals", folder, write("totals.csv", kTotals)}).status, 0);
    const std::string imported = league(folder);
    // Without --to the newest change is undone. The undo is itself kept as change 2, which is what
    // lets it be taken back further down.
    const ToolRun undo = runSeasonTool({"undo", folder});
    EXPECT_EQ(undo.status, 0) << undo.err;
    EXPECT_EQ(undo.out,
              "Put the season back as it was before change 1\nThis undo is change 2; "
              "'linesmith-data undo " +
                  folder + "' puts it back again.\n");
    EXPECT_EQ(league(folder), fresh);
    const ToolRun listed = runSeasonTool({"history", folder});
    ASSERT_EQ(listed.status, 0);
    // Cuts the time out of every line, as it differs from run to run: the first 6 characters hold
    // the number, the next 21 the time, and the description starts at 27. The text must end with a
    // line end, and a line shorter than 27 characters would make substr throw.
    const auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            // The number, then the time (two fields), then the description.
            std::string line = text.substr(at, end - at);
            out.push_back(line.substr(0, 6) + line.substr(27));
            at = end + 1;
        }
        return out;
    };
    EXPECT_EQ(lines(listed.out),
              (std::vector<std::string>{
                  "   2  undo: back to before change 1 (totals of 4 teams imported)",
                  "   1  totals of 4 teams imported"}))
        << listed.out;
    // Change 2 was the undo, so going back to before it brings the imported totals again.
    EXPECT_EQ(runSeasonTool({"undo", folder, "--to", "2"}).status, 0);
    EXPECT_EQ(league(folder), imported);
    // A number that is not in the history is status 1; --to without a number is a usage error,
    // status 2.
    const ToolRun unknown = runSeasonTool({"undo", folder, "--to", "9"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("There is no change 9 in the history"), std::string::npos);
    EXPECT_EQ(runSeasonTool({"undo", folder, "--to"}).status, 2);

    // A forced new season drops the old history with the old files. Undo then has nothing to go
    // back to, so changes of the earlier season cannot be put into the new one.
    ASSERT_EQ(runSeasonTool({"new", folder, "--force"}).status, 0);
    EXPECT_FALSE(fs::exists(fs::path(folder) / "CHANGES.DAT"));
    EXPECT_EQ(runSeasonTool({"undo", folder}).status, 1);
}

TEST_F(SeasonTool, AnImportThatFailsToWriteLeavesTheFileAsItWas) {
    const std::string folder = season("s");
    const std::string totals = write("totals.csv", kTotals);
    const std::string before = league(folder);
    // Files may not grow past 100 bytes (its messages neither): a write fails partway.
    const ToolRun run = runSeasonTool({"import-totals", folder, totals}, {ToolStdout::file, 100});
    EXPECT_EQ(run.status, 1);
    // The season's history, which keeps FOOTBALL.DAT before the change, cannot grow either.
    EXPECT_NE(run.err.find("CHANGES.DAT: Cannot write"), std::string::npos) << run.err;
    // The failure came while the history was being written, and FOOTBALL.DAT still has its old
    // bytes. Keeping the old state must come before the change itself for this to hold.
    EXPECT_EQ(league(folder), before);
}

TEST_F(SeasonTool, ExportImportIntoAFreshSeasonAndExportAgainGiveTheSameBytes) {
    const std::string first = season("first");
    ASSERT_EQ(runSeasonTool({"import-totals", first, write("totals.csv", kTotals)}).status, 0);
    const ToolRun exported = runSeasonTool({"export", first});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // The row is the number, the name, three zeros and then the six figures of kTotals in their
    // order. The line ends around it make sure that it is a whole row.
    EXPECT_NE(exported.out.find("\n1,49ERS,0,0,0,1718,4177,1258,3015,150,239\n"), std::string::npos)
        << exported.out;
    const std::string second = season("second");
    // The exported text has a name and three more columns than kTotals, and the import must accept
    // that form as well.
    const ToolRun imported = runSeasonTool({"import-totals", second, write("a.csv", exported.out)});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // The text could agree while some stored figure that the export does not show differs, so the
    // league files are compared too.
    EXPECT_EQ(runSeasonTool({"export", second}).out, exported.out);
    EXPECT_EQ(league(second), league(first));

    // With a ledger the export ends with the season's games, which the import leaves out.
    std::ofstream(fs::path(first) / "LEDGER.CSV")
        << league::kLedgerHeader << "\n"
        << "stored,1,1,09/01/91,22,VIKINGS,2,BEARS,-3,3,21,24,23,22,none,home,100,10,,,,,,\n";
    const ToolRun withGames = runSeasonTool({"export", first});
    // If the games were missing from the export, the import below would pass without having had
    // anything to leave out, so the test stops here in that case.
    ASSERT_NE(withGames.out.find("\nkind,week,game,"), std::string::npos) << withGames.out;
    const std::string third = season("third");
    const ToolRun again = runSeasonTool({"import-totals", third, write("b.csv", withGames.out)});
    ASSERT_EQ(again.status, 0) << again.err;
    // Equal to the first season's file, so the added game rows were neither refused nor taken for
    // team totals.
    EXPECT_EQ(league(third), league(first));
}

}  // namespace
}  // namespace linesmith::testing
