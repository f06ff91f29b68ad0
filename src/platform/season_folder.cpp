/*
 * Maps each season file operation onto one folder: paths are built from the folder and the
 * league's file names, then handed to the POSIX file helpers. The draft is read through its
 * storage object but written and removed by path.
 */
#include "platform/season_folder.h"

#include <chrono>

#include "league/season_history.h"
#include "league/week_draft.h"
#include "platform/posix_file.h"

namespace linesmith::platform {

// The folder member is declared first, so it already holds the moved path when the three storages
// are built from it.
FolderSeasonFiles::FolderSeasonFiles(std::filesystem::path folder)
    : folder_(std::move(folder)),
      ledger_(folder_),
      draft_(folder_, league::kDraftFileName),
      history_(folder_, league::kHistoryFileName) {}

league::LeagueFile FolderSeasonFiles::openLeague() {
    return openLeagueFile(folder_);
}

league::ScheduleFile FolderSeasonFiles::openSchedule() {
    return openScheduleFile(folder_);
}

league::PriorSeasonFile FolderSeasonFiles::openPriorSeason() {
    return openPriorSeasonFile(folder_);
}

league::SeasonFileEntry FolderSeasonFiles::describe(std::string_view name) {
    // A slash could lead out of the folder, and an absolute name would replace it in the path
    // join; a NUL would cut the name short in system calls.
    if (name.empty() || name.find('\0') != std::string_view::npos ||
        name.find('/') != std::string_view::npos) {
        return {};
    }
    return describeEntry(folder_ / name);
}

std::vector<std::uint8_t> FolderSeasonFiles::loadLeague() {
    return readLeagueFileContents(folder_ / league::kLeagueFileName);
}

void FolderSeasonFiles::replaceLeague(std::span<const std::uint8_t> bytes) {
    replaceFileContents(folder_ / league::kLeagueFileName, bytes);
}

std::optional<std::string> FolderSeasonFiles::loadDraft() {
    return draft_.load();
}

void FolderSeasonFiles::saveDraft(std::string_view text) {
    // Views the text's bytes in place, without a copy; an empty text gives an empty span.
    replaceFileContents(folder_ / league::kDraftFileName,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void FolderSeasonFiles::removeDraft() {
    removeFileDurably(folder_ / league::kDraftFileName);
}

std::int64_t FolderSeasonFiles::now() {
    // Wall-clock time in whole seconds, so it can step back when the system clock is set.
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void FolderSeasonFiles::flushLeague() {
    flushReplacedFile(folder_ / league::kLeagueFileName);
}

}  // namespace linesmith::platform
