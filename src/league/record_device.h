// Random access to the bytes of one data file, behind an interface so that league code never
// calls the operating system itself. The platform layer implements it for real files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace linesmith::league {

// A data file could not be opened, read or written. The message names the file.
class LeagueFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The file was replaced by its new bytes, but the step that makes the replacement durable
// (flushing the folder that holds its name) failed: the new bytes are what the file holds.
class LeagueFileNotFlushed : public LeagueFileError {
  public:
    using LeagueFileError::LeagueFileError;
};

class RecordDevice {
  public:
    virtual ~RecordDevice() = default;

    // Copies up to out.size() bytes from offset into out and returns how many were there;
    // fewer (possibly 0) at the end of the file. Throws LeagueFileError on a read error.
    virtual std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;

    // Writes all bytes at offset (growing the file if needed). The bytes have reached the
    // file (are durable) when it returns; throws LeagueFileError when they could not be.
    virtual void writeAt(std::uint64_t offset, std::span<const std::uint8_t> data) = 0;

    // The current length of the file in bytes.
    virtual std::uint64_t size() const = 0;

    // The file's name for messages ("FOOTBALL.DAT").
    virtual std::string name() const = 0;
};

// A file kept in memory, for tests and tools.
class MemoryRecordDevice : public RecordDevice {
  public:
    explicit MemoryRecordDevice(std::string name = "memory", std::vector<std::uint8_t> bytes = {})
        : name_(std::move(name)), bytes_(std::move(bytes)) {}

    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) override;
    void writeAt(std::uint64_t offset, std::span<const std::uint8_t> data) override;
    std::uint64_t size() const override { return bytes_.size(); }
    std::string name() const override { return name_; }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

    // When set, every write fails with LeagueFileError and changes nothing.
    void setFailWrites(bool fail) { failWrites_ = fail; }

  private:
    std::string name_;
    std::vector<std::uint8_t> bytes_;
    bool failWrites_ = false;
};

}  // namespace linesmith::league
