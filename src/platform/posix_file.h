// Data files on disk as record devices: positioned reads, and writes that are flushed to
// the disk (fdatasync) before they return.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "league/file_entry.h"
#include "league/league_file.h"
#include "league/record_device.h"
#include "league/schedule_file.h"

namespace linesmith::platform {

enum class FileAccess {
    ReadOnly,
    ReadWrite,
};

class PosixRecordFile : public league::RecordDevice {
  public:
    // Opens an existing file (never creates it; a symbolic link is refused). Throws
    // league::LeagueFileError naming the file when it cannot be opened.
    static std::unique_ptr<PosixRecordFile> open(const std::filesystem::path& path,
                                                 FileAccess access);
    // Creates a file for writing: fails when it exists unless overwrite is set, in which
    // case it is emptied.
    static std::unique_ptr<PosixRecordFile> create(const std::filesystem::path& path,
                                                   bool overwrite);

    ~PosixRecordFile() override;
    PosixRecordFile(const PosixRecordFile&) = delete;
    PosixRecordFile& operator=(const PosixRecordFile&) = delete;

    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) override;
    void writeAt(std::uint64_t offset, std::span<const std::uint8_t> data) override;
    std::uint64_t size() const override;
    std::string name() const override;

  private:
    PosixRecordFile(int fd, std::filesystem::path path);
    int fd_;
    std::filesystem::path path_;
};

// The whole contents of the league file at `path`, read to be changed in memory and handed
// back with replaceFileContents. The file is opened for writing, so that one that could not
// take the change is reported before anything is done; bytes after the records are kept,
// but a file over league::kLargestLeagueFileBytes is no league file and is refused rather
// than read whole. Throws league::LeagueFileError naming the file.
std::vector<std::uint8_t> readLeagueFileContents(const std::filesystem::path& path);

// Replaces the whole contents of the file at `path` in one step, so that a crash at any
// moment leaves either the old or the new bytes: they go to a file created afresh beside it
// ("<name>.new" when that name is free), which is flushed to the disk and renamed over the
// file, and then the folder is flushed. The file's
// permission bits are kept; a symbolic link, or a file this process may not write, is
// refused. Throws league::LeagueFileError naming the file on failure, leaving the file as it
// was; league::LeagueFileNotFlushed when only the folder's flush after the rename failed,
// the file then holding the new bytes (flushFolderOf does that step again).
void replaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Deletes the file at `path` (none there is no failure) and flushes the folder, so that the
// name is gone from the disk before the call returns. Throws league::LeagueFileError.
void removeFileDurably(const std::filesystem::path& path);
// Flushes the folder that holds `path`, so that a name made or renamed in it reaches the
// disk. Returns 0, or the errno of the open or the fsync that failed.
int flushFolderOf(const std::filesystem::path& path);
// flushFolderOf for a file replaced by replaceFileContents: throws
// league::LeagueFileNotFlushed naming the file when the flush failed.
void flushReplacedFile(const std::filesystem::path& path);

// What stands at `path`, read without following a link (missing when it cannot be read).
league::SeasonFileEntry describeEntry(const std::filesystem::path& path);

// The three data files in a folder (the program uses the current directory).
league::LeagueFile openLeagueFile(const std::filesystem::path& dir);
league::ScheduleFile openScheduleFile(const std::filesystem::path& dir);
league::PriorSeasonFile openPriorSeasonFile(const std::filesystem::path& dir);

}  // namespace linesmith::platform
