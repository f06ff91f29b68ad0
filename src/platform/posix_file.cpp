/*
 * Gives positioned reads and writes on an open file, and replaces or removes whole files so that
 * the change reaches the disk. PosixRecordFile objects come from its open and create, which pass
 * on a valid descriptor that the object then owns. A replacement is built in a neighbouring file,
 * flushed, renamed over the old one and made lasting by flushing the folder; that order is what
 * keeps the old contents intact until the new ones are complete. Most failures go through one
 * helper that turns an errno value into a league::LeagueFileError.
 */
#include "platform/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "league/limits.h"
#include "platform/file_calls.h"

namespace linesmith::platform {
namespace {

// The error comes in as a value, so callers can save errno, clean up with calls that may change
// it, and still report the first cause. As it never returns, code after a call to it is not
// reached.
[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw league::LeagueFileError(what + " \"" + path.filename().string() + "\" (" + path.string() +
                                  "): " + std::strerror(error));
}

// A new file beside `path` for its replacement, made by this call alone: created exclusively
// (never through a link, a FIFO or a file someone left there), so nothing else shares it.
// "<name>.new" is taken when free; one left over by a stopped run is removed when it is a
// plain file, and anything else there is left alone and a name of this process's own used.
int createTemporaryBeside(const std::filesystem::path& path, mode_t mode,
                          std::filesystem::path& temp) {
    // Attempt 0 is the plain ".new" name and attempts 1 to 100 add the process id and the number,
    // so 101 names are tried. For process 4321 the second name ends in ".new.4321.1".
    constexpr int kNames = 100;
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    for (int attempt = 0; attempt <= kNames; ++attempt) {
        temp = path;
        temp += ".new";
        if (attempt > 0) {
            temp += "." + std::to_string(::getpid()) + "." + std::to_string(attempt);
        }
        int fd = file_calls::open(temp.c_str(), flags, mode);
        if (fd < 0 && errno == EEXIST) {
            // lstat looks at the entry itself, so a link to a regular file does not count as one
            // and is not removed. If another process takes the name between the unlink and the
            // second open, O_EXCL fails again and the loop moves on.
            struct stat stale {};
            if (file_calls::lstat(temp.c_str(), &stale) == 0 && S_ISREG(stale.st_mode) &&
                ::unlink(temp.c_str()) == 0) {
                fd = file_calls::open(temp.c_str(), flags, mode);
            }
        }
        if (fd < 0) {
            // A taken name leads to the next attempt; other errors end the search.
            if (errno == EEXIST) {
                continue;
            }
            fail("Cannot write", path, errno);
        }
        struct stat info {};
        // A link count other than 1 would mean that the file has another name, or none, and so is
        // not this call's alone.
        if (file_calls::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
            ::close(fd);
            ::unlink(temp.c_str());
            fail("Cannot write", path, EEXIST);
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // The caller now owns the descriptor and must also rename or delete the file named in
        // `temp`.
        return fd;
    }
    fail("Cannot write", path, EEXIST);
}

}  // namespace

PosixRecordFile::PosixRecordFile(int fd, std::filesystem::path path)
    : fd_(fd), path_(std::move(path)) {}

// Both factories construct the object only with a descriptor that opened, so no test for a
// negative value is needed.
PosixRecordFile::~PosixRecordFile() {
    ::close(fd_);
}

std::unique_ptr<PosixRecordFile> PosixRecordFile::open(const std::filesystem::path& path,
                                                       FileAccess access) {
    // O_NONBLOCK keeps a FIFO from blocking the open; it is cleared once the file is known
    // to be a regular file.
    const int flags =
        (access == FileAccess::ReadOnly ? O_RDONLY : O_RDWR) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    const int fd = file_calls::open(path.c_str(), flags);
    // A symbolic link ends here as well: O_NOFOLLOW makes the open fail with ELOOP.
    if (fd < 0) {
        fail(errno == ENOENT ? "File not found:" : "Cannot open", path, errno);
    }
    struct stat info {};
    if (file_calls::fstat(fd, &info) != 0) {
        // Kept before close, which may overwrite errno.
        const int error = errno;
        ::close(fd);
        fail("Cannot open", path, error);
    }
    // A folder opened read-only gets this far, as do devices and FIFOs. fstat succeeded, so errno
    // says nothing useful and EINVAL is given instead.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        fail("Not a regular file:", path, EINVAL);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<PosixRecordFile>(new PosixRecordFile(fd, path));
}

std::unique_ptr<PosixRecordFile> PosixRecordFile::create(const std::filesystem::path& path,
                                                         bool overwrite) {
    // O_TRUNC empties an existing file and O_EXCL refuses it; exactly one of them is set.
    const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL);
    const int fd = file_calls::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        fail(errno == EEXIST ? "Already exists:" : "Cannot create", path, errno);
    }
    // The new name must reach the disk too: flush the folder that holds it.
    if (const int error = flushFolderOf(path); error != 0) {
        ::close(fd);
        fail("Cannot create", path, error);
    }
    return std::unique_ptr<PosixRecordFile>(new PosixRecordFile(fd, path));
}

