#include "league/season_files.h"

#include <memory>
#include <string>

#include "league/record_device.h"

namespace linesmith::league {

void changeLeague(SeasonFiles& files, const std::function<void(LeagueFile&)>& change) {
    auto device =
        std::make_unique<MemoryRecordDevice>(std::string(kLeagueFileName), files.loadLeague());
    const MemoryRecordDevice& copy = *device;
    LeagueFile file(std::move(device));
    change(file);
    files.replaceLeague(copy.bytes());
}

}  // namespace linesmith::league
