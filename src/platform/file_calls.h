// The calls by which the data files reach the disk, with a seam for tests: a fault set with
// setFileFault makes any one of them fail with the errno it gives, as a full disk or a
// failing drive would, so that every step of a change can be made to fail in turn.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

namespace linesmith::platform {

enum class FileCall { Open, Stat, Read, Write, Truncate, Sync, Chmod, Close, Rename };

// Asked before each call: 0 lets it go ahead, an errno makes it fail with that. Nothing set:
// every call goes ahead.
using FileFault = std::function<int(FileCall)>;
void setFileFault(FileFault fault);
int fileFault(FileCall call);

namespace file_calls {

inline bool failed(FileCall call) {
    if (const int error = fileFault(call); error != 0) {
        errno = error;
        return true;
    }
    return false;
}

inline int open(const char* path, int flags, mode_t mode = 0) {
    return failed(FileCall::Open) ? -1 : ::open(path, flags, mode);
}
inline int fstat(int fd, struct stat* info) {
    return failed(FileCall::Stat) ? -1 : ::fstat(fd, info);
}
inline int lstat(const char* path, struct stat* info) {
    return failed(FileCall::Stat) ? -1 : ::lstat(path, info);
}
inline ssize_t pread(int fd, void* out, std::size_t size, off_t offset) {
    return failed(FileCall::Read) ? -1 : ::pread(fd, out, size, offset);
}
inline ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset) {
    return failed(FileCall::Write) ? -1 : ::pwrite(fd, data, size, offset);
}
inline ssize_t write(int fd, const void* data, std::size_t size) {
    return failed(FileCall::Write) ? -1 : ::write(fd, data, size);
}
inline int ftruncate(int fd, off_t size) {
    return failed(FileCall::Truncate) ? -1 : ::ftruncate(fd, size);
}
inline int fsync(int fd) {
    return failed(FileCall::Sync) ? -1 : ::fsync(fd);
}
inline int fdatasync(int fd) {
    return failed(FileCall::Sync) ? -1 : ::fdatasync(fd);
}
inline int fchmod(int fd, mode_t mode) {
    return failed(FileCall::Chmod) ? -1 : ::fchmod(fd, mode);
}
// The descriptor is released whatever the answer.
inline int close(int fd) {
    const int error = fileFault(FileCall::Close);
    const int closed = ::close(fd);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return closed;
}
inline int rename(const char* from, const char* to) {
    return failed(FileCall::Rename) ? -1 : ::rename(from, to);
}

}  // namespace file_calls
}  // namespace linesmith::platform
