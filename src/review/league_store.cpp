#include "review/league_store.h"

#include <string>

#include "league/league_file.h"
#include "platform/posix_file.h"

namespace linesmith::review {

namespace {

// Bytes after the 45 records are kept, but a file this much larger is no league file and
// would be read whole into memory and written back whole after every game.
constexpr std::uint64_t kLargestLeagueFile = 1 << 20;

}  // namespace

FolderLeagueStore::FolderLeagueStore(std::filesystem::path folder)
    : path_(std::move(folder) / league::kLeagueFileName) {}

std::vector<std::uint8_t> FolderLeagueStore::load() {
    // Opened for writing so that a file the review could not save is reported at once.
    const auto file = platform::PosixRecordFile::open(path_, platform::FileAccess::readWrite);
    if (file->size() > kLargestLeagueFile) {
        throw league::LeagueFileError("\"" + file->name() + "\" (" + path_.string() + ") is " +
                                      std::to_string(file->size()) +
                                      " bytes, too large for a league file");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->size()));
    bytes.resize(file->readAt(0, bytes));
    return bytes;
}

void FolderLeagueStore::replace(std::span<const std::uint8_t> bytes) {
    platform::replaceFileContents(path_, bytes);
}

}  // namespace linesmith::review
