// Every screen's menu bar makes the click areas the program has always loaded for it.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "console/menu_bar.h"
#include "handicap/game_menu.h"
#include "handicap/week_plays.h"
#include "menu_bar_tables.h"
#include "reports/spread_chart.h"
#include "reports/team_schedules.h"
#include "review/week_review.h"

namespace linesmith {
namespace {

using console::Hotspot;

// One bar to compare: the areas it made, the areas expected, and a name that tells failing cases
// apart.
struct BarCase {
    std::string name;
    std::vector<Hotspot> made;
    std::vector<Hotspot> table;
};

// Copies a fixed-size table into a vector, so that tables of four and five areas fit the same case
// type and compare by length as well as content.
std::vector<Hotspot> rows(std::span<const Hotspot> table) {
    return {table.begin(), table.end()};
}

// Changes the code of the third area and leaves its position alone. The table must have at least
// three rows.
std::vector<Hotspot> withThirdCode(std::span<const Hotspot> table, int code) {
    std::vector<Hotspot> records = rows(table);
    records[2].code = static_cast<std::int16_t>(code);
    return records;
}

TEST(MenuBarTables, EachBarMakesItsTable) {
    // Both chart bars are held to one table, so the conference shown must not move or recode an
    // area. The final review bars differ only in the third code: 'M' in place of 'N' (78), or 0.
    const std::vector<BarCase> cases = {
        {"game menu", handicap::gameMenuBar().hotspots(), rows(expected::GameMenuHotspots)},
        {"plays", handicap::playsMenuBar().hotspots(), rows(expected::PlaysMenuHotspots)},
        {"schedules", reports::scheduleMenuBar().hotspots(), rows(expected::ScheduleMenuHotspots)},
        {"chart, NFC shown", reports::chartMenuBar(league::Conference::Nfc).hotspots(),
         rows(expected::ChartMenuHotspots)},
        {"chart, AFC shown", reports::chartMenuBar(league::Conference::Afc).hotspots(),
         rows(expected::ChartMenuHotspots)},
        {"review after a game", review::reviewGameBar(" $ Statistics ").hotspots(),
         rows(expected::ReviewMenuHotspots)},
        {"review final, Main Menu", review::reviewFinalBar(" % Statistics ", true).hotspots(),
         withThirdCode(expected::ReviewMenuHotspots, 'M')},
        {"review final, no Main Menu", review::reviewFinalBar(" $ Statistics ", false).hotspots(),
         withThirdCode(expected::ReviewMenuHotspots, 0)},
    };
    for (const BarCase& c : cases) {
        EXPECT_EQ(c.made, c.table) << c.name;
    }
}

}  // namespace
}  // namespace linesmith
