// The season's files in a folder on disk (the program uses the current directory).
#pragma once

#include <filesystem>

#include "league/season_files.h"
#include "platform/ledger_file.h"

namespace linesmith::platform {

class FolderSeasonFiles : public league::SeasonFiles {
  public:
    explicit FolderSeasonFiles(std::filesystem::path folder);

    league::LeagueFile openLeague() override;
    league::ScheduleFile openSchedule() override;
    league::PriorSeasonFile openPriorSeason() override;
    league::SeasonFileEntry describe(std::string_view name) override;
    // The file is opened for writing, so that one that could not take a change is reported
    // before anything is done.
    std::vector<std::uint8_t> loadLeague() override;
    void replaceLeague(std::span<const std::uint8_t> bytes) override;
    void flushLeague() override;
    league::LedgerStorage& ledger() override { return ledger_; }
    std::optional<std::string> loadDraft() override;
    void saveDraft(std::string_view text) override;
    void removeDraft() override;
    league::LedgerStorage* history() override { return &history_; }
    std::int64_t now() override;

    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
    FolderLedgerStorage ledger_;
    FolderLedgerStorage draft_;  // read only: the draft is replaced whole
    FolderLedgerStorage history_;
};

}  // namespace linesmith::platform
