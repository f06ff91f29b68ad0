// Storing the week's games is one step: a program killed while it stores them must leave
// either the week before or the whole new week. The file is therefore replaced, never
// rewritten record by record in place, and a file that cannot be written stays as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "../plain_user_rights.h"
#include "../temporary_season.h"
#include "league/league_file.h"
#include "league/ledger.h"
#include "league/record_device.h"
#include "league/season_changes.h"
#include "platform/season_folder.h"
#include "tools/season_tools/season_data.h"

namespace linesmith::handicap {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class StoreWeekTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = folder_.emplace(linesmith::testing::testFolder("kill-store-week")).path();
        model_.context.week = 3;
        model_.context.vig = 0.1f;
        model_.context.teamsThisWeek = 28;
        for (int g = 1; g <= league::kGameSlots; ++g) {
            league::GameSlot& slot = model_.gameSlots[static_cast<std::size_t>(g)];
            slot.home = g;
            slot.visitor = 28 - g + 1;
            slot.spread = -3.5f;
            slot.homeAdvantage = 3;
            slot.bet = g % 3 == 0 ? 50.0f : 0.0f;
            slot.gameCode = g % 3 == 0 ? 5 : 4;
        }
    }
    void TearDown() override { folder_.reset(); }
    fs::path file() const { return dir_ / league::kLeagueFileName; }
    league::SeasonFiles& season() { return season_.emplace(dir_); }

    // The bytes commitWeek makes of the file's bytes.
    Bytes committed(const Bytes& before) const {
        auto device = std::make_unique<league::MemoryRecordDevice>("FOOTBALL.DAT", Bytes(before));
        const league::MemoryRecordDevice& copy = *device;
        league::LeagueFile week(std::move(device));
        league::commitWeek(week, model_, league::WeekStore::Selection);
        return copy.bytes();
    }

    std::optional<linesmith::testing::TemporarySeason> folder_;
    fs::path dir_;
    league::LeagueModel model_;
    std::optional<platform::FolderSeasonFiles> season_;
};

TEST_F(StoreWeekTest, TheWholeWeekReplacesTheFileInOneStep) {
    const Bytes before = readBytes(file());
    // A second name for the file as it was: a week written into it in place would show here.
    fs::create_hard_link(file(), dir_ / "before.dat");

    league::storeWeek(season(), model_, league::WeekStore::Selection);

    EXPECT_EQ(readBytes(dir_ / "before.dat"), before);
    const Bytes after = readBytes(file());
    EXPECT_EQ(after, committed(before));
    EXPECT_NE(after, before);
    EXPECT_FALSE(fs::exists(dir_ / "FOOTBALL.DAT.new"));
    EXPECT_EQ(league::LeagueFile(std::make_unique<league::MemoryRecordDevice>("f", after))
                  .readHeader()
                  .week,
              3);
}

TEST_F(StoreWeekTest, AFileThatCannotBeWrittenIsReportedAndKept) {
    REQUIRE_PLAIN_USER_RIGHTS();
    const Bytes before = readBytes(file());
    fs::permissions(file(), fs::perms::owner_read);
    EXPECT_THROW(league::storeWeek(season(), model_, league::WeekStore::Selection),
                 league::ChangeFailed);
    EXPECT_EQ(readBytes(file()), before);
}

// A file far larger than a league file is refused, not read whole into memory.
TEST_F(StoreWeekTest, AHugeFileIsRefusedWithItsSize) {
    fs::resize_file(file(), std::uintmax_t{1} << 40);  // sparse: no disk space used
    try {
        league::storeWeek(season(), model_, league::WeekStore::Selection);
        ADD_FAILURE() << "stored";
    } catch (const league::ChangeFailed& e) {
        EXPECT_NE(std::string(e.what()).find("too large for a league file"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(fs::file_size(file()), std::uintmax_t{1} << 40);
    EXPECT_FALSE(fs::exists(dir_ / "FOOTBALL.DAT.new"));
}

// The ledger takes the week before the league file: stored rows with both methods'
// projections; a ledger that cannot be written or read stops the store with its name and
// the reason (the line of a row it cannot read), and neither file changes.
TEST_F(StoreWeekTest, TheLedgerTakesTheWeekFirstAndALedgerInTheWayStopsTheStore) {
    REQUIRE_PLAIN_USER_RIGHTS();
    model_.gameSlots[1].pointsPerYardVisitor = 17.25f;
    model_.gameSlots[1].sumOfAveragesHome = 21.5f;
    league::storeWeek(season(), model_, league::WeekStore::Selection);
    const std::string ledger = readText(dir_ / "LEDGER.CSV");
    const league::Ledger rows = league::parseLedger(ledger);
    ASSERT_EQ(rows.games.size(), 14u);
    EXPECT_EQ(rows.games[0].kind, league::LedgerKind::Stored);
    EXPECT_EQ(rows.games[0].pointsPerYard->visitor, 17.25f);
    EXPECT_EQ(rows.games[0].sumOfAverages->home, 21.5f);
    for (int g = 1; g <= 14; ++g) {
        EXPECT_TRUE(league::sameStoredGame(
            rows.games[static_cast<std::size_t>(g - 1)],
            league::LeagueFile(std::make_unique<league::MemoryRecordDevice>("f", readBytes(file())))
                .readGame(g)))
            << g;
    }

    model_.context.week = 4;
    const Bytes before = readBytes(file());
    struct Case {
        const char* what;
        std::function<void()> happen;
        std::string reason;
    };
    const Case cases[] = {
        {"read-only ledger", [&] { fs::permissions(dir_ / "LEDGER.CSV", fs::perms::owner_read); },
         "LEDGER.CSV: Cannot write"},
        {"unreadable row",
         [&] {
             fs::permissions(dir_ / "LEDGER.CSV", fs::perms::owner_all);
             std::ofstream(dir_ / "LEDGER.CSV", std::ios::app) << "stored,4\n";
         },
         "LEDGER.CSV, line 17: 2 fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.happen();
        const std::string kept = readText(dir_ / "LEDGER.CSV");
        try {
            league::storeWeek(season(), model_, league::WeekStore::Selection);
            ADD_FAILURE() << "stored";
        } catch (const league::ChangeFailed& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        EXPECT_EQ(readBytes(file()), before);
        EXPECT_EQ(readText(dir_ / "LEDGER.CSV"), kept);
    }
}

}  // namespace
}  // namespace linesmith::handicap