// Returns fewer bytes than asked only at the end of the file. With 100 bytes in the file, reading
// 32 at offset 90 returns 10, and reading at offset 100 returns 0.
std::size_t PosixRecordFile::readAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = file_calls::pread(fd_, out.data() + done, out.size() - done,
                                              static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("Cannot read", path_, errno);
        }
        if (got == 0) {
            break;  // end of file
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// pwrite may take only part of the data, so the loop goes on from offset + done. Writing past the
// current end makes the file longer.
void PosixRecordFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t put = file_calls::pwrite(fd_, data.data() + done, data.size() - done,
                                               static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("Cannot write", path_, errno);
        }
        done += static_cast<std::size_t>(put);
    }
    // fdatasync also flushes a changed file length, since the data could not be read back without
    // it, but may leave out times. It runs even when `data` is empty.
    while (file_calls::fdatasync(fd_) != 0) {
        if (errno != EINTR) {
            fail("Cannot write", path_, errno);
        }
    }
}

// Asked of the system at each call, so it includes what writeAt has added.
std::uint64_t PosixRecordFile::size() const {
    struct stat info {};
    if (file_calls::fstat(fd_, &info) != 0) {
        fail("Cannot read", path_, errno);
    }
    return static_cast<std::uint64_t>(info.st_size);
}

std::string PosixRecordFile::name() const {
    return path_.filename().string();
}

std::vector<std::uint8_t> readLeagueFileContents(const std::filesystem::path& path) {
    const auto file = PosixRecordFile::open(path, FileAccess::ReadWrite);
    // Checked before the buffer is allocated; a file of exactly the limit is still read.
    if (file->size() > league::kLargestLeagueFileBytes) {
        throw league::LeagueFileError("\"" + file->name() + "\" (" + path.string() + ") is " +
                                      std::to_string(file->size()) +
                                      " bytes, too large for a league file");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->size()));
    // The span covers the full buffer while reading; afterwards the vector is cut to what was
    // read, in case the file became shorter after its size was taken.
    bytes.resize(file->readAt(0, bytes));
    return bytes;
}

void replaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // Used when nothing stands at `path` yet.
    mode_t mode = 0644;
    struct stat info {};
    // lstat rather than stat, so that a link is seen as a link and refused, not replaced by a
    // regular file.
    if (file_calls::lstat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            fail("Not a regular file:", path, EINVAL);
        }
        // Drops the file type and keeps the permission, set-id and sticky bits: 0100640 becomes
        // 0640.
        mode = info.st_mode & 07777;
        // The rename would replace a file that was made read-only: refuse, as a write
        // into the file itself would be refused.
        const int probe =
            file_calls::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (probe < 0) {
            fail("Cannot write", path, errno);
        }
        ::close(probe);
    } else if (errno != ENOENT) {
        // Only a missing file may be passed over; after other errors it is unknown what the rename
        // would replace.
        fail("Cannot write", path, errno);
    }
    std::filesystem::path temp;
    // From here until the rename succeeds, each way out must delete the temporary file.
    const int fd = createTemporaryBeside(path, mode, temp);
    // Takes errno as an argument before close and unlink can change it. It ends in a throw, so the
    // code after a call to it does not run.
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        fail("Cannot write", path, error);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = file_calls::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            abandon(errno);
        }
        done += static_cast<std::size_t>(put);
    }
    // The mode given to open is reduced by the umask: 0664 under umask 022 becomes 0644, and
    // fchmod sets it back to 0664. It comes before fsync so that the flush covers the permission
    // bits too.
    if (file_calls::fchmod(fd, mode) != 0 || file_calls::fsync(fd) != 0) {
        abandon(errno);
    }
    // Some file systems report a failed write only at close, so the result is checked while the
    // old file is still in place. `abandon` is not used here because it would close the descriptor
    // a second time.
    if (file_calls::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        fail("Cannot write", path, error);
    }
    // The temporary file lies in the same folder and so on the same file system, which rename
    // needs in order to swap the name in one step.
    if (file_calls::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        fail("Cannot write", path, error);
    }
    // The rename itself reaches the disk only with the folder.
    flushReplacedFile(path);
}

