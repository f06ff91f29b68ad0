// linesmith-data import-totals killed at random moments: FOOTBALL.DAT must be found either
// as it was or fully imported, never half of each, and the next import must work.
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
#include "league/teams.h"
#include "tests/tools/tool_process.h"
#include "tools/season_tools/season_data.h"

namespace linesmith::reliability {
namespace {

namespace fs = std::filesystem;
using linesmith::testing::readWhole;

TEST(Kills, RandomKillsOfAnImportLeaveTheSeasonAsBeforeOrFullyImported) {
    if (!fs::exists(linesmith::testing::kSeasonTool)) {
        GTEST_SKIP() << "linesmith-data is not built";
    }
    const linesmith::testing::TemporarySeason folder(
        linesmith::testing::testFolder("kill-import"),
        linesmith::testing::TemporarySeason::Contents::empty);
    const fs::path& base = folder.path();
    const fs::path data = fs::path(LINESMITH_SOURCE_DIR) / "data";
    const fs::path season = base / "season";
    const fs::path out = base / "out.txt";
    const fs::path err = base / "err.txt";

    // Every team's six totals change.
    std::string totals = "team,RYF,PYF,RYA,PYA,PTF,PTA\n";
    for (int team = 1; team <= league::kTeamCount; ++team) {
        totals += std::to_string(team) + "," + std::to_string(1000 + team) + ",2000,1500,2500," +
                  std::to_string(100 + team) + ",90\n";
    }
    const fs::path csv = base / "totals.csv";
    std::ofstream(csv, std::ios::binary) << totals;
    const std::vector<std::string> args{"import-totals", season.string(), csv.string()};

    tools::makeFreshSeason(season, data, true);
    const std::string before = readWhole(season / "FOOTBALL.DAT");
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(linesmith::testing::waitTool(linesmith::testing::startTool(args, {}, out, err)), 0)
        << readWhole(err);
    const auto took = std::chrono::steady_clock::now() - started;
    const std::string after = readWhole(season / "FOOTBALL.DAT");
    ASSERT_NE(before, after);

    // LINESMITH_KILL_SEED repeats a run's choices of moments (its timing differs).
    const char* seedText = std::getenv("LINESMITH_KILL_SEED");
    const auto seed = seedText != nullptr && *seedText != '\0'
                          ? static_cast<std::uint32_t>(std::strtoul(seedText, nullptr, 10))
                          : std::random_device{}();
    std::cout << "seed " << seed << std::endl;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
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
        killed += linesmith::testing::waitTool(pid) == -1 ? 1 : 0;
        const std::string now = readWhole(season / "FOOTBALL.DAT");
        ASSERT_TRUE(now == before || now == after) << "round " << round << ": a mixed file";
        (now == before ? asBefore : imported) += 1;
        // Nothing left behind stops the next import.
        ASSERT_EQ(linesmith::testing::waitTool(linesmith::testing::startTool(args, {}, out, err)),
                  0)
            << "round " << round << ": " << readWhole(err);
        ASSERT_EQ(readWhole(season / "FOOTBALL.DAT"), after);
    }
    std::cout << "killed " << killed << " of 60 imports: " << asBefore << " as before, " << imported
              << " fully imported, seed " << seed << "\n";
}

}  // namespace
}  // namespace linesmith::reliability
