/*
 * Binds the league file of one season folder to a path fixed at construction, and leaves reading
 * and whole-file replacement to the platform's file functions.
 */
#include "review/league_store.h"

#include "league/league_file.h"
#include "platform/posix_file.h"

namespace linesmith::review {

FolderLeagueStore::FolderLeagueStore(std::filesystem::path folder)
    : path_(std::move(folder) / league::kLeagueFileName) {}

std::vector<std::uint8_t> FolderLeagueStore::load() {
    return platform::readLeagueFileContents(path_);
}

void FolderLeagueStore::replace(std::span<const std::uint8_t> bytes) {
    platform::replaceFileContents(path_, bytes);
}

}  // namespace linesmith::review
