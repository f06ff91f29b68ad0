#include "league/season_files.h"

#include <memory>
#include <string>

#include "league/record_device.h"
#include "league/season_history.h"

namespace linesmith::league {

namespace {

std::unique_ptr<MemoryRecordDevice> copyOfLeague(SeasonFiles& files) {
    return std::make_unique<MemoryRecordDevice>(std::string(kLeagueFileName), files.loadLeague());
}

}  // namespace

LeagueCopy::LeagueCopy(SeasonFiles& files) : LeagueCopy(files, copyOfLeague(files)) {}

LeagueCopy::LeagueCopy(SeasonFiles& files, std::unique_ptr<MemoryRecordDevice> device)
    : files_(files), bytes_(device.get()), file_(std::move(device)) {}

void LeagueCopy::replace() {
    files_.replaceLeague(bytes_->bytes());
}

void changeLeague(SeasonFiles& files, const std::string& description,
                  const std::function<void(LeagueFile&)>& change) {
    LeagueCopy copy(files);
    keepBeforeChange(files, description);
    change(copy.file());
    copy.replace();
}

}  // namespace linesmith::league
