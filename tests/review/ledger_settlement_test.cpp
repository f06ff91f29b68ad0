// The ledger's result rows settled by the review's own rules: money to the cent over a
// table of stakes and vigs, and the stored data a reviewed game carries.
#include "review/ledger_settlement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace linesmith::review {
namespace {

using league::LedgerCover;
using league::LedgerGame;
using league::LedgerOutcome;
using league::LedgerSide;

LedgerGame game(LedgerSide play, LedgerSide bet, int amount, int vigPercent, float homeSpread) {
    LedgerGame row;
    row.week = 5;
    row.game = 3;
    row.date = "10/06/91";
    row.visitor = 5;
    row.home = 12;
    row.homeSpread = homeSpread;
    row.homeField = 3;
    row.play = play;
    row.betSide = bet;
    row.bet = amount;
    row.vigPercent = vigPercent;
    return row;
}

// Home 24, visitor 21: a home spread of -2 lets the home team cover, -3.5 the visitor, -3 pushes.
struct Score {
    float homeSpread;
    LedgerCover cover;
};
constexpr Score kScores[] = {
    {-2, LedgerCover::Home}, {-3.5f, LedgerCover::Visitor}, {-3, LedgerCover::Push}};
constexpr LedgerSide kSides[] = {LedgerSide::None, LedgerSide::Home, LedgerSide::Visitor};

std::int64_t expectedCents(LedgerSide bet, LedgerCover cover, int amount, int vigPercent) {
    if (bet == LedgerSide::None || cover == LedgerCover::Push) {
        return 0;
    }
    const bool won = (bet == LedgerSide::Home) == (cover == LedgerCover::Home);
    return won ? std::int64_t{amount} * 100 : -std::int64_t{amount} * (100 + vigPercent);
}

// The review's single-precision profit change, to the nearest cent.
std::int64_t reviewCents(const SettlementResult& settled) {
    return std::llround(static_cast<double>(settled.profitChange) * 100.0);
}

TEST(LedgerSettlement, MoneyToTheCentOverStakesVigsCodesAndOutcomes) {
    const int stakes[] = {0, 1, 5, 9, 50, 55, 99, 100, 110, 333, 999, 1234, 12345, 55555, 98303};
    for (int vig : {0, 10}) {
        for (int stake : stakes) {
            for (LedgerSide play : kSides) {
                for (LedgerSide bet : kSides) {
                    for (const Score& score : kScores) {
                        const LedgerGame stored = game(play, bet, stake, vig, score.homeSpread);
                        const auto settled = settleLedgerGame(stored, 24, 21);
                        SCOPED_TRACE("stake " + std::to_string(stake) + " vig " +
                                     std::to_string(vig) + " code " +
                                     std::to_string(stored.gameCode()) + " spread " +
                                     std::to_string(score.homeSpread));
                        ASSERT_TRUE(settled.row.result.has_value());
                        const auto& r = *settled.row.result;
                        EXPECT_EQ(settled.row.kind, league::LedgerKind::Result);
                        EXPECT_EQ(r.cover, score.cover);
                        EXPECT_EQ(r.moneyCents, expectedCents(bet, score.cover, stake, vig));
                        // The same game as the review settles it from FOOTBALL.DAT's fields.
                        const auto review = settleGame(24, 21, stored.storedSpread(),
                                                       stored.gameCode(), static_cast<float>(stake),
                                                       static_cast<float>(vig / 10) / 10.0f);
                        EXPECT_EQ(r.moneyCents, reviewCents(review)) << "the review's figure";
                        EXPECT_EQ(r.bet == LedgerOutcome::Won, review.correctBet);
                        EXPECT_EQ(r.play == LedgerOutcome::Won, review.correctPick);
                        EXPECT_EQ(r.bet == LedgerOutcome::Push, review.betPush);
                        EXPECT_EQ(r.play == LedgerOutcome::Push, review.pickPush);
                        EXPECT_EQ(r.bet == LedgerOutcome::None, bet == LedgerSide::None);
                        EXPECT_EQ(r.play == LedgerOutcome::None, play == LedgerSide::None);
                    }
                }
            }
        }
    }
}

TEST(LedgerSettlement, EveryLostStakeAtTenPerCentIsExactInCents) {
    for (int stake = 0; stake <= 99999; ++stake) {
        const auto settled =
            settleLedgerGame(game(LedgerSide::None, LedgerSide::Home, stake, 10, -3.5f), 24, 21);
        ASSERT_EQ(settled.row.result->moneyCents, -std::int64_t{stake} * 110) << "stake " << stake;
        if (stake < 98304) {
            ASSERT_EQ(settled.row.result->moneyCents, reviewCents(settled.settled))
                << "the review's figure, stake " << stake;
        }
    }
}

TEST(LedgerSettlement, AReviewedGameCarriesFootballDatsDataAndTheLedgersProjections) {
    league::GameRecord record{12, 5, 3.5f, 3, 40, 8, 'N'};  // visitor play, bet on the home team
    league::MemoryLedgerStorage storage;
    LedgerGame stored = league::ledgerGameFromRecord(5, 3, "10/06/91", record, 10);
    stored.pointsPerYard = league::LedgerProjection{20, 22};
    stored.sumOfAverages = league::LedgerProjection{18, 19};
    league::recordStoredWeek(storage, {stored});
    const auto ledger = league::readLedger(storage);

    // Home 24, visitor 21 against a home spread of -3.5: the visitor covers.
    const auto known = reviewedLedgerGame(ledger, 5, 3, "10/13/91", record, 10, 24, 21);
    EXPECT_EQ(known.row.date, "10/06/91");
    EXPECT_EQ(known.row.pointsPerYard, stored.pointsPerYard);
    EXPECT_EQ(known.row.result->moneyCents, -4400);
    EXPECT_EQ(known.row.result->play, LedgerOutcome::Won);

    // No row for the game (a season folder from before the ledger): the record's data alone.
    const auto unknown = reviewedLedgerGame(ledger, 5, 4, "10/06/91", record, 0, 24, 21);
    EXPECT_EQ(unknown.row.game, 4);
    EXPECT_FALSE(unknown.row.pointsPerYard.has_value());
    EXPECT_EQ(unknown.row.result->moneyCents, -4000);

    // A row for another game in that slot is not taken for this one.
    record.visitor = 6;
    const auto other = reviewedLedgerGame(ledger, 5, 3, "10/13/91", record, 10, 24, 21);
    EXPECT_EQ(other.row.visitor, 6);
    EXPECT_EQ(other.row.date, "10/13/91");
    EXPECT_FALSE(other.row.sumOfAverages.has_value());

    league::recordResult(storage, known.row);
    EXPECT_EQ(league::readLedger(storage).find(5, 3)->result, known.row.result);
}

}  // namespace
}  // namespace linesmith::review
