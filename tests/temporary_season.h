// A season folder of a test's own: fresh as `linesmith-data new` makes it (or empty, for a
// test that writes its own files), removed with everything in it when it goes. A test may
// have made the folder or its files read-only: their modes are put back first.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "tools/season_tools/season_data.h"

namespace linesmith::testing {

// "PREFIX-PID-SUITE-TEST" in the system's temporary folder: no other test, nor the same
// test of another run, shares it.
inline std::filesystem::path testFolder(const std::string& prefix) {
    std::string name = prefix + "-" + std::to_string(::getpid());
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name += std::string("-") + info->test_suite_name() + "-" + info->name();
    }
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests' names
    return std::filesystem::temp_directory_path() / name;
}

class TemporarySeason {
  public:
    enum class Contents { fresh, empty };

    explicit TemporarySeason(std::filesystem::path dir, Contents contents = Contents::fresh)
        : dir_(std::move(dir)) {
        remove(dir_);
        if (contents == Contents::fresh) {
            tools::makeFreshSeason(dir_, std::filesystem::path(LINESMITH_SOURCE_DIR) / "data",
                                   false);
        } else {
            std::filesystem::create_directories(dir_);
        }
    }
    ~TemporarySeason() { remove(dir_); }
    TemporarySeason(const TemporarySeason&) = delete;
    TemporarySeason& operator=(const TemporarySeason&) = delete;

    const std::filesystem::path& path() const { return dir_; }

    // The folder and everything in it, whatever modes a test left them with.
    static void remove(const std::filesystem::path& dir) {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (!fs::exists(dir, ec)) {
            return;
        }
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        // A link is removed, not followed: what it points to is no test's to change.
        for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
            if (entry.is_symlink(ec)) {
                continue;
            }
            fs::permissions(entry.path(),
                            entry.is_directory(ec) ? fs::perms::owner_all
                                                   : fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::add, ec);
        }
        fs::remove_all(dir, ec);
    }

  private:
    std::filesystem::path dir_;
};

}  // namespace linesmith::testing
