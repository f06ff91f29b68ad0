// LEDGER.CSV in a season folder: read whole, and written by cutting off what follows the
// last whole line and appending, flushed to the disk before the call returns.
#pragma once

#include <filesystem>

#include "league/ledger.h"

namespace linesmith::platform {

class FolderLedgerStorage : public league::LedgerStorage {
  public:
    explicit FolderLedgerStorage(const std::filesystem::path& folder);
    // Another file of the folder kept the same way (the season's history).
    FolderLedgerStorage(const std::filesystem::path& folder, std::string_view fileName);

    // Opens the file read-only; a missing file is no ledger. A symbolic link or anything
    // but a regular file is refused.
    std::optional<std::string> load() override;
    // Creates the file when it is missing (and flushes the folder so its name is kept).
    void writeFrom(std::uint64_t offset, std::string_view bytes) override;
    void replace(std::string_view bytes) override;
    std::string name() const override;

  private:
    std::filesystem::path path_;
};

}  // namespace linesmith::platform
