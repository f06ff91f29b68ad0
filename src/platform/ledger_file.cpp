/*
 * Keeps one text file of a season folder as a single string: loaded whole, extended from a byte
 * offset, or swapped for new contents. Loading and extending first look at what stands under the
 * name, then open it without following links, and then check the open descriptor again, because
 * the entry can change between those steps. Extending cuts, writes and flushes in that order,
 * while a full swap is left to replaceFileContents.
 */
#include "platform/ledger_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string>

#include "league/limits.h"
#include "platform/file_calls.h"
#include "platform/posix_file.h"

namespace linesmith::platform {
namespace {

// Owns a descriptor so that the throws below cannot leak it. It may hold the negative result of a
// failed open, which is never closed, so callers wrap first and test afterwards.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same number twice, and the second close could hit a file opened in
    // between.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Anything but a regular file under the ledger's name is refused, named for what it is: a
// link would send the season's history elsewhere, a FIFO would block, a folder cannot be read.
void refuseAnythingButAFile(const std::filesystem::path& path, const std::string& name) {
    using Kind = league::SeasonFileEntry::Kind;
    // An entry that cannot be examined comes back as missing and passes here; the open that
    // follows then reports the real reason.
    const Kind kind = describeEntry(path).kind;
    if (kind == Kind::Missing || kind == Kind::RegularFile) {
        return;
    }
    const std::string what =
        kind == Kind::Link
            ? "is a symbolic link: the season's files must be regular files in the folder"
        : kind == Kind::Folder ? "is a folder, not a regular file"
        : kind == Kind::Fifo   ? "is a FIFO (a named pipe), not a regular file"
                               : "is not a regular file";
    throw league::LedgerError(name, 0, "\"" + path.string() + "\" " + what, kind);
}

}  // namespace

FolderLedgerStorage::FolderLedgerStorage(const std::filesystem::path& folder)
    : path_(folder / league::kLedgerFileName) {}

FolderLedgerStorage::FolderLedgerStorage(const std::filesystem::path& folder,
                                         std::string_view fileName)
    : path_(folder / fileName) {}

std::string FolderLedgerStorage::name() const {
    return path_.filename().string();
}

std::optional<std::string> FolderLedgerStorage::load() {
    auto fail = [this](const std::string& what, int error) -> league::LedgerError {
        return league::LedgerError(name(), 0,
                                   what + " (" + path_.string() + "): " + std::strerror(error));
    };
    refuseAnythingButAFile(path_, name());
    // O_NONBLOCK keeps a FIFO from blocking the open.
    const Descriptor fd(
        file_calls::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        // No file gives nullopt, while an empty file gives an empty string, so callers can tell
        // the two apart.
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw fail("Cannot open", errno);
    }
    struct stat info {};
    if (file_calls::fstat(fd.get(), &info) != 0) {
        throw fail("Cannot open", errno);
    }
    // A FIFO put under the name after the first check opens without error because of O_NONBLOCK,
    // so the descriptor itself is tested.
    if (!S_ISREG(info.st_mode)) {
        throw fail("Not a regular file", EINVAL);
    }
    // Tested before the buffer is allocated, so an oversized file costs no memory. A file of
    // exactly the limit is accepted.
    if (static_cast<std::uint64_t>(info.st_size) > league::kLargestLedgerBytes) {
        throw league::ledgerTooLarge(name(), static_cast<std::uint64_t>(info.st_size));
    }
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    // pread may return less than was asked, so `done` serves as both buffer position and file
    // offset. With 10000 bytes and a first read of 4096, the next asks for 5904 at offset 4096.
    while (done < text.size()) {
        const ssize_t got = file_calls::pread(fd.get(), text.data() + done, text.size() - done,
                                              static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw fail("Cannot read", errno);
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    // If the file shrank after fstat, the loop stopped early and the unused zero bytes are cut off
    // here.
    text.resize(done);
    return text;
}

// `offset` is the number of leading bytes to keep. With a file of 120 bytes, offset 100 and 30 new
// bytes, the file is cut to 100 and ends at 130.
void FolderLedgerStorage::writeFrom(std::uint64_t offset, std::string_view bytes) {
    auto fail = [this](const std::string& what, int error) -> league::LedgerError {
        return league::LedgerError(name(), 0,
                                   what + " (" + path_.string() + "): " + std::strerror(error));
    };
    refuseAnythingButAFile(path_, name());
    bool created = false;
    // Tried without O_CREAT first, so that `created` is known for the folder flush at the end.
    int raw = file_calls::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (raw < 0 && errno == ENOENT) {
        // O_EXCL makes this fail if another process made the name since the first open, rather
        // than write into its file.
        raw = file_calls::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               0644);
        created = raw >= 0;
    }
    const Descriptor fd(raw);
    if (fd.get() < 0) {
        throw fail("Cannot write", errno);
    }
    struct stat info {};
    if (file_calls::fstat(fd.get(), &info) != 0) {
        throw fail("Cannot write", errno);
    }
    if (!S_ISREG(info.st_mode)) {
        throw fail("Not a regular file", EINVAL);
    }
    // Writing beyond the end would leave a gap of zero bytes. A file just created has size 0, so
    // it passes only with offset 0.
    if (static_cast<std::uint64_t>(info.st_size) < offset) {
        throw league::LedgerError(name(), 0,
                                  "Cannot write (" + path_.string() +
                                      "): the file was cut short while it was being written");
    }
    // When the size equals the offset there is nothing to cut, and the write is a plain append.
    if (static_cast<std::uint64_t>(info.st_size) > offset &&
        file_calls::ftruncate(fd.get(), static_cast<off_t>(offset)) != 0) {
        throw fail("Cannot write", errno);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = file_calls::pwrite(fd.get(), bytes.data() + done, bytes.size() - done,
                                               static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw fail("Cannot write", errno);
        }
        done += static_cast<std::size_t>(put);
    }
    // Comes after both the cut and the write, so one flush covers the new length and the new
    // bytes.
    while (file_calls::fsync(fd.get()) != 0) {
        if (errno != EINTR) {
            throw fail("Cannot write", errno);
        }
    }
    // A file that was already there keeps its folder entry, so it needs no folder flush.
    if (created) {
        // The new name must reach the disk too.
        if (const int error = flushFolderOf(path_); error != 0) {
            throw fail("Cannot write", error);
        }
    }
}

void FolderLedgerStorage::replace(std::string_view bytes) {
    try {
        replaceFileContents(
            path_, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const league::LeagueFileError& e) {
        // The message already names the file and its path, so it is passed on unchanged.
        throw league::LedgerError(name(), 0, e.what());
    }
}

}  // namespace linesmith::platform
