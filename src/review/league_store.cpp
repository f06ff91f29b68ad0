#include "review/league_store.h"

#include "league/league_file.h"
#include "platform/posix_file.h"

namespace linesmith::review {

FolderLeagueStore::FolderLeagueStore(std::filesystem::path folder)
    : path_(std::move(folder) / league::kLeagueFileName) {}

std::vector<std::uint8_t> FolderLeagueStore::load() {
    // Opened for writing so that a file the review could not save is reported at once.
    const auto file = platform::PosixRecordFile::open(path_, platform::FileAccess::readWrite);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->size()));
    bytes.resize(file->readAt(0, bytes));
    return bytes;
}

void FolderLeagueStore::replace(std::span<const std::uint8_t> bytes) {
    platform::replaceFileContents(path_, bytes);
}

}  // namespace linesmith::review
