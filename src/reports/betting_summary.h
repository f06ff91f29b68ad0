// The betting summary: a one-page printed sheet of the week's paper bets, with the header
// (week, dates, number of bets, stake, vig, exposure) and one line per game of the week.
// Printed after the week's games are run, its W/L/T and $ +/- columns are headings only,
// left for the user to fill in by hand; printed from the review, the same sheet comes with
// them filled from the settled games and the week's totals below the table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "league/money.h"
#include "reports/printer_prompt.h"

namespace linesmith::console {
class Console;
}
namespace linesmith::league {
struct LeagueModel;
}

namespace linesmith {
enum class Next;
struct Session;
}  // namespace linesmith

namespace linesmith::reports {

// One game of the sheet, from its game slot.
// A reviewed game's final score and how the program's play came out.
struct SummaryScore {
    std::string visitor;
    int visitorScore = 0;
    std::string home;
    int homeScore = 0;
    std::string playTeam;  // empty when the program made no play
    char playResult = 0;   // 'W', 'L' or 'T' with a play
};

struct SummaryGame {
    float bet = 0;        // dollars
    std::string betTeam;  // the team bet on; empty (or blank) when there is no bet
    float spread = 0;     // the stored spread: the visitor's for codes 7-9, else the home team's
    std::string betOpponent;  // the other team of the bet
    int gameCode = 0;         // play code + bet side
    // Once the game is reviewed: the bet's result 'W', 'L' or 'T' and its money (won,
    // lost with the vig, or 0); 0 while the game is not settled or had no bet.
    char result = 0;
    league::Money money{};
    // Once the ledger holds the game's result: the final score and the program's play.
    std::optional<SummaryScore> score = std::nullopt;
};

// The program's plays of the week, settled.
struct PickTotals {
    int won = 0;
    int lost = 0;
    int tied = 0;
};

// The week's totals printed below a results sheet's table; the bets' figures are added up
// from the games.
struct WeekResults {
    int reviewed = 0;                 // games reviewed of the week
    int games = 0;                    // games of the week
    std::optional<PickTotals> picks;  // when the week's counts of the plays are known
};

struct SummaryInput {
    std::vector<SummaryGame> games;  // games 1..n of the week
    league::Vig vig{};
    int week = 0;
    std::string gamesDate;               // the Sunday of the week's games, "MM/DD/YY"
    float stake = 0;                     // the week's total of bets
    std::optional<WeekResults> results;  // a results sheet: the columns filled, the totals
};

// The sheet ends its page with a form feed. The target printers (the system's print service
// or a file) take plain text, so the title is printed as it is, without the double-width
// control character.
inline constexpr char kFormFeed = '\x0C';
inline constexpr std::string_view kPrintingBetsText = "   Printing Bets...     ";

// The time of day as the sheet shows it: 9:05 is " 9:05 am", 12:30 " 12:30 pm",
// 0:15 " 12:15 am".
std::string sheetTimeOfDay(int hour, int minute);

// The spread of the team bet on, the home team's when there is no bet: the stored spread
// negated where it belongs to the other team (codes 3, 6, 7 and 8). An empty slot's stored
// spread is its own.
float betTeamSpread(float storedSpread, int gameCode);

// The whole sheet as the bytes sent to the printer, lines ending in "\n".
std::string bettingSummarySheet(const SummaryInput& input, const console::DateTime& now);

// The week just run, from the game slots 1..gamesThisWeek; the stake is the sum of their bets.
SummaryInput summaryOfWeek(const league::LeagueModel& model);

// Writes "   Printing Bets...     " at row 22, column 47 in 15 on 0 (the colours are then
// 7 on 0) and sends the sheet. A printer that refuses the job is reported on the same row
// with the error sound; returns whether the sheet was handed over.
bool printBettingSummary(console::Console& con, const SummaryInput& input);

// The plays screen's print choice: the printer step, then the sheet of the week just run.
// Returns Next::Quit after F10 in the printer step, Next::End otherwise.
Next printWeekBets(Session& session);

// The review's print choice: the printer step with base 1 (the review's blue), then the
// results sheet. A job the printer refuses is reported with the error sound. Returns the
// printer step's answer (nothing after F10).
std::optional<PrintAnswer> printWeekResults(console::Console& con, const SummaryInput& input);

}  // namespace linesmith::reports
