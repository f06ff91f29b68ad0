// Game selection: which two teams meet in the game handicapped next, and how many games
// each has played. In the regular season a game is chosen from the list of the week's
// scheduled games; in the play-offs the visitor and then the home team are picked from the
// team grid.
#pragma once

#include <optional>
#include <string_view>

#include "console/console.h"
#include "handicap/week_run.h"
#include "league/schedule_file.h"
#include "session/session.h"

namespace linesmith::handicap {

// The game banner: always 39 columns from row 2, column 19, the game number in the middle.
inline constexpr std::string_view kBannerHead = " * * * *       GAME #";
inline constexpr std::string_view kBannerTailShort = "       * * * * ";  // games 1..9
inline constexpr std::string_view kBannerTailLong = "      * * * * ";    // games 10 and up

// Clears the screen and draws the banner of a game in its brown frame.
void drawGameHeader(console::Console& con, int gameNumber);

// The banner, the matchup boxes and both names in them: what a game's screen starts with
// when its teams are already known (a rerun, Run Again).
void drawGameFrame(console::Console& con, int gameNumber, std::string_view visitor,
                   std::string_view home);

// Where game k (1..14) of the list stands: rows 4, 6, ... two games a row, at columns 6
// and 42.
int gameListRow(int k);
int gameListColumn(int k);

// The regular-season game list of this week's scheduled games. Returns the confirmed
// game, or nothing after F10. The list's states live in model.teamStatus, indexed by the
// game's letter position; a confirmed game stays taken for the rest of the section.
std::optional<GameSetup> selectScheduledGame(Session& session, league::ScheduleFile& schedule,
                                             int gameNumber);

// A play-off game: the visitor, then the home team from the team grid, then the
// confirmation. Both games counts are model.context.playoffTeamGames (the week before).
// Returns nothing after F10.
std::optional<GameSetup> selectPlayoffGame(Session& session, int gameNumber);

}  // namespace linesmith::handicap
