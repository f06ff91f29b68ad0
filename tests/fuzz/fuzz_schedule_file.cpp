// Any bytes as SCHEDULE.91 and as 1990FOOT.DAT: every week date, every game of every week
// and every team's previous-season totals are read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "league/schedule_file.h"

using namespace linesmith;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    league::ScheduleFile schedule(
        std::make_unique<league::MemoryRecordDevice>("SCHEDULE.91", bytes));
    for (int week = 1; week <= league::kSeasonWeeks; ++week) {
        (void)schedule.weekDate(week);
    }
    for (int week = 1; week <= league::kRegularWeeks; ++week) {
        for (int game = 1; game <= league::gamesInWeek(week); ++game) {
            auto g = schedule.scheduleGame(week, game);
            (void)g.hasValidTeams();
        }
    }
    league::PriorSeasonFile prior(
        std::make_unique<league::MemoryRecordDevice>("1990FOOT.DAT", bytes));
    for (int team = 1; team <= league::kTeamCount; ++team) {
        (void)prior.readTeam(team);
    }
    return 0;
}
