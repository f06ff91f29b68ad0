// LEDGER.CSV in a real folder: made on the first row, appended, a torn tail cut off, read
// without opening for writing, and failures named with the file and the reason.
#include "platform/ledger_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../plain_user_rights.h"

namespace linesmith::platform {
namespace {

// Gives each test a folder named from the process id and the test's name, so that tests running
// side by side do not touch each other's ledger.
class LedgerFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("linesmith-ledger-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // A test may leave the folder without write permission, and its entries could not be
        // removed then, so the rights come back first.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir_);
    }
    // Reads the raw bytes past the storage class, so the tests see what is really on disk. A
    // missing file reads as an empty string.
    std::string contents() const {
        std::ifstream in(dir_ / "LEDGER.CSV", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path dir_;
};

// Rows differ in the game number alone.
league::LedgerGame row(int game) {
    league::LedgerGame g;
    g.week = 1;
    g.game = game;
    g.date = "09/01/91";
    g.visitor = 3;
    g.home = 4;
    g.homeSpread = -7;
    g.vigPercent = 10;
    return g;
}

TEST_F(LedgerFile, MadeOnTheFirstRowAppendedAndATornTailCutOff) {
    FolderLedgerStorage storage(dir_);
    EXPECT_FALSE(storage.load().has_value());
    // A ledger that does not exist yet reads as one with no games, not as an error.
    EXPECT_TRUE(league::readLedger(storage).games.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "LEDGER.CSV")) << "reading makes no file";

    league::recordStoredWeek(storage, {row(1)});
    const std::string first = contents();
    EXPECT_EQ(first,
              std::string(league::kLedgerFileHeader) + "\n" + league::formatJournalRow(row(1), 0));

    // A row cut short by a stop, longer than the one that follows it.
    std::ofstream(dir_ / "LEDGER.CSV", std::ios::app)
        << "result,1,1,09/01/91,3,COLTS,4,BILLS,-7,0,,,";
    // The torn row has no line end, so the new row must start where the torn one did. Writing over
    // it without shortening the file would leave the end of the longer row behind, which the exact
    // comparison below would show.
    league::recordStoredWeek(storage, {row(2)});
    EXPECT_EQ(contents(), first + league::formatJournalRow(row(2), 0));
    EXPECT_EQ(league::readLedger(storage).games.size(), 2u);
}

TEST_F(LedgerFile, ALinkAFolderOrAFifoInItsPlaceIsRefusedAndNamedForWhatItIs) {
    using Entry = league::LedgerError::Entry;
    std::ofstream(dir_ / "elsewhere.csv") << league::kLedgerHeader << "\n";
    const std::filesystem::path path = dir_ / "LEDGER.CSV";
    struct Case {
        std::function<void()> make;
        Entry entry;
        std::string says;
    };
    // Each entry is made at the ledger's own path, so the loop has to remove it before the next
    // can be made. The link points to a readable ledger, so it is refused for being a link and not
    // for what it leads to.
    const Case cases[] = {
        {[&] { std::filesystem::create_symlink(dir_ / "elsewhere.csv", path); }, Entry::Link,
         "is a symbolic link"},
        {[&] { std::filesystem::create_directory(path); }, Entry::Folder,
         "is a folder, not a regular file"},
        {[&] { ::mkfifo(path.c_str(), 0600); }, Entry::Fifo, "is a FIFO"},
    };
    FolderLedgerStorage storage(dir_);
    for (const Case& c : cases) {
        c.make();
        // Reading and recording are both tried, as either could follow the link or block on the
        // FIFO.
        for (const auto& call : std::vector<std::function<void()>>{
                 [&] { storage.load(); }, [&] { league::recordStoredWeek(storage, {row(1)}); }}) {
            try {
                call();
                // ADD_FAILURE does not leave the test, so the entry is still removed and the other
                // cases still run.
                ADD_FAILURE() << c.says << ": taken";
            } catch (const league::LedgerError& e) {
                EXPECT_EQ(e.entry(), c.entry) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            }
        }
        // remove takes away the link itself, not its target.
        std::filesystem::remove(path);
    }
    std::ifstream in(dir_ / "elsewhere.csv", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              std::string(league::kLedgerHeader) + "\n")
        << "the link's target is left alone";
}

TEST_F(LedgerFile, AFolderThatCannotBeWrittenStopsTheChangeWithTheNameAndReason) {
    // GTEST_SKIP returns from the function it stands in, so this comes first in the test body,
    // before any mode is changed.
    REQUIRE_PLAIN_USER_RIGHTS();
    FolderLedgerStorage storage(dir_);
    // With read and search rights alone the folder can be entered, but no file can be made in it.
    std::filesystem::permissions(
        dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    try {
        league::recordStoredWeek(storage, {row(1)});
        ADD_FAILURE() << "written into a read-only folder";
    } catch (const league::LedgerError& e) {
        EXPECT_EQ(e.file(), "LEDGER.CSV");
        EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
    }
    // A read-only ledger is still read.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    // The ledger has to exist for the read-only case, so it is made while the folder can be
    // written again.
    league::recordStoredWeek(storage, {row(1)});
    // Only the file is closed to writing now. Reading succeeds because it does not ask for write
    // access, while recording a second row needs it and throws.
    std::filesystem::permissions(dir_ / "LEDGER.CSV", std::filesystem::perms::owner_read);
    EXPECT_EQ(league::readLedger(storage).games.size(), 1u);
    EXPECT_THROW(league::recordStoredWeek(storage, {row(2)}), league::LedgerError);
}

}  // namespace
}  // namespace linesmith::platform
