// The working state of one handicapping section: which kind of run it is, the game being
// handicapped and the player's bet on it, and the week's bet total.
#pragma once

#include <optional>
#include <string>

#include "handicap/pick.h"
#include "league/game_code.h"

namespace linesmith::handicap {

// Game Selection picks the week's games one by one; Run This Weeks Games takes the games
// stored earlier in the week and handicaps them again.
enum class Mode { Selection, Rerun };

// What a game record of the stored week held, offered again in a rerun.
struct StoredGame {
    float spread = 0;  // seen from the stored pick: the visitor's with code 7 or more
    float homeAdvantage = 0;
    float bet = 0;
    int gameCode = 0;
};

// The game about to be handicapped: its teams and their games counts, and in a rerun
// what was stored for it.
struct GameSetup {
    int gameNumber = 1;
    int visitor = 0;
    int home = 0;
    int visitorGames = 1;
    int homeGames = 1;
    std::optional<StoredGame> stored;
};

// The player's (paper) bet on the game on screen.
struct BetState {
    float amount = 0;
    // The side chosen in the bet window, kept across Run Again in a rerun.
    league::Side side = league::Side::None;
    std::string team;
    std::string opponent;
    // Rerun only: whether a side was chosen or the bet cancelled in the bet window, and
    // the bet as stored.
    bool touched = false;
    league::Side storedSide = league::Side::None;
    float storedAmount = 0;

    // How far the bet moved from the stored one (in a selection run nothing is stored).
    float change() const { return amount - storedAmount; }
};

// The state that lasts for the whole section.
struct WeekRun {
    Mode mode = Mode::Selection;
    float weekBetTotal = 0;  // the week's stake so far
};

}  // namespace linesmith::handicap
