// Handicapping a week: game after game chosen (or taken from the stored week), its spread
// and home field advantage entered, the analysis shown, bets placed, and after the last
// game the week written to the league file and its plays shown.
#pragma once

#include "handicap/week_run.h"
#include "league/league_file.h"
#include "session/session.h"

namespace linesmith::handicap {

// The Game Selection section (Sections::gameSelection): this week's games chosen one at a
// time, the visitor always first. Returns Next::Quit once the plays screen is left, or
// after F10 anywhere (then nothing of the week is written).
Next runGameSelection(Session& session);

// Run This Weeks Games (Sections::rerun): the games stored earlier in the week handicapped
// again, their stored spreads shown and stored bets kept unless changed. Returns Next::Quit
// like runGameSelection.
Next runWeekGames(Session& session);

// One game from its spread question to Next Game, which stores it in its slot. Returns
// false after F10.
bool handicapGame(Session& session, WeekRun& run, league::LeagueFile& leagueFile,
                  const GameSetup& setup);

}  // namespace linesmith::handicap
