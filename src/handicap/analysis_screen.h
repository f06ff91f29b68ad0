// The analysis screen: both teams' totals side by side, the games counts and the home
// field advantage, the projected total, the projected scores and differentials of both
// methods, and the pick in its frame. Rows 1 to 19; the game menu draws the rest.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "handicap/pick.h"
#include "handicap/week_run.h"

namespace linesmith::handicap {

inline constexpr std::string_view kProductName = "Linesmith";

// Everything the screen shows besides the matchup and its figures.
struct AnalysisView {
    std::string sundayDate;  // "MM/DD/YY"
    int gameNumber = 1;
    bool includePriorSeason = false;
    float betAmount = 0;
    std::string betTeam;
    float weekBetTotal = 0;
    Mode mode = Mode::Selection;
};

// The column where a value of a totals row starts so that up to four digits end under the
// last letter of the heading: slot + 0, 1, 2 or 3 by the size of the rounded value.
int valueColumn(int slot, float value);

void drawAnalysis(console::Console& con, const Matchup& matchup, const PickFigures& figures,
                  const AnalysisView& view);

}  // namespace linesmith::handicap
