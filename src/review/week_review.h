// The review proper: the stored week's games one by one, their final scores typed and
// confirmed, each game settled against the spread and stored, and the closing menu.
#pragma once

#include <string>
#include <string_view>

#include "console/menu_bar.h"
#include "league/season_files.h"
#include "session/session.h"

namespace linesmith::review {

// How the review ended.
enum class ReviewOutcome {
    MainMenu,  // back to the main menu
    Quit,      // the user pressed F10
};

// The main menu's label of the section, shown as the review screen's title.
inline constexpr std::string_view kSectionLabel = "   The Week In Review    ";

// A spread on the bet and play lines: "+" before a positive value in number format
// ("+ 3 "), otherwise just the number format ("-3.5 ", " 0 ").
std::string spreadText(float spread);

// The key bar on row 25 and the prompt on row 23: after a settled game that is not the
// last, and after the last game (Main Menu offered only when `mainMenu`). `viewLabel` is
// the statistics view's label beside the Tab key.
console::MenuBar reviewGameBar(std::string_view viewLabel);
console::MenuBar reviewFinalBar(std::string_view viewLabel, bool mainMenu);

// Reviews the stored week of the session's model on the season's files. The review works on
// a copy of the league file in memory, changes it record by record as each game is settled,
// and then hands the whole copy back in one step, so that a run stopped at any moment leaves
// every game either settled in all its records (teams, game, header, season totals) or not
// at all; the game's result row goes to the ledger just before. Throws
// league::LeagueFileError (or league::LedgerError) when a settled game could not be stored;
// every game stored before it stays settled and the failed one stays unreviewed.
ReviewOutcome weekReview(Session& session, league::SeasonFiles& files);

}  // namespace linesmith::review
