/*
 * Settles one game against the spread and carries the outcome into the teams' records. settleGame
 * turns the scores, stored spread, game code, bet and vig into a SettlementResult without touching
 * a file or the screen. updateSpreadRecords later takes that result's coverResult, turns it into
 * one bump per team and rewrites both team records through applyToTeam. The two steps share no
 * state, so the caller must pass the same scores to both.
 */
#include "review/settlement.h"

#include <array>
#include <string_view>

#include "league/game_code.h"
#include "league/league_file.h"
#include "league/money.h"

namespace linesmith::review {
namespace {

using league::DecodedGameCode;
using league::Side;

constexpr std::string_view kTie = "   Tie   ";

// The one-line result of each code when the home team covers and when the visitor covers.
// The four "I Won"/"I Lost" texts differ only in where their blanks stand.
constexpr std::array<std::array<std::string_view, 2>, league::kLastGameCode + 1> kMessages{{
    {"No Action", "No Action"},  // unused: codes outside 1..9 settle as code 1
    {"No Action", "No Action"},
    {" You Won ", " You Lost"},
    {" You Lost", " You Won "},
    {"  I Won  ", "  I Lost "},
    {" We Won !", " We Lost "},
    {"  I Won  ", " You Won "},
    {" I Lost  ", " I Won   "},
    {" You Won ", " You Lost"},
    {" We Lost ", " We Won !"},
}};

// Keeps the index into kMessages in range: code 0 or 12 becomes the code for no bet and no play.
int validCode(int gameCode) {
    return league::isGameCode(gameCode) ? gameCode : league::encodeGameCode(Side::None, Side::None);
}

}  // namespace

SettlementResult settleGame(float homeScore, float visitorScore, float storedSpread, int gameCode,
                            float bet, float vig) {
    const int code = validCode(gameCode);
    const DecodedGameCode sides = league::decodeGameCode(code);
    const bool hasBet = sides.bet != Side::None;
    const bool hasPlay = sides.play != Side::None;
    // From here on the spread is the home team's, whichever side it was stored for: with code 7 or
    // above a stored -3.5 is the visitor's, so the home team gets +3.5.
    const float homeSpread = league::homeSpread(storedSpread, code);
    const float adjustedHome = homeScore + homeSpread;

    SettlementResult result;
    // Home 20, visitor 17 and a home spread of -3 give 17 against 17, a push. The early return
    // leaves profitChange at 0 and both decided flags false, so a push never enters the
    // percentages.
    if (adjustedHome == visitorScore) {
        result.coverResult = kPush;
        result.message = std::string(kTie);
        result.reviewMark = hasBet ? league::kMarkBetPushed : league::kMarkReviewed;
        result.betPush = hasBet;
        result.pickPush = hasPlay;
        return result;
    }

    // With a home spread of -3.5 the same 20 to 17 gives 16.5 against 17, and the visitor covers.
    result.coverResult = adjustedHome > visitorScore ? kHomeCovers : kVisitorCovers;
    const Side covering = result.coverResult == kHomeCovers ? Side::Home : Side::Visitor;
    result.message = std::string(kMessages[code][covering == Side::Home ? 0 : 1]);
    result.decidedBet = hasBet;
    result.decidedPick = hasPlay;
    // The pick is judged apart from the bet, so a game without a bet can still count as a correct
    // pick.
    result.correctPick = hasPlay && sides.play == covering;
    if (!hasBet) {
        result.reviewMark = league::kMarkReviewed;
    } else if (sides.bet == covering) {
        result.correctBet = true;
        result.reviewMark = league::kMarkBetWon;
    } else {
        result.reviewMark = league::kMarkBetLost;
    }
    // The mark chosen above decides the money, so it must be set first. A lost $50 bet at a vig of
    // 0.1 gives -55.
    result.profitChange = league::betMoney(result.reviewMark, league::Money::fromDollars(bet),
                                           league::Vig::fromFraction(vig))
                              .storedDollars();
    return result;
}

std::string bumpRecordText(std::string_view text, RecordBump which) {
    league::SpreadRecord record = league::parseSpreadRecord(text).value_or(league::SpreadRecord{});
    switch (which) {
        case RecordBump::Win:
            ++record.wins;
            break;
        case RecordBump::Loss:
            ++record.losses;
            break;
        case RecordBump::Tie:
            ++record.ties;  // only the last digit is kept: 9 pushes and one more show 0
            break;
    }
    std::string out = league::formatSpreadRecord(record);
    // Pads a short text and cuts a long one, so the result has the same width whatever the counts.
    out.resize(league::kTeamNameWidth, ' ');
    return out;
}

namespace {

void applyToTeam(league::LeagueFile& file, int team, RecordBump bump, int ownScore,
                 int opponentScore) {
    if (!league::isTeamNumber(team)) {
        return;
    }
    // The bump is added to the record as it now stands in the file, so a second call for the same
    // game would count it twice.
    file.addReviewedGame(team, bumpRecordText(file.readTeam(team).spreadRecord, bump),
                         static_cast<float>(ownScore), static_cast<float>(opponentScore));
}

}  // namespace

void updateSpreadRecords(league::LeagueFile& file, int homeTeam, int visitorTeam, int homeScore,
                         int visitorScore, int coverResult) {
    // Both start as a tie, so a coverResult of 0 needs no branch of its own.
    RecordBump visitorBump = RecordBump::Tie;
    RecordBump homeBump = RecordBump::Tie;
    if (coverResult > 0) {
        homeBump = RecordBump::Win;
        visitorBump = RecordBump::Loss;
    } else if (coverResult < 0) {
        homeBump = RecordBump::Loss;
        visitorBump = RecordBump::Win;
    }
    applyToTeam(file, visitorTeam, visitorBump, visitorScore, homeScore);
    applyToTeam(file, homeTeam, homeBump, homeScore, visitorScore);
}

}  // namespace linesmith::review
