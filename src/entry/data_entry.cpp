/*
 * Runs one data entry pass: each round clears the screen, has a team picked and hands it to the
 * totals form with the round's number. The picks mark teams in the shared team status, which is
 * reset before the first round and, outside the regular weeks, inverted after the last. Quitting
 * in either step returns at once, so the inversion is skipped.
 */
#include "entry/data_entry.h"

#include <optional>

#include "console/console.h"
#include "console/window.h"
#include "entry/team_picker.h"
#include "entry/totals_entry.h"
#include "league/model.h"

namespace linesmith::entry {

namespace {

void drawBanner(console::Console& con) {
    con.setColor(console::attr::kNormal);
    con.clearScreen();
    console::Window(console::place::kBanner, console::attr::kBannerFrame)
        .withoutShadow()
        .titled({1, console::place::kBannerTextCol, kDataEntryBanner, console::attr::kNameStrip})
        .draw(con);
}

void forgetPickerHotspots(Session& session) {
    session.console.input().setListHotspots(console::ListHotspots::None);
}

}  // namespace

Next runDataEntry(Session& session) {
    league::LeagueModel& model = session.model;
    model.resetTeamStatus();
    session.playoffTeamsPrepared = false;
    // A grid still marked as loaded would be reused by the first pick, with the codes of teams
    // taken earlier still at 0.
    forgetPickerHotspots(session);

    const int teams = model.context.teamsThisWeek;
    for (int position = 1; position <= teams; ++position) {
        drawBanner(session.console);
        const std::optional<int> team = pickTeam(session, PickStep::DataEntry);
        if (!team) {
            return Next::Quit;
        }
        if (enterTotals(session, *team, position) == TotalsOutcome::Quit) {
            return Next::Quit;
        }
    }

    if (!league::isRegularWeek(model.context.week)) {
        invertForPlayoffs(session);
    } else {
        forgetPickerHotspots(session);
    }
    return Next::GameSelection;
}

}  // namespace linesmith::entry
