// Settlement of one reviewed game against the spread, and the teams' spread records.
#pragma once

#include <string>
#include <string_view>

namespace linesmith::league {
class LeagueFile;
}

namespace linesmith::review {

// Who covered: +1 the home team, -1 the visitor, 0 a push.
inline constexpr int kHomeCovers = 1;
inline constexpr int kVisitorCovers = -1;
inline constexpr int kPush = 0;

struct SettlementResult {
    int coverResult = kPush;
    std::string message;     // exactly nine characters
    char reviewMark = 'Y';   // W, L, T or Y
    float profitChange = 0;  // +bet, -bet * (1 + vig) or 0
    bool correctBet = false;
    bool correctPick = false;
    bool betPush = false;
    bool pickPush = false;
    bool decidedBet = false;   // the game adds 1 to the decided bets
    bool decidedPick = false;  // the game adds 1 to the decided picks
};

// Settles a game from its final scores, its stored spread (the home team's for codes below
// 7, the visitor's for 7 and above), its game code, the bet amount and the vig (0 or 0.1).
// A code outside 1..9 settles as "No Action".
SettlementResult settleGame(float homeScore, float visitorScore, float storedSpread, int gameCode,
                            float bet, float vig);

enum class RecordBump { Win, Loss, Tie };

// One more win, loss or tie in a spread-record text, padded to 8 characters:
// "9-2-0" + win -> "10-2-0  "; ties keep one digit, so "2-2-9" + tie -> "2-2-0   ".
// A text without its two "-" separators is taken as 0-0-0.
std::string bumpRecordText(std::string_view text, RecordBump which);

// Applies a settled game to both teams' records (visitor first, then home): the spread
// record gains a win, loss or tie, field 5 (points for) the team's own score and field 6
// (points against) the opponent's. A team number outside 1..28 is skipped so that no other
// record is touched. Throws LeagueFileError when a record cannot be written.
void updateSpreadRecords(league::LeagueFile& file, int homeTeam, int visitorTeam, int homeScore,
                         int visitorScore, int coverResult);

}  // namespace linesmith::review
