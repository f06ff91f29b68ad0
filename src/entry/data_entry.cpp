#include "entry/data_entry.h"

#include <optional>

#include "console/console.h"
#include "entry/team_picker.h"
#include "entry/totals_entry.h"
#include "league/model.h"

namespace linesmith::entry {

namespace {

void drawBanner(console::Console& con) {
    con.setColor(console::color::kLightGrey, console::color::kBlack);
    con.clearScreen();
    con.drawFrame(1, 17, 3, 59, console::frame::kSingle, console::attr::kBannerFrame);
    con.locate(2, 19);
    con.setColor(console::color::kBlack, console::color::kLightGrey);
    con.writeText(kDataEntryBanner);
}

void forgetPickerHotspots(Session& session) {
    session.console.input().setListHotspots(console::ListHotspots::None);
}

}  // namespace

Next runDataEntry(Session& session) {
    league::LeagueModel& model = session.model;
    model.resetTeamStatus();
    session.playoffTeamsPrepared = false;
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
