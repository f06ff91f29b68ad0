// The review's league store: the file replaced in one step, its permissions kept, and
// nothing written through a symbolic link.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "league/record_device.h"
#include "review/league_store.h"

namespace linesmith::review {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder, named by process id and test name, so that parallel runs do not
// meet.
class LeagueStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("league-store-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the store looks at it.
    void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir_;
};

TEST_F(LeagueStoreTest, ReplacesTheWholeFileAndKeepsItsPermissions) {
    const fs::path file = dir_ / "FOOTBALL.DAT";
    // Longer on purpose: writing "new" over the start without cutting the file would leave "new
    // contents, longer than the new".
    write(file, "old contents, longer than the new");
    // Owner-only access differs from the usual mode of a newly created file, so the check below
    // shows that the mode was carried over.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    FolderLeagueStore store(dir_);
    const std::vector<std::uint8_t> loaded = store.load();
    EXPECT_EQ(std::string(loaded.begin(), loaded.end()), "old contents, longer than the new");

    const std::string next = "new";
    store.replace(std::span(reinterpret_cast<const std::uint8_t*>(next.data()), next.size()));
    EXPECT_EQ(read(file), "new");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(dir_ / "FOOTBALL.DAT.new"));
}

TEST_F(LeagueStoreTest, RefusesASymbolicLinkAndAMissingFile) {
    FolderLeagueStore store(dir_);
    EXPECT_THROW(store.load(), league::LeagueFileError);

    const fs::path target = dir_ / "elsewhere.dat";
    write(target, "kept");
    // The target exists and is readable, so the refusals below come from the link itself.
    fs::create_symlink(target, dir_ / "FOOTBALL.DAT");
    EXPECT_THROW(store.load(), league::LeagueFileError);
    const std::uint8_t bytes[] = {1, 2, 3};
    EXPECT_THROW(store.replace(bytes), league::LeagueFileError);
    EXPECT_EQ(read(target), "kept");
    // Needed beside the content check: renaming a new file over the link would leave the target
    // "kept" but destroy the link.
    EXPECT_TRUE(fs::is_symlink(dir_ / "FOOTBALL.DAT"));
}

}  // namespace
}  // namespace linesmith::review
