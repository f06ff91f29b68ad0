// linesmith-data import-totals and undo killed at random moments: FOOTBALL.DAT (and with an
// undo LEDGER.CSV) must be found either as it was or fully changed, never half of each, and
// the next run must work.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "../temporary_season.h"
#include "league/season_changes.h"
#include "league/teams.h"
#include "platform/season_folder.h"
#include "tests/tools/tool_process.h"
#include "tools/season_tools/season_data.h"

namespace linesmith::reliability {
namespace {

namespace fs = std::filesystem;
using linesmith::testing::readWhole;

// The seed of a run's random moments, printed: LINESMITH_KILL_SEED repeats a run's choices
// of moments (its timing differs).
std::uint32_t killSeed() {
    // An unset or empty variable falls back to a random seed. Other text is read as a decimal
    // number up to the first character that is no digit: "12x" gives 12, and text without a
    // leading number gives 0.
    const char* seedText = std::getenv("LINESMITH_KILL_SEED");
    const auto seed = seedText != nullptr && *seedText != '\0'
                          ? static_cast<std::uint32_t>(std::strtoul(seedText, nullptr, 10))
                          : std::random_device{}();
    // Flushed at once, so that the seed can be read even if the run later hangs or is aborted.
    std::cout << "seed " << seed << std::endl;
    return seed;
}

// One import that nobody stops gives the two permitted states, `before` and `after`, and the time
// an import takes. Each of the 60 rounds then kills an import at a moment drawn from that time and
// compares the whole file with both.
TEST(Kills, RandomKillsOfAnImportLeaveTheSeasonAsBeforeOrFullyImported) {
    if (!fs::exists(linesmith::testing::kSeasonTool)) {
        GTEST_SKIP() << "linesmith-data is not built";
    }
    const linesmith::testing::TemporarySeason folder(
        linesmith::testing::testFolder("kill-import"),
        linesmith::testing::TemporarySeason::Contents::empty);
    const fs::path& base = folder.path();
    const fs::path data = fs::path(LINESMITH_SOURCE_DIR) / "data";
    // The season has a folder of its own below `base`, so that making it afresh in each round
    // leaves totals.csv and the output files beside it alone.
    const fs::path season = base / "season";
    const fs::path out = base / "out.txt";
    const fs::path err = base / "err.txt";

    // Every team's six totals change.
    std::string totals = "team,RYF,PYF,RYA,PYA,PTF,PTA\n";
    // Team 3's line, for example, is "3,1003,2000,1500,2500,103,90": two of the totals differ from
    // team to team.
    for (int team = 1; team <= league::kTeamCount; ++team) {
        totals += std::to_string(team) + "," + std::to_string(1000 + team) + ",2000,1500,2500," +
                  std::to_string(100 + team) + ",90\n";
    }
    const fs::path csv = base / "totals.csv";
    // The unnamed stream is closed at the end of this statement, so the whole CSV is written
    // before the tool is started on it.
    std::ofstream(csv, std::ios::binary) << totals;
    const std::vector<std::string> args{"import-totals", season.string(), csv.string()};

    // Every round makes the season again in the same way and compares it with this one's bytes, so
    // a fresh season must come out identical each time.
    tools::makeFreshSeason(season, data, true);
    const std::string before = readWhole(season / "FOOTBALL.DAT");
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(linesmith::testing::waitTool(linesmith::testing::startTool(args, {}, out, err)), 0)
        << readWhole(err);
    const auto took = std::chrono::steady_clock::now() - started;
    const std::string after = readWhole(season / "FOOTBALL.DAT");
    // Were the two states equal, the comparison in the rounds would prove nothing.
    ASSERT_NE(before, after);

    const std::uint32_t seed = killSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Half as long again as the measured run, so that some kills come after the import is done: a
    // run of 40 ms gives delays from 0 to 60000 microseconds. The same seed therefore still gives
    // other delays when the measured time differs.
    const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(took) * 3 / 2;
    std::uniform_int_distribution<long> delay(0, std::max<long>(1, longest.count()));
    int killed = 0;
    int asBefore = 0;
    int imported = 0;
    for (int round = 0; round < 60; ++round) {
        tools::makeFreshSeason(season, data, true);
        const pid_t pid = linesmith::testing::startTool(args, {}, out, err);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        // Only -1 counts as killed. An import that ended before the signal gives its exit status
        // instead, so `killed` may stay below 60.
        killed += linesmith::testing::waitTool(pid) == -1 ? 1 : 0;
        // Read before the tool runs again: an import must leave the file whole by itself, without
        // a later run to repair it.
        const std::string now = readWhole(season / "FOOTBALL.DAT");
        ASSERT_TRUE(now == before || now == after) << "round " << round << ": a mixed file";
        (now == before ? asBefore : imported) += 1;
        // Nothing left behind stops the next import.
        ASSERT_EQ(linesmith::testing::waitTool(linesmith::testing::startTool(args, {}, out, err)),
                  0)
            << "round " << round << ": " << readWhole(err);
        // Importing the same totals again must end in the same bytes from either state, so a
        // repeated import changes nothing further.
        ASSERT_EQ(readWhole(season / "FOOTBALL.DAT"), after);
    }
    std::cout << "killed " << killed << " of 60 imports: " << asBefore << " as before, " << imported
              << " fully imported, seed " << seed << "\n";
}

// Replaces all the content: a longer file is cut first, and binary mode keeps the bytes exact.
void writeWhole(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// An undo writes LEDGER.CSV and FOOTBALL.DAT: killed between the two, the next run of the
// tool (here `history`) finishes it, so that both files are found as before the undo or as
// after it, and the history still puts either back.
TEST(Kills, RandomKillsOfAnUndoLeaveBothFilesBeforeOrAfterIt) {
    if (!fs::exists(linesmith::testing::kSeasonTool)) {
        GTEST_SKIP() << "linesmith-data is not built";
    }
    const linesmith::testing::TemporarySeason folder(
        linesmith::testing::testFolder("kill-undo"),
        linesmith::testing::TemporarySeason::Contents::empty);
    const fs::path& base = folder.path();
    const fs::path season = base / "season";
    const fs::path out = base / "out.txt";
    const fs::path err = base / "err.txt";
    tools::makeFreshSeason(season, fs::path(LINESMITH_SOURCE_DIR) / "data", true);

    // Week 3 stored: FOOTBALL.DAT changed and the ledger written, kept as change 1.
    league::LeagueModel model;
    model.context.week = 3;
    model.context.vig = 0.1f;
    model.context.teamsThisWeek = 28;
    // Slots count from 1. Slot 1 pairs team 1 with 28, slot 2 pairs 2 with 27; slots 3, 6 and so
    // on carry a bet of 50 and code 5, the others no bet and code 4.
    for (int g = 1; g <= league::kGameSlots; ++g) {
        league::GameSlot& slot = model.gameSlots[static_cast<std::size_t>(g)];
        slot.home = static_cast<std::int16_t>(g);
        slot.visitor = static_cast<std::int16_t>(28 - g + 1);
        slot.spread = -3.5f;
        slot.homeAdvantage = 3;
        slot.bet = g % 3 == 0 ? 50.0f : 0.0f;
        slot.gameCode = static_cast<std::int16_t>(g % 3 == 0 ? 5 : 4);
    }
    const std::string fresh = readWhole(season / "FOOTBALL.DAT");
    {
        // The block ends the life of `files` before the tool is started on the same folder.
        platform::FolderSeasonFiles files(season);
        league::storeWeek(files, model, league::WeekStore::Selection);
    }
    const std::string stored = readWhole(season / "FOOTBALL.DAT");
    const std::string ledger = readWhole(season / "LEDGER.CSV");
    const std::string history = readWhole(season / "CHANGES.DAT");
    // The rounds tell the two states apart by these differences: the stored week has its own
    // league file and a ledger with text, the undone one the fresh file and an empty ledger.
    ASSERT_NE(stored, fresh);
    ASSERT_FALSE(ledger.empty());
    // CHANGES.DAT goes back with the other two. With the history left by an earlier round, the
    // next undo could reverse that round's undo instead of the week.
    const auto restore = [&] {
        writeWhole(season / "FOOTBALL.DAT", stored);
        writeWhole(season / "LEDGER.CSV", ledger);
        writeWhole(season / "CHANGES.DAT", history);
    };
    const auto tool = [&](const std::vector<std::string>& words) {
        std::vector<std::string> args = words;
        // {"undo"} becomes {"undo", season folder}. `words` must hold at least the command, or the
        // insert position would lie past the end.
        args.insert(args.begin() + 1, season.string());
        return linesmith::testing::startTool(args, {}, out, err);
    };

    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(linesmith::testing::waitTool(tool({"undo"})), 0) << readWhole(err);
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(readWhole(season / "FOOTBALL.DAT"), fresh);
    ASSERT_EQ(readWhole(season / "LEDGER.CSV"), "");

    const std::uint32_t seed = killSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(took) * 3 / 2;
    std::uniform_int_distribution<long> delay(0, std::max<long>(1, longest.count()));
    int killed = 0;
    int asBefore = 0;
    int undone = 0;
    int finished = 0;  // stopped between its writes and finished by the next run
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        restore();
        const pid_t pid = tool({"undo"});
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        killed += linesmith::testing::waitTool(pid) == -1 ? 1 : 0;
        // The files may rightly disagree just after the kill, so they are compared only once this
        // run has had its chance to finish the undo.
        ASSERT_EQ(linesmith::testing::waitTool(tool({"history"})), 0) << readWhole(err);
        // `out` must be read here, while it still holds the output of `history`; the undo below
        // writes to the same path.
        finished += readWhole(out).starts_with("Finished an undo") ? 1 : 0;
        const std::string league = readWhole(season / "FOOTBALL.DAT");
        const std::string now = readWhole(season / "LEDGER.CSV");
        // Both files must belong to the same state: the stored league file with an empty ledger
        // makes `before` and `after` both false.
        const bool before = league == stored && now == ledger;
        const bool after = league == fresh && now.empty();
        ASSERT_TRUE(before || after)
            << "FOOTBALL.DAT " << (league == stored ? "as stored" : "")
            << (league == fresh ? "fresh" : "") << ", the ledger " << now.size() << " bytes";
        (before ? asBefore : undone) += 1;
        // The next undo flips the season over: undoes the week, or the undo of it.
        ASSERT_EQ(linesmith::testing::waitTool(tool({"undo"})), 0) << readWhole(err);
        // The undo must work in both directions, down to the ledger's exact bytes. A mismatch does
        // not end the test, since restore() sets all three files again for the next round.
        EXPECT_EQ(readWhole(season / "FOOTBALL.DAT"), before ? fresh : stored);
        EXPECT_EQ(readWhole(season / "LEDGER.CSV"), before ? "" : ledger);
    }
    // `asBefore` and `undone` add up to 60 here; `finished` counts rounds already in one of them.
    std::cout << "killed " << killed << " of 60 undos: " << asBefore << " as before, " << undone
              << " undone (" << finished << " finished by the next run), seed " << seed << "\n";
}

}  // namespace
}  // namespace linesmith::reliability
