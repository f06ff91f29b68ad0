// Spread and home-field entry: the two numbers a game needs beyond the statistics. The
// spread is always asked as the home team's and kept as the visitor's (its negation); the
// home field advantage is 0 to 10 points.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "handicap/pick.h"
#include "handicap/week_run.h"
#include "league/league_file.h"
#include "league/limits.h"
#include "session/session.h"

namespace linesmith::handicap {

// The largest spread either way.
inline constexpr float kMaxSpread = league::kLargestSpread;
inline constexpr int kMaxHomeAdvantage = league::kLargestHomeField;

// The value of a number typed into a numeric field: an empty text (or a lone "-" or ".")
// is 0.
float typedValue(std::string_view text);

// A home spread as typed, or nothing when it is refused: beyond 21.5 either way, or not a
// whole or half point (3, 3.5, -0.5 and 21.5 pass; 3.25 and 22 do not).
std::optional<float> acceptSpread(std::string_view text);

// Reads both teams' totals from the league file (and adds the previous season's when it
// is included), writes the visitor's name in its box and clears the work area. The
// visitor's name is its title-case form, the home team's as in the team table.
Matchup loadMatchup(Session& session, league::LeagueFile& leagueFile, const GameSetup& setup);

// The spread question until a spread is confirmed; sets matchup.visitorSpread. In a rerun
// the stored spread is shown beside the question. Returns false after F10.
bool askSpread(Session& session, Matchup& matchup, const std::optional<StoredGame>& stored);

// The home field question until a value is confirmed; sets matchup.homeFieldAdvantage.
// Enter takes the default (a rerun's stored value, else 0); the single digit 0 is 0.
// Returns false after F10.
bool askHomeField(Session& session, Matchup& matchup, float defaultAdvantage);

}  // namespace linesmith::handicap
