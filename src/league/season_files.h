// The season's files as every section reaches them: the program works on the season
// folder through this one interface, and tests put a fake in its place.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "league/league_file.h"
#include "league/ledger.h"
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

    // FOOTBALL.DAT's bytes, to be changed in memory and handed back whole. Throws
    // LeagueFileError when it cannot be read (or could not take a change).
    virtual std::vector<std::uint8_t> loadLeague() = 0;
    // Replaces FOOTBALL.DAT by the bytes, all of them or none, durably before it returns.
    // Throws LeagueFileError when that failed; the file is then unchanged.
    virtual void replaceLeague(std::span<const std::uint8_t> bytes) = 0;

    // LEDGER.CSV beside it.
    virtual LedgerStorage& ledger() = 0;
};

// Copy, change, replace in one step: `change` works on a copy of FOOTBALL.DAT in memory,
// which then replaces the file, so that a run stopped at any moment leaves the file as it
// was or fully changed. Nothing is written when `change` throws.
void changeLeague(SeasonFiles& files, const std::function<void(LeagueFile&)>& change);

}  // namespace linesmith::league
