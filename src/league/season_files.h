// The season's files as every section reaches them: the program works on the season
// folder through this one interface, and tests put a fake in its place.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "league/file_entry.h"
#include "league/league_file.h"
#include "league/ledger.h"
#include "league/record_device.h"
#include "league/schedule_file.h"

namespace linesmith::league {

class SeasonFiles {
  public:
    virtual ~SeasonFiles() = default;

    // FOOTBALL.DAT opened for reading and writing record by record, SCHEDULE.91 and the
    // previous season's file for reading. Throw LeagueFileError naming the file.
    virtual LeagueFile openLeague() = 0;
    virtual ScheduleFile openSchedule() = 0;
    virtual PriorSeasonFile openPriorSeason() = 0;
    // What stands under `name` (FOOTBALL.DAT, SCHEDULE.91, 1990FOOT.DAT), not following a
    // symbolic link.
    virtual SeasonFileEntry describe(std::string_view name) = 0;

    // FOOTBALL.DAT's bytes, to be changed in memory and handed back whole. Throws
    // LeagueFileError when it cannot be read (or could not take a change).
    virtual std::vector<std::uint8_t> loadLeague() = 0;
    // Replaces FOOTBALL.DAT by the bytes, all of them or none, durably before it returns.
    // Throws LeagueFileError when that failed; the file is then unchanged.
    // LeagueFileNotFlushed when the file was replaced but the replacement could not be made
    // durable; flushLeague then tries that last step again (and throws the same).
    virtual void replaceLeague(std::span<const std::uint8_t> bytes) = 0;
    virtual void flushLeague() = 0;

    // LEDGER.CSV beside it.
    virtual LedgerStorage& ledger() = 0;

    // The week's draft (DRAFT.DAT), nothing when there is none. saveDraft replaces it whole
    // and durably; removeDraft deletes it. They throw std::runtime_error on failure. A place
    // that keeps no draft (the default) loads none.
    virtual std::optional<std::string> loadDraft() { return std::nullopt; }
    virtual void saveDraft(std::string_view /*text*/) {}
    virtual void removeDraft() {}

    // The season's history of changes (CHANGES.DAT), written like the ledger: cut and
    // appended, durably. Nothing when the place keeps no history (the default).
    virtual LedgerStorage* history() { return nullptr; }
    // The time a change is kept with: seconds since 1970.
    virtual std::int64_t now() { return 0; }
};

// FOOTBALL.DAT copied into memory, to be changed there record by record and to replace the
// file whole (as a change of the season, league/season_changes.h), as often as the work
// asks, so that a run stopped at any moment leaves the file as it was at the last replace.
class LeagueCopy {
  public:
    // Throws LeagueFileError when FOOTBALL.DAT cannot be read.
    explicit LeagueCopy(SeasonFiles& files);

    LeagueFile& file() { return file_; }
    // The copy's bytes as they stand.
    const std::vector<std::uint8_t>& bytes() const { return bytes_->bytes(); }

  private:
    explicit LeagueCopy(std::unique_ptr<MemoryRecordDevice> device);

    const MemoryRecordDevice* bytes_;  // owned by file_
    LeagueFile file_;
};

}  // namespace linesmith::league
