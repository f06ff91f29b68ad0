#include "platform/season_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace linesmith::platform {

// The lock is on the folder rather than on FOOTBALL.DAT itself: the file is replaced in one
// step (a new file renamed over it) when a game is settled, and a lock on the old file would
// not stop a second run from locking the new one.
std::optional<SeasonLock> SeasonLock::acquire(const std::filesystem::path& dir, std::string& why) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open the folder " + dir.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        ::close(fd);
        why = error == EWOULDBLOCK
                  ? "the season in " + dir.string() + " is already open in another Linesmith"
                  : "cannot lock the folder " + dir.string() + ": " + std::strerror(error);
        return std::nullopt;
    }
    return SeasonLock(fd);
}

SeasonLock::~SeasonLock() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the last descriptor releases the lock
    }
}

}  // namespace linesmith::platform
