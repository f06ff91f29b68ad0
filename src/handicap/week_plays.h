// The week's plays: the week's games committed to the league file (game records 31 on and
// a fresh week header), then the summary of the plays the two methods agreed on. Both of
// the screen's choices end the program.
#pragma once

#include <filesystem>
#include <string>

#include "console/menu_bar.h"
#include "handicap/week_run.h"
#include "league/league_file.h"
#include "league/ledger.h"
#include "league/model.h"
#include "league/season_files.h"
#include "session/session.h"

namespace linesmith::handicap {

// Field 4 of the week header: the vig digit, the week in two characters and the
// statistics view digit ("1 51" for week 5 with a 10 per cent vig and view 1).
std::string weekTag(const league::WeekContext& context);

// Writes game slots 1 .. teamsThisWeek / 2 into records 31 on, each marked not reviewed
// (slots that held no game as zeros), then the week header's tag. Game selection starts a
// new week: when the stored week still had games to review, what was settled of it is first
// folded into the season; then the counters "00000000", the week's profit and both push
// counts 0; the profit and winning bets before the week are kept. A rerun leaves every game
// already reviewed as it is stored and keeps the header's counters, profit and pushes.
void commitWeek(league::LeagueFile& leagueFile, const league::LeagueModel& model, Mode mode);

// The ledger rows of the games commitWeek is about to store (a rerun leaves out the games
// already reviewed, which it keeps), with both methods' projected scores.
std::vector<league::LedgerGame> ledgerRowsOfWeek(league::LeagueFile& leagueFile,
                                                 const league::LeagueModel& model, Mode mode);

// commitWeek on the season's FOOTBALL.DAT, all records in one step: the week is written
// into a copy of the file, which then replaces it, so that a run stopped at any moment
// leaves either the week before or the whole new week, never a mixture of the two. Before
// the file changes, the ledger takes a stored row for every game stored and, when game
// selection replaces a week with games not reviewed, marks those games dropped. Throws
// league::LeagueFileError when the file cannot be read or replaced, league::LedgerError
// when the ledger cannot be read or written; the file is then unchanged.
void storeWeek(league::SeasonFiles& files, const league::LeagueModel& model, Mode mode);
// What storeWeek keeps in the season's history: "week 5 stored, 14 games, 3 bets", and
// "; week 4 replaced, its reviewed games folded in" when it replaces a week not fully
// reviewed.
std::string describeStore(const league::LeagueModel& model, Mode mode);

// The plays screen's bar on row 25 and its prompt on row 23, with a click area on each key.
const console::MenuBar& playsMenuBar();

// The plays screen and its prompts. Returns Next::Quit: every way out of it ends the
// program through the quit path.
Next showPlays(Session& session);

}  // namespace linesmith::handicap
