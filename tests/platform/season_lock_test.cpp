// A season folder is held by one run at a time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/season_lock.h"

namespace fs = std::filesystem;
using linesmith::platform::SeasonLock;

// Both attempts come from one process, so the lock must conflict between two holders inside it
// too; POSIX fcntl record locks, which belong to the whole process, would let the second through.
TEST(SeasonLock, ASecondRunIsRefusedUntilTheFirstEnds) {
    fs::path dir = fs::temp_directory_path() / ("season-lock-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string why;
    {
        auto first = SeasonLock::acquire(dir, why);
        ASSERT_TRUE(first.has_value()) << why;
        auto second = SeasonLock::acquire(dir, why);
        EXPECT_FALSE(second.has_value());
        EXPECT_NE(why.find("already open in another Linesmith"), std::string::npos) << why;
    }
    // The first lock ended with the block above, and the folder can be taken again without any
    // other cleanup.
    EXPECT_TRUE(SeasonLock::acquire(dir, why).has_value()) << why;
    fs::remove_all(dir);

    EXPECT_FALSE(SeasonLock::acquire(dir / "missing", why).has_value());
    EXPECT_NE(why.find("cannot open the folder"), std::string::npos) << why;
}
