/*
 * Turns a game and its final score into a ledger result row by running the review's settleGame and
 * translating its marks and flags into the ledger's own terms. reviewedLedgerGame first builds the
 * stored game from a league record, adds what the ledger already knows of it, and then takes the
 * same path through settleLedgerGame.
 */
#include "review/ledger_settlement.h"

#include "league/money.h"

namespace linesmith::review {
namespace {

// The order of the tests matters: without a bet or play the result is None whatever the flags say,
// and a push is reported before `won` is looked at.
league::LedgerOutcome outcome(bool has, bool push, bool won) {
    if (!has) {
        return league::LedgerOutcome::None;
    }
    if (push) {
        return league::LedgerOutcome::Push;
    }
    return won ? league::LedgerOutcome::Won : league::LedgerOutcome::Lost;
}

}  // namespace

std::int64_t profitCents(const SettlementResult& settled, int bet, int vigPercent) {
    // The amount is worked out from the settlement's mark and the whole-dollar bet, not from its
    // floating-point profit change.
    return league::betMoney(settled.reviewMark, league::Money::fromDollars(bet),
                            league::Vig::fromPercent(vigPercent))
        .cents();
}

LedgerSettlement settleLedgerGame(const league::LedgerGame& stored, int homeScore,
                                  int visitorScore) {
    LedgerSettlement out;
    out.settled = settleGame(static_cast<float>(homeScore), static_cast<float>(visitorScore),
                             stored.storedSpread(), stored.gameCode(),
                             static_cast<float>(stored.bet), stored.vig());
    // The row starts as a copy of the stored game, so its date, spread and bet stay beside the
    // result.
    out.row = stored;
    out.row.kind = league::LedgerKind::Result;
    league::LedgerResult result;
    result.homeScore = homeScore;
    result.visitorScore = visitorScore;
    // A cover mark that is neither the home nor the visitor one becomes a push.
    result.cover = out.settled.coverResult == kHomeCovers      ? league::LedgerCover::Home
                   : out.settled.coverResult == kVisitorCovers ? league::LedgerCover::Visitor
                                                               : league::LedgerCover::Push;
    // Bet and play are judged apart, each by its own flags, so one game can hold a lost bet and a
    // won play.
    result.bet = outcome(stored.betSide != league::LedgerSide::None, out.settled.betPush,
                         out.settled.correctBet);
    result.play = outcome(stored.play != league::LedgerSide::None, out.settled.pickPush,
                          out.settled.correctPick);
    result.moneyCents = profitCents(out.settled, stored.bet, stored.vigPercent);
    out.row.result = result;
    return out;
}

LedgerSettlement reviewedLedgerGame(const league::Ledger& ledger, int week, int slot,
                                    std::string_view date, const league::GameRecord& game,
                                    int vigPercent, int homeScore, int visitorScore) {
    league::LedgerGame stored = league::ledgerGameFromRecord(week, slot, date, game, vigPercent);
    if (const auto* known = ledger.find(week, slot);
        known != nullptr && league::sameStoredGame(*known, game)) {
        // Only these three fields come from the known row; bet, play and spread stay as the record
        // gave them.
        stored.date = known->date;
        stored.pointsPerYard = known->pointsPerYard;
        stored.sumOfAverages = known->sumOfAverages;
    }
    return settleLedgerGame(stored, homeScore, visitorScore);
}

}  // namespace linesmith::review
