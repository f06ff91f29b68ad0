// The season folder's files: the league file replaced in one step, its permissions kept,
// and nothing written through a symbolic link.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "league/record_device.h"
#include "platform/season_folder.h"

namespace linesmith::platform {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder in which the league file is present only if the test writes it.
class SeasonFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("season-folder-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir_;
};

TEST_F(SeasonFolderTest, ReplacesTheWholeFileAndKeepsItsPermissions) {
    const fs::path file = dir_ / "FOOTBALL.DAT";
    // The old text is longer than the new, so a write in place without truncation would leave a
    // visible tail.
    write(file, "old contents, longer than the new");
    // Owner read and write alone is narrower than the usual mode of a new file, so a replacement
    // that did not copy the old mode would show up below.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    FolderSeasonFiles store(dir_);
    const std::vector<std::uint8_t> loaded = store.loadLeague();
    EXPECT_EQ(std::string(loaded.begin(), loaded.end()), "old contents, longer than the new");

    const std::string next = "new";
    store.replaceLeague(std::span(reinterpret_cast<const std::uint8_t*>(next.data()), next.size()));
    EXPECT_EQ(read(file), "new");
    // Only the ordinary read, write and execute bits are compared; the mask drops special bits
    // such as set-user-id.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The temporary file must have taken the real name, leaving nothing under its own.
    EXPECT_FALSE(fs::exists(dir_ / "FOOTBALL.DAT.new"));
}

TEST_F(SeasonFolderTest, RefusesASymbolicLinkAndAMissingFile) {
    FolderSeasonFiles store(dir_);
    // The folder is still empty, so this is the missing file; the link comes after.
    EXPECT_THROW(store.loadLeague(), league::LeagueFileError);

    const fs::path target = dir_ / "elsewhere.dat";
    // The target is an ordinary readable file, so only the link itself can be the cause of the
    // refusal.
    write(target, "kept");
    fs::create_symlink(target, dir_ / "FOOTBALL.DAT");
    EXPECT_THROW(store.loadLeague(), league::LeagueFileError);
    const std::uint8_t bytes[] = {1, 2, 3};
    EXPECT_THROW(store.replaceLeague(bytes), league::LeagueFileError);
    EXPECT_EQ(read(target), "kept");
    // Renaming a new file over the link would keep the target intact yet destroy the link, so both
    // are checked.
    EXPECT_TRUE(fs::is_symlink(dir_ / "FOOTBALL.DAT"));
}

}  // namespace
}  // namespace linesmith::platform
