#include "platform/season_folder.h"

#include "platform/posix_file.h"

namespace linesmith::platform {

FolderSeasonFiles::FolderSeasonFiles(std::filesystem::path folder)
    : folder_(std::move(folder)), ledger_(folder_) {}

league::LeagueFile FolderSeasonFiles::openLeague() {
    return openLeagueFile(folder_);
}

league::ScheduleFile FolderSeasonFiles::openSchedule() {
    return openScheduleFile(folder_);
}

league::PriorSeasonFile FolderSeasonFiles::openPriorSeason() {
    return openPriorSeasonFile(folder_);
}

std::vector<std::uint8_t> FolderSeasonFiles::loadLeague() {
    return readLeagueFileContents(folder_ / league::kLeagueFileName);
}

void FolderSeasonFiles::replaceLeague(std::span<const std::uint8_t> bytes) {
    replaceFileContents(folder_ / league::kLeagueFileName, bytes);
}

void FolderSeasonFiles::flushLeague() {
    flushReplacedFile(folder_ / league::kLeagueFileName);
}

}  // namespace linesmith::platform