int flushFolderOf(const std::filesystem::path& path) {
    // A bare file name has an empty parent path, which cannot be opened, so "." stands for the
    // current directory.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int dirFd = file_calls::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        return errno;
    }
    int error = 0;
    while (file_calls::fsync(dirFd) != 0) {
        if (errno != EINTR) {
            // Saved before the close below, and returned rather than thrown so that each caller
            // can word its own failure.
            error = errno;
            break;
        }
    }
    ::close(dirFd);
    return error;
}

void flushReplacedFile(const std::filesystem::path& path) {
    if (const int error = flushFolderOf(path); error != 0) {
        // A type of its own, because the rename has already happened: the caller must not take
        // this to mean that the old contents are still there.
        throw league::LeagueFileNotFlushed(
            "\"" + path.filename().string() + "\" was written, but its folder (" +
            (path.has_parent_path() ? path.parent_path() : std::filesystem::path(".")).string() +
            ") could not be flushed to the disk: " + std::strerror(error));
    }
}

void removeFileDurably(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0) {
        // Nothing was removed by this call, so it returns without flushing the folder.
        if (errno == ENOENT) {
            return;
        }
        fail("Cannot remove", path, errno);
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        fail("Cannot remove", path, errno);
    }
    const int synced = ::fsync(dirFd);
    // Read before close can change it, and meaningful only when `synced` is not 0.
    const int error = errno;
    ::close(dirFd);
    if (synced != 0) {
        fail("Cannot remove", path, error);
    }
}

league::LeagueFile openLeagueFile(const std::filesystem::path& dir) {
    // Opened for writing as well as reading, unlike the schedule and the prior season below.
    return league::LeagueFile(
        PosixRecordFile::open(dir / league::kLeagueFileName, FileAccess::ReadWrite));
}

league::ScheduleFile openScheduleFile(const std::filesystem::path& dir) {
    return league::ScheduleFile(
        PosixRecordFile::open(dir / league::kScheduleFileName, FileAccess::ReadOnly));
}

league::PriorSeasonFile openPriorSeasonFile(const std::filesystem::path& dir) {
    return league::PriorSeasonFile(
        PosixRecordFile::open(dir / league::kPriorSeasonFileName, FileAccess::ReadOnly));
}

league::SeasonFileEntry describeEntry(const std::filesystem::path& path) {
    using Kind = league::SeasonFileEntry::Kind;
    struct stat info {};
    // Any failure counts here, not just a missing name: a path in a folder that may not be
    // searched gives the same default entry.
    if (::lstat(path.c_str(), &info) != 0) {
        return {};
    }
    if (S_ISREG(info.st_mode)) {
        return {Kind::RegularFile, static_cast<std::uint64_t>(info.st_size)};
    }
    // lstat does not follow links, so the link case can be reached. The size is given as 0 for
    // everything but a regular file.
    return {S_ISLNK(info.st_mode)    ? Kind::Link
            : S_ISDIR(info.st_mode)  ? Kind::Folder
            : S_ISFIFO(info.st_mode) ? Kind::Fifo
                                     : Kind::Other,
            0};
}

}  // namespace linesmith::platform
