// One Linesmith at a time on a season folder: an advisory lock held for the whole run, so
// that two runs can never interleave their writes to the folder's FOOTBALL.DAT.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace linesmith::platform {

class SeasonLock {
  public:
    // Takes the lock on the folder without waiting. Empty when another process holds it
    // (or the folder cannot be opened; `why` then says which).
    static std::optional<SeasonLock> acquire(const std::filesystem::path& dir, std::string& why);

    SeasonLock(SeasonLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    SeasonLock& operator=(SeasonLock&&) = delete;
    SeasonLock(const SeasonLock&) = delete;
    SeasonLock& operator=(const SeasonLock&) = delete;
    ~SeasonLock();

  private:
    explicit SeasonLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace linesmith::platform
