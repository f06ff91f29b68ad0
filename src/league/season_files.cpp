/*
 * Loads FOOTBALL.DAT into a memory device for LeagueCopy, whose LeagueFile owns that device.
 */
#include "league/season_files.h"

#include <memory>
#include <string>

#include "league/record_device.h"

namespace linesmith::league {

namespace {

std::unique_ptr<MemoryRecordDevice> copyOfLeague(SeasonFiles& files) {
    return std::make_unique<MemoryRecordDevice>(std::string(kLeagueFileName), files.loadLeague());
}

}  // namespace

LeagueCopy::LeagueCopy(SeasonFiles& files) : LeagueCopy(copyOfLeague(files)) {}

// bytes_ is declared before file_, so it takes the pointer before the move empties device.
LeagueCopy::LeagueCopy(std::unique_ptr<MemoryRecordDevice> device)
    : bytes_(device.get()), file_(std::move(device)) {}

}  // namespace linesmith::league
