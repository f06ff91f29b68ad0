// The season's changes under failing files: every call that reaches a file made to fail in
// turn, answered once by trying again and once by giving up, and after each, and after a
// restart, LEDGER.CSV must tell the story FOOTBALL.DAT holds: each stored game open in the
// ledger, each reviewed game's result there once, the money the same, nothing dropped that
// was settled and no open game left behind in an earlier week.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "league/game_code.h"
#include "league/league_file.h"
#include "league/ledger.h"
#include "league/memory_season_files.h"
#include "league/model.h"
#include "league/record_device.h"
#include "league/season_changes.h"
#include "platform/file_calls.h"
#include "platform/season_folder.h"
#include "review/ledger_settlement.h"
#include "review/settlement.h"

namespace linesmith::league {
namespace {

using Call = MemorySeasonFiles::Call;

std::vector<std::uint8_t> freshLeague() {
    auto device = std::make_unique<MemoryRecordDevice>(
        "FOOTBALL.DAT", std::vector<std::uint8_t>(kLeagueRecordCount * kLeagueRecordLength, 0));
    const MemoryRecordDevice& bytes = *device;
    LeagueFile file(std::move(device));
    for (int team = 1; team <= kTeamCount; ++team) {
        file.writeTeamTotals(team, {});
    }
    file.writeHeaderWithFreshCounters(WeekHeader{});
    file.writeSeasonTotals({});
    return bytes.bytes();
}

// What the start-up reads of the stored week.
void contextFromLeague(SeasonFiles& files, WeekContext& context) {
    LeagueFile file = files.openLeague();
    const WeekHeader header = file.readHeader();
    context.storedWeek = header.week;
    context.storedVig = header.vigFraction();
    context.storedWeekGames = 0;
    context.reviewState = kNothingToReview;
    for (int k = 1; k <= kGameSlots; ++k) {
        const GameRecord game = file.readGame(k);
        if (!game.hasValidTeams()) {
            continue;
        }
        context.storedWeekGames = k;
        if (game.reviewMark == kMarkNotReviewed) {
            context.reviewState = kUnreviewedGames;
        }
    }
}

LeagueModel weekModel(SeasonFiles& files, int week, int games, int betOfLast) {
    LeagueModel model;
    contextFromLeague(files, model.context);
    model.context.week = week;
    model.context.vig = 0.1f;
    model.context.teamsThisWeek = 2 * kGameSlots;  // the slots past the games stored as zeros
    model.weekDates[static_cast<std::size_t>(week)] = 910901 + 7 * week;
    for (int g = 1; g <= games; ++g) {
        GameSlot& slot = model.gameSlots[static_cast<std::size_t>(g)];
        slot.home = static_cast<std::int16_t>(g + 2 * week);
        slot.visitor = static_cast<std::int16_t>(28 - g - week);
        slot.spread = -3.5f;
        slot.homeAdvantage = 3;
        slot.bet = g == games ? static_cast<float>(betOfLast) : 50.0f;
        slot.gameCode = 5;  // the play and the bet on the home team
    }
    return model;
}

SeasonChange prepareStore(SeasonFiles& files, int week, int games, int betOfLast, WeekStore kind) {
    LeagueModel model;
    try {
        model = weekModel(files, week, games, betOfLast);  // what the start-up read
    } catch (const LeagueFileError& e) {
        throw ChangeFailed(ChangeStep::League, e.what());
    }
    return prepareWeekStore(files, model, kind);
}

// A game of the stored week settled as the review does it: its mark and the week's profit
// in a copy of FOOTBALL.DAT, and its result row.
SeasonChange prepareReview(SeasonFiles& files, int slot, int home, int visitor) {
    try {
        LeagueCopy copy(files);
        LeagueFile& file = copy.file();
        const GameRecord game = file.readGame(slot);
        WeekHeader header = file.readHeader();
        const review::SettlementResult settled =
            review::settleGame(static_cast<float>(home), static_cast<float>(visitor), game.spread,
                               game.gameCode, game.bet, header.vigFraction());
        file.writeReviewMark(slot, settled.reviewMark);
        header.weekProfit = addDollars(header.weekProfit, settled.profitChange);
        file.writeHeader(header);
        const review::LedgerSettlement row =
            review::reviewedLedgerGame(readSeasonLedger(files), header.week, slot, "09/08/91", game,
                                       header.vigDigit * 10, home, visitor);
        return prepareReviewedGame(files, copy, row.row, TeamNames{});
    } catch (const LedgerError& e) {
        throw ChangeFailed(ChangeStep::Ledger, e.what());
    } catch (const LeagueFileError& e) {
        throw ChangeFailed(ChangeStep::League, e.what());
    }
}

// The season's script: week 1 stored, two games reviewed, run again, replaced by week 2
// (folding the settled games in, dropping the open ones), and a game of week 2 reviewed.
const std::vector<std::function<SeasonChange(SeasonFiles&)>> kSteps = {
    [](SeasonFiles& f) { return prepareStore(f, 1, 4, 50, WeekStore::Selection); },
    [](SeasonFiles& f) { return prepareReview(f, 1, 24, 10); },
    [](SeasonFiles& f) { return prepareReview(f, 2, 10, 24); },
    [](SeasonFiles& f) { return prepareStore(f, 1, 4, 75, WeekStore::Rerun); },
    [](SeasonFiles& f) { return prepareStore(f, 2, 3, 20, WeekStore::Selection); },
    [](SeasonFiles& f) { return prepareReview(f, 1, 17, 3); },
};

enum class Answer { TryAgain, GiveUp };

// A screen's handling of a change: prepared once, run, and on a failure run again or given
// up. True when FOOTBALL.DAT took the change.
bool asTheScreenDoes(SeasonFiles& files, const std::function<SeasonChange(SeasonFiles&)>& step,
                     Answer answer) {
    std::optional<SeasonChange> change;
    for (;;) {
        try {
            if (!change) {
                change.emplace(step(files));
            }
            change->run();
            return true;
        } catch (const ChangeFailed& failure) {
            if (answer == Answer::GiveUp) {
                return failure.stored();
            }
        }
    }
}

std::int64_t cents(double dollars) {
    return std::llround(dollars * 100.0);
}

// The ledger against FOOTBALL.DAT, as a run started now would read them.
void expectAgreement(SeasonFiles& files, const std::string& when) {
    SCOPED_TRACE(when);
    const Ledger ledger = readSeasonLedger(files);
    LeagueFile file = files.openLeague();
    const WeekHeader header = file.readHeader();
    for (int k = 1; k <= kGameSlots; ++k) {
        const GameRecord game = file.readGame(k);
        if (!game.hasValidTeams() || header.week == 0) {
            continue;
        }
        const LedgerGame* row = ledger.find(header.week, k);
        ASSERT_NE(row, nullptr) << "game " << k << " of week " << header.week;
        EXPECT_TRUE(sameStoredGame(*row, game)) << "game " << k;
        EXPECT_EQ(row->kind,
                  game.reviewMark == kMarkNotReviewed ? LedgerKind::Stored : LedgerKind::Result)
            << "game " << k;
    }
    std::int64_t money = 0;
    for (const LedgerGame& g : ledger.games) {
        EXPECT_TRUE(g.week == header.week || g.kind != LedgerKind::Stored)
            << "week " << g.week << " game " << g.game << " left open";
        if (g.kind == LedgerKind::Result && g.result) {
            money += g.result->moneyCents;
        }
    }
    EXPECT_EQ(money, cents(static_cast<double>(header.priorProfit) + header.weekProfit));
}

struct Variant {
    const char* what;
    std::optional<std::string> ledger;  // at the start
};

TEST(SeasonChanges, EveryFailingCallTriedAgainOrGivenUpLeavesTheTwoFilesAgreeing) {
    const MemorySeasonFiles::Fault faults[] = {{"Input/output error", true},
                                               {"No space left on device", false}};
    const Variant variants[] = {
        {"no ledger yet", std::nullopt},
        {"a ledger from before the change column", std::string(kLedgerHeader) + "\n"}};
    int failures = 0;
    for (const Variant& variant : variants) {
        for (std::size_t s = 0; s < kSteps.size(); ++s) {
            for (const auto& fault : faults) {
                for (const Answer answer : {Answer::TryAgain, Answer::GiveUp}) {
                    for (int n = 1;; ++n) {
                        const std::string what =
                            std::string(variant.what) + ", step " + std::to_string(s + 1) +
                            ", call " + std::to_string(n) + " fails with " + fault.reason +
                            (answer == Answer::TryAgain ? ", tried again" : ", given up");
                        MemorySeasonFiles files(freshLeague());
                        files.ledgerText = variant.ledger;
                        for (std::size_t before = 0; before < s; ++before) {
                            ASSERT_TRUE(asTheScreenDoes(files, kSteps[before], Answer::GiveUp));
                        }
                        int calls = 0;
                        bool fired = false;
                        files.fault = [&](Call) -> std::optional<MemorySeasonFiles::Fault> {
                            if (++calls == n) {
                                fired = true;
                                return fault;
                            }
                            return std::nullopt;
                        };
                        const bool took = asTheScreenDoes(files, kSteps[s], answer);
                        files.fault = nullptr;
                        if (!fired) {
                            break;  // every call of the step has failed once
                        }
                        ++failures;
                        EXPECT_TRUE(took || answer == Answer::GiveUp) << what;
                        expectAgreement(files, what);
                        // A restart: the files as they are, read afresh; the user does again
                        // what was given up, and the season goes on.
                        MemorySeasonFiles restarted(files.league);
                        restarted.ledgerText = files.ledgerText;
                        expectAgreement(restarted, what + ", restarted");
                        if (!took) {
                            ASSERT_TRUE(asTheScreenDoes(restarted, kSteps[s], Answer::GiveUp))
                                << what;
                        }
                        for (std::size_t after = s + 1; after < kSteps.size(); ++after) {
                            ASSERT_TRUE(asTheScreenDoes(restarted, kSteps[after], Answer::GiveUp))
                                << what;
                            expectAgreement(restarted,
                                            what + ", then step " + std::to_string(after + 1));
                        }
                        if (::testing::Test::HasFailure()) {
                            return;
                        }
                    }
                }
            }
        }
    }
    ::testing::Test::RecordProperty("failing_calls", failures);
    EXPECT_GT(failures, 100);
}

// The same through the platform layer on a season folder: each call that reaches the disk
// (open, stat, read, write, truncate, sync, chmod, close, rename) fails in turn with EIO
// and with ENOSPC. Every file call syncs, so the four pairs of an error and an answer are
// parts run side by side.
struct DiskFault {
    int error;
    Answer answer;
};
const std::array<DiskFault, 4> kDiskFaults = {{
    {EIO, Answer::TryAgain},
    {EIO, Answer::GiveUp},
    {ENOSPC, Answer::TryAgain},
    {ENOSPC, Answer::GiveUp},
}};

class SeasonChangesOnDisk : public ::testing::TestWithParam<int> {};

TEST_P(SeasonChangesOnDisk, EveryFailingCallTriedAgainOrGivenUpLeavesTheTwoFilesAgreeing) {
    namespace fs = std::filesystem;
    const DiskFault fault = kDiskFaults[static_cast<std::size_t>(GetParam())];
    const fs::path dir =
        fs::temp_directory_path() / ("linesmith-season-changes-" + std::to_string(::getpid()) +
                                     "-" + std::to_string(GetParam()));
    const std::vector<std::uint8_t> fresh = freshLeague();
    int failures = 0;
    for (std::size_t s = 0; s < kSteps.size(); ++s) {
        const int error = fault.error;
        const Answer answer = fault.answer;
        for (int n = 1;; ++n) {
            const std::string what = "step " + std::to_string(s + 1) + ", call " +
                                     std::to_string(n) + " fails with " + std::strerror(error) +
                                     (answer == Answer::TryAgain ? ", tried again" : ", given up");
            fs::remove_all(dir);
            fs::create_directories(dir);
            std::ofstream(dir / "FOOTBALL.DAT", std::ios::binary)
                .write(reinterpret_cast<const char*>(fresh.data()),
                       static_cast<std::streamsize>(fresh.size()));
            platform::FolderSeasonFiles files(dir);
            for (std::size_t before = 0; before < s; ++before) {
                ASSERT_TRUE(asTheScreenDoes(files, kSteps[before], Answer::GiveUp));
            }
            int calls = 0;
            bool fired = false;
            platform::setFileFault([&](platform::FileCall) {
                if (++calls == n) {
                    fired = true;
                    return error;
                }
                return 0;
            });
            const bool took = asTheScreenDoes(files, kSteps[s], answer);
            platform::setFileFault(nullptr);
            if (!fired) {
                break;
            }
            ++failures;
            expectAgreement(files, what);
            platform::FolderSeasonFiles restarted(dir);
            expectAgreement(restarted, what + ", restarted");
            if (!took) {
                ASSERT_TRUE(asTheScreenDoes(restarted, kSteps[s], Answer::GiveUp)) << what;
            }
            for (std::size_t after = s + 1; after < kSteps.size(); ++after) {
                ASSERT_TRUE(asTheScreenDoes(restarted, kSteps[after], Answer::GiveUp)) << what;
                expectAgreement(restarted, what + ", then step " + std::to_string(after + 1));
            }
            if (::testing::Test::HasFailure()) {
                fs::remove_all(dir);
                return;
            }
        }
    }
    fs::remove_all(dir);
    ::testing::Test::RecordProperty("failing_calls", failures);
    EXPECT_GT(failures, 100);
}

INSTANTIATE_TEST_SUITE_P(Parts, SeasonChangesOnDisk,
                         ::testing::Range(0, static_cast<int>(kDiskFaults.size())));

// A last row saved without its line end (a hand edit) is kept by the next change, in a
// ledger of today's and in one from before the change column, and the change's rows start
// on a line of their own.
TEST(SeasonChanges, ALastRowWithoutItsLineEndIsKeptByTheNextChange) {
    for (const bool journal : {true, false}) {
        SCOPED_TRACE(journal ? "a ledger with the change column" : "a ledger from before it");
        MemorySeasonFiles files(freshLeague());
        prepareStore(files, 1, 2, 100, WeekStore::Selection).run();
        std::string text = *files.ledgerText;
        if (!journal) {
            // The same games as the old ledger kept them: the game columns only.
            text = std::string(kLedgerHeader) + "\n";
            for (const LedgerGame& game : parseLedger(*files.ledgerText).games) {
                text += formatLedgerRow(game);
            }
        }
        text.pop_back();
        files.ledgerText = text;
        const std::size_t before = parseLedger(text).games.size();
        ASSERT_EQ(before, 2u);

        prepareStore(files, 1, 3, 200, WeekStore::Selection).run();
        const Ledger after = parseLedger(*files.ledgerText);
        EXPECT_EQ(after.games.size(), 3u) << *files.ledgerText;
        EXPECT_EQ(after.pendingChange, 0u);
        EXPECT_FALSE(after.lastLineOpen);
        EXPECT_NE(files.ledgerText->find("\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace linesmith::league
