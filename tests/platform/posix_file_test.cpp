/*
 * Runs the record file and the whole-file replacement against real files in a temporary folder.
 * Results are mostly read back through a separate stream, so bytes still held inside the object
 * under test would show as missing. Failures are brought about with real means: links, FIFOs, a
 * file size limit and folder permissions. The tests that change the limit or the permissions put
 * them back themselves, since the limit holds for the whole process and the clean-up needs to list
 * the folder.
 */
#include "platform/posix_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../plain_user_rights.h"

namespace linesmith::platform {
namespace {

// The folder's name holds the process id and the test's name, so tests running at the same time
// keep apart; anything left under that name is removed first.
class PosixFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("linesmith-files-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    // Does not restore permissions, so a test that takes rights from the folder must give them
    // back before it ends.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void writeFile(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before the next step opens it.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string readFile(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path dir_;
};

// A view of the text, not a copy. A literal makes a temporary string that lives to the end of the
// full expression, long enough for a call such as writeAt; a span kept in a variable would dangle.
std::span<const std::uint8_t> asBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST_F(PosixFile, ReadsAtOffsetsAndShortAtTheEnd) {
    writeFile("FOOTBALL.DAT", "0123456789");
    auto file = PosixRecordFile::open(dir_ / "FOOTBALL.DAT", FileAccess::ReadOnly);
    EXPECT_EQ(file->size(), 10u);
    EXPECT_EQ(file->name(), "FOOTBALL.DAT");
    std::array<std::uint8_t, 4> out{};
    EXPECT_EQ(file->readAt(3, out), 4u);
    EXPECT_EQ(out, (std::array<std::uint8_t, 4>{'3', '4', '5', '6'}));
    // Of ten bytes only two are left at offset 8, and none at 100: a short count, not an
    // exception, marks the end of the file.
    EXPECT_EQ(file->readAt(8, out), 2u);
    EXPECT_EQ(file->readAt(100, out), 0u);
}

TEST_F(PosixFile, WritesGrowTheFileAndReachItAtOnce) {
    writeFile("FOOTBALL.DAT", "abc");
    auto file = PosixRecordFile::open(dir_ / "FOOTBALL.DAT", FileAccess::ReadWrite);
    file->writeAt(1, asBytes("XY"));
    // Writing at 6 in a file of three bytes leaves a gap at 3 to 5, which reads as zeros and makes
    // the size 7. The length is given to the expected string because those zeros would otherwise
    // end it after "aXY".
    file->writeAt(6, asBytes("Z"));
    EXPECT_EQ(readFile("FOOTBALL.DAT"), std::string("aXY\0\0\0Z", 7));
    EXPECT_EQ(file->size(), 7u);
}

TEST_F(PosixFile, WriteSurvivesTheProcessBeingKilledRightAfter) {
    writeFile("FOOTBALL.DAT", std::string(32, ' '));
    // The child kills itself with a signal that cannot be caught, so no destructor or buffer flush
    // runs. What the parent then finds had already been handed to the system by writeAt.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto file = PosixRecordFile::open(dir_ / "FOOTBALL.DAT", FileAccess::ReadWrite);
        file->writeAt(0, asBytes("written"));
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Confirms that the child died of the signal; an ordinary exit could have flushed a buffer and
    // proved nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(readFile("FOOTBALL.DAT").substr(0, 7), "written");
}

TEST_F(PosixFile, OpenErrorsNameTheFile) {
    try {
        PosixRecordFile::open(dir_ / "SCHEDULE.91", FileAccess::ReadOnly);
        FAIL() << "a missing file opened";
    } catch (const league::LeagueFileError& error) {
        EXPECT_NE(std::string(error.what()).find("\"SCHEDULE.91\""), std::string::npos)
            << error.what();
    }
    // A symbolic link is not followed; a folder or a FIFO is not a data file (and a FIFO
    // does not block the open).
    writeFile("real", "x");
    // The target is a plain file that exists, so only the link itself can be the reason for the
    // refusal.
    std::filesystem::create_symlink(dir_ / "real", dir_ / "FOOTBALL.DAT");
    EXPECT_THROW(PosixRecordFile::open(dir_ / "FOOTBALL.DAT", FileAccess::ReadWrite),
                 league::LeagueFileError);
    std::filesystem::create_directory(dir_ / "1990FOOT.DAT");
    EXPECT_THROW(PosixRecordFile::open(dir_ / "1990FOOT.DAT", FileAccess::ReadOnly),
                 league::LeagueFileError);
    // Nothing has the FIFO open for writing, so a plain blocking open for reading would hang here.
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    EXPECT_THROW(PosixRecordFile::open(dir_ / "fifo", FileAccess::ReadOnly),
                 league::LeagueFileError);
}

TEST_F(PosixFile, FailedWritesAreReported) {
    writeFile("FOOTBALL.DAT", "abc");
    auto readOnly = PosixRecordFile::open(dir_ / "FOOTBALL.DAT", FileAccess::ReadOnly);
    EXPECT_THROW(readOnly->writeAt(0, asBytes("x")), league::LeagueFileError);
    EXPECT_EQ(readFile("FOOTBALL.DAT"), "abc");

    // A file that cannot grow (as on a full disk): the write fails and says so.
    auto file = PosixRecordFile::open(dir_ / "FOOTBALL.DAT", FileAccess::ReadWrite);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error that can be reported.
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The write at 32 begins past the limit of 16, so not even a part of it fits. Only the soft
    // limit is lowered, which an ordinary user may raise again afterwards.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(file->writeAt(32, asBytes("beyond")), league::LeagueFileError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
}

TEST_F(PosixFile, CreateRefusesAnExistingFileUnlessOverwriting) {
    auto created = PosixRecordFile::create(dir_ / "new.dat", false);
    created->writeAt(0, asBytes("first"));
    // Lets go of the file first, so the refusal that follows comes from its existing and not from
    // its being held open.
    created.reset();
    EXPECT_THROW(PosixRecordFile::create(dir_ / "new.dat", false), league::LeagueFileError);
    EXPECT_EQ(readFile("new.dat"), "first");
    auto again = PosixRecordFile::create(dir_ / "new.dat", true);
    // Overwriting empties the file at once: the five bytes of "first" are gone before anything is
    // written.
    EXPECT_EQ(again->size(), 0u);
}

// The replacement goes to a file made for it alone: a hard link planted under the temporary
// name is never written through, a FIFO there never blocks, and neither is removed unless
// it is a plain file.
TEST_F(PosixFile, ReplaceWritesOnlyThroughAFileItCreated) {
    // Lies beside the test's folder and not in it, so that it is not counted below, and TearDown
    // does not remove it.
    const auto outside = std::filesystem::temp_directory_path() /
                         ("linesmith-outside-" + std::to_string(::getpid()));
    std::ofstream(outside, std::ios::binary) << "outside";
    writeFile("FOOTBALL.DAT", "old");
    // A hard link is a second name for the same file, so opening the temporary name and writing
    // there would change the outside file too.
    std::filesystem::create_hard_link(outside, dir_ / "FOOTBALL.DAT.new");
    replaceFileContents(dir_ / "FOOTBALL.DAT", asBytes("new league"));
    EXPECT_EQ(readFile("FOOTBALL.DAT"), "new league");
    std::ifstream in(outside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside");
    std::filesystem::remove(outside);
    // The old link was removed and its name is free again; the outside file lost only that name,
    // not its bytes.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FOOTBALL.DAT.new"));

    // With the FIFO left in place the usual temporary name is taken, so the replacement has to go
    // through another one.
    ASSERT_EQ(::mkfifo((dir_ / "FOOTBALL.DAT.new").c_str(), 0600), 0);
    replaceFileContents(dir_ / "FOOTBALL.DAT", asBytes("third"));
    EXPECT_EQ(readFile("FOOTBALL.DAT"), "third");
    EXPECT_TRUE(std::filesystem::is_fifo(dir_ / "FOOTBALL.DAT.new"));
    // Only the file itself, the FIFO left alone, and no temporary file of this run.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                            std::filesystem::directory_iterator()),
              2);
}

// A failure after the rename (the folder cannot be opened for its flush) is told apart: the
// file holds the new bytes, and the flush alone can be done again.
TEST_F(PosixFile, AFolderThatCannotBeFlushedAfterTheRenameIsToldApart) {
    // Root could open the folder whatever its mode, and the failure looked for here would not
    // happen.
    REQUIRE_PLAIN_USER_RIGHTS();
    writeFile("FOOTBALL.DAT", "old");
    // Names can be made and renamed in the folder, but it cannot be opened to be read.
    std::filesystem::permissions(
        dir_, std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec,
        std::filesystem::perm_options::replace);
    EXPECT_THROW(replaceFileContents(dir_ / "FOOTBALL.DAT", asBytes("new league")),
                 league::LeagueFileNotFlushed);
    // Trying the flush again while the folder is still closed fails in the same way, so the caller
    // can tell that it is still owed.
    EXPECT_THROW(flushReplacedFile(dir_ / "FOOTBALL.DAT"), league::LeagueFileNotFlushed);
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    // The exception came after the rename, so the new bytes are in place; the flush below then
    // needs no second write.
    EXPECT_EQ(readFile("FOOTBALL.DAT"), "new league");
    EXPECT_NO_THROW(flushReplacedFile(dir_ / "FOOTBALL.DAT"));
    try {
        // The folder is closed again to look at the message, which must say both that the file was
        // written and why the flush failed.
        std::filesystem::permissions(
            dir_, std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec,
            std::filesystem::perm_options::replace);
        replaceFileContents(dir_ / "FOOTBALL.DAT", asBytes("third"));
        ADD_FAILURE() << "no failure";
    } catch (const league::LeagueFileNotFlushed& e) {
        EXPECT_NE(std::string(e.what()).find("\"FOOTBALL.DAT\" was written"), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
    }
    // Without the right to read the folder TearDown could not list it to empty it.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
}

TEST_F(PosixFile, DataFilesOpenByFolder) {
    writeFile("FOOTBALL.DAT", std::string(1440, '\0'));
    writeFile("SCHEDULE.91", std::string(1960, '\0'));
    league::LeagueFile league = openLeagueFile(dir_);
    league.writeDate("09/01/91");
    // Opens the file a second time while the first is still open, so the date must have reached
    // the file and not just the object.
    EXPECT_EQ(openLeagueFile(dir_).readDate(), "09/01/91");
    EXPECT_TRUE(openScheduleFile(dir_).isComplete());
    // No file for the prior season was made here, so opening it throws and does not create an
    // empty one.
    EXPECT_THROW(openPriorSeasonFile(dir_), league::LeagueFileError);
}

}  // namespace
}  // namespace linesmith::platform
