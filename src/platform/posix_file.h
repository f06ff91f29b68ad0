// Data files on disk as record devices: positioned reads, and writes that are flushed to
// the disk (fdatasync) before they return.
#pragma once

#include <filesystem>
#include <memory>

#include "league/league_file.h"
#include "league/record_device.h"
#include "league/schedule_file.h"

namespace linesmith::platform {

enum class FileAccess {
    readOnly,
    readWrite,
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

// The three data files in a folder (the program uses the current directory).
league::LeagueFile openLeagueFile(const std::filesystem::path& dir);
league::ScheduleFile openScheduleFile(const std::filesystem::path& dir);
league::PriorSeasonFile openPriorSeasonFile(const std::filesystem::path& dir);

}  // namespace linesmith::platform
