// The game menu under the analysis: a (paper) bet on either team, the game handicapped
// again with another spread, or the game accepted. Accepting it stores the game in its
// slot and, for a play, in the week's plays.
#pragma once

#include <string>

#include "console/menu_bar.h"
#include "handicap/pick.h"
#include "handicap/week_run.h"
#include "league/model.h"
#include "session/session.h"

namespace linesmith::console {
class Screen;
}

namespace linesmith::handicap {

// The short note the bet window opens with.
inline constexpr std::string_view kBetWindowNote = "MFT250L64o0A";

enum class MenuChoice { NextGame, RunAgain, Quit };

// The analysis above the menu (rows 1 to 19) is what its Print choice prints.
inline constexpr int kLastAnalysisRow = 19;

// The analysis on the screen as a printed page: the title line (row 1), an empty line, then
// rows 3 to 19 (the teams and their totals, the spread and home field, both methods'
// figures, the bet and the pick) as plain text.
std::string analysisPage(const console::Screen& screen);

// The game menu's bar on row 25 and its prompt on row 22, with a click area on each key.
const console::MenuBar& gameMenuBar();
// Rows 22 and 25 of the game menu.
void drawGameMenu(console::Console& con);

// The stored bet of a rerun game made current: its team names from the stored code and
// the stored side remembered for Next Game. A code without a bet changes nothing.
void restoreStoredBet(BetState& bet, const Matchup& matchup, int storedCode);

// The bet window over rows 16 to 20. Returns false after F10.
bool runBetWindow(Session& session, const Matchup& matchup, BetState& bet, const WeekRun& run);

// Draws the menu and reads choices until Next Game, Run Again or F10.
MenuChoice runGameMenu(Session& session, const Matchup& matchup, BetState& bet, const WeekRun& run);

// Next Game: the pick evaluated again, a play appended to the week's plays, the game's
// slot filled and the week's bet total moved on. The bet is reset for the next game.
void acceptGame(league::LeagueModel& model, int gameNumber, const Matchup& matchup, BetState& bet,
                WeekRun& run);

}  // namespace linesmith::handicap
