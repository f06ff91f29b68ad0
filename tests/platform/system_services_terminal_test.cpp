/*
 * Checks PosixSystemServices against the real file system and the real clock. The directory tests
 * share a fixture that empties a folder named after the running test and makes it the current
 * directory of the process, so the bare file names they use resolve there. The clock tests need no
 * folder and create their own service object.
 */
#include "platform/system_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../plain_user_rights.h"

namespace linesmith::platform {
namespace {

namespace fs = std::filesystem;

// Runs a test inside a fresh directory and goes back afterwards.
class InFreshDir : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(LINESMITH_BINARY_DIR) / "system_services_test" / info->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        previous_ = fs::current_path();
        fs::current_path(dir_);
    }
    // The current directory is put back first. Owner rights are then added again because a test
    // may have taken write permission from the folder.
    void TearDown() override {
        fs::current_path(previous_);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    }
    fs::path dir_;
    fs::path previous_;
    PosixSystemServices services_;
};

TEST_F(InFreshDir, FileExistsOnlyForRegularFiles) {
    std::ofstream("FOOTBALL.DAT") << "x";
    fs::create_directory("SCHEDULE.91");
    fs::create_symlink("FOOTBALL.DAT", "LINKED.DAT");
    fs::create_symlink("nowhere", "DANGLING.DAT");
    EXPECT_TRUE(services_.fileExists("FOOTBALL.DAT"));
    EXPECT_TRUE(services_.fileExists("LINKED.DAT"));
    EXPECT_FALSE(services_.fileExists("SCHEDULE.91"));
    EXPECT_FALSE(services_.fileExists("DANGLING.DAT"));
    EXPECT_FALSE(services_.fileExists("1990FOOT.DAT"));
    EXPECT_FALSE(services_.fileExists(""));
    // The name is 12 characters, a zero byte and an x, 14 in all. Cut at the zero byte it would
    // match the existing file, so the whole view has to be judged.
    EXPECT_FALSE(services_.fileExists(std::string_view("FOOTBALL.DAT\0x", 14)));
    EXPECT_FALSE(services_.fileExists(std::string(65, 'A')));
}

TEST_F(InFreshDir, DriveWritableLeavesNothingBehind) {
    EXPECT_TRUE(services_.driveWritable("C:"));
    EXPECT_TRUE(fs::is_empty(dir_));
    EXPECT_EQ(services_.currentDrive(), 'C');
}

TEST_F(InFreshDir, ScratchNameTakenByALinkOrFileIsLeftUntouched) {
    std::ofstream("victim.txt") << "keep me";
    // A probe that opened its scratch file through this link would change victim.txt, which is why
    // the text is read back below.
    fs::create_symlink("victim.txt", "LIKE-WOW.MAN");
    EXPECT_TRUE(services_.driveWritable(""));
    ASSERT_TRUE(fs::is_symlink("LIKE-WOW.MAN"));
    EXPECT_EQ(fs::read_symlink("LIKE-WOW.MAN"), "victim.txt");
    std::ifstream in("victim.txt");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
    // The two entries are victim.txt and the link, so the probe left no file of its own.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

    fs::remove("LIKE-WOW.MAN");
    std::ofstream("LIKE-WOW.MAN") << "someone's";
    EXPECT_TRUE(services_.driveWritable(""));
    // The nine bytes are the text just written, neither truncated nor extended.
    EXPECT_EQ(fs::file_size("LIKE-WOW.MAN"), 9u);
}

// Permission bits do not hold back the superuser, so the refusal can be expected only under plain
// user rights.
TEST_F(InFreshDir, ReadOnlyDirectoryIsNotWritable) {
    REQUIRE_PLAIN_USER_RIGHTS();
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(services_.driveWritable(""));
}

TEST(PosixSystemServices, FixedDateReplacesTheDateButKeepsTheTime) {
    PosixSystemServices services;
    console::DateTime real = services.now();
    EXPECT_GE(real.year, 2000);
    services.setFixedDate(console::Date{1991, 9, 1});
    console::DateTime fixed = services.now();
    EXPECT_EQ(fixed.year, 1991);
    EXPECT_EQ(fixed.month, 9);
    EXPECT_EQ(fixed.day, 1);
    EXPECT_GE(fixed.hour * 60 + fixed.minute, real.hour * 60 + real.minute - 1);
}

// The clock's wait ends at the turn of the second of the time of day it shows.
TEST(PosixSystemServices, TheNextSecondComesWhenItSays) {
    PosixSystemServices services;
    for (int i = 0; i < 3; ++i) {
        const std::optional<std::uint64_t> wait = services.microsToNextSecond();
        ASSERT_TRUE(wait.has_value());
        ASSERT_GE(*wait, 1u);
        ASSERT_LE(*wait, 1'000'000u);
        const console::DateTime before = services.now();
        // The extra 500 microseconds put the second reading past the turn. Comparing for
        // inequality also covers the step from 59 to 0.
        usleep(static_cast<useconds_t>(*wait + 500));
        EXPECT_NE(services.now().second, before.second);
    }
}

}  // namespace
}  // namespace linesmith::platform
