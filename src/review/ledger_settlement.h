// A reviewed game as the ledger keeps it: settled by the review's own settleGame, so the
// ledger's money agrees with the review's to the cent.
#pragma once

#include <cstdint>
#include <string_view>

#include "league/ledger.h"
#include "review/settlement.h"

namespace linesmith::review {

// The settlement's profit change in whole cents from its mark, by the same rule the review
// stores (league::betMoney): a won bet of 50 is 5000, a lost one at a 10 per cent vig -5500.
std::int64_t profitCents(const SettlementResult& settled, int bet, int vigPercent);

// The ledger's result for a stored game and its final score, with the settlement it came from.
struct LedgerSettlement {
    league::LedgerGame row;  // kind result
    SettlementResult settled;
};
LedgerSettlement settleLedgerGame(const league::LedgerGame& stored, int homeScore,
                                  int visitorScore);

// The result row of game `slot` of FOOTBALL.DAT's stored week, reviewed with that score: the
// game's data are the record's (what the review settles), with the date and projections of
// the ledger's row when it holds the same game; a game the ledger never saw gets the week's
// date and no projections.
LedgerSettlement reviewedLedgerGame(const league::Ledger& ledger, int week, int slot,
                                    std::string_view date, const league::GameRecord& game,
                                    int vigPercent, int homeScore, int visitorScore);

}  // namespace linesmith::review
