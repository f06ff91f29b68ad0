/*
 * Binds the menu's sections and the session's betting summary hook to the functions that run them.
 * The two are set by separate calls, so a caller that needs both must make both.
 */
#include "program_sections.h"

#include "entry/data_entry.h"
#include "handicap/handicap.h"
#include "reports/betting_summary.h"
#include "reports/spread_chart.h"
#include "reports/team_schedules.h"
#include "review/review_entry.h"

namespace linesmith {

Sections programSections() {
    Sections s;
    s.dataEntry = entry::runDataEntry;
    s.gameSelection = handicap::runGameSelection;
    s.rerun = handicap::runWeekGames;
    s.review = review::runReview;
    s.schedules = reports::runTeamSchedules;
    s.chart = reports::runSpreadChart;
    return s;
}

void wireSessionHooks(Session& session) {
    session.printBettingSummary = reports::printWeekBets;
}

}  // namespace linesmith
