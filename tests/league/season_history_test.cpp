// The season's history over files in memory: changes kept and put back with the ledger, an
// undo undone, a change that never reached FOOTBALL.DAT, a record cut short, an undo stopped
// half way, and the undos refused.
#include "league/season_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "league/season_files.h"

namespace linesmith::league {
namespace {

using Bytes = std::vector<std::uint8_t>;

class MemorySeason : public SeasonFiles {
  public:
    LeagueFile openLeague() override { throw LeagueFileError("not in memory"); }
    ScheduleFile openSchedule() override { throw LeagueFileError("not in memory"); }
    PriorSeasonFile openPriorSeason() override { throw LeagueFileError("not in memory"); }
    SeasonFileEntry describe(std::string_view /*name*/) override { return {}; }
    std::vector<std::uint8_t> loadLeague() override { return league; }
    void replaceLeague(std::span<const std::uint8_t> bytes) override {
        if (failReplaces > 0) {
            --failReplaces;
            throw LeagueFileError("Cannot write \"FOOTBALL.DAT\": Input/output error");
        }
        league.assign(bytes.begin(), bytes.end());
    }
    void flushLeague() override {}
    LedgerStorage& ledger() override { return ledgerFile; }
    LedgerStorage* history() override { return keepsHistory ? &historyFile : nullptr; }
    std::int64_t now() override { return ++clock; }

    // A change as the program makes one: kept first, then the ledger's rows, then the file.
    void change(const std::string& description, std::uint8_t fill, const std::string& rows) {
        keepBeforeChange(*this, description);
        ledgerFile.writeFrom(ledgerFile.contents.value_or("").size(), rows);
        Bytes next = league;
        next[0] = fill;
        replaceLeague(next);
    }
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        const SeasonHistory h = parseHistory(historyFile.contents.value_or(""));
        for (const HistoryEntry* c : madeChanges(h, league)) {
            out.push_back(std::to_string(c->number) + " " + c->description);
        }
        return out;
    }

    Bytes league = Bytes(1440, 0);
    MemoryLedgerStorage ledgerFile;
    MemoryLedgerStorage historyFile;
    bool keepsHistory = true;
    int failReplaces = 0;
    std::int64_t clock = 1000;
};

struct State {
    Bytes league;
    std::string ledger;
    friend bool operator==(const State&, const State&) = default;
};
State stateOf(MemorySeason& s) {
    return {s.league, s.ledgerFile.contents.value_or("")};
}

TEST(SeasonHistory, ChangesAreUndoneInTurnAndAnUndoIsUndoneWithTheLedger) {
    MemorySeason s;
    const State fresh = stateOf(s);
    s.change("week 1 stored, 2 games, 1 bet", 1, "header\nstored,1,1\nstored,1,2\n");
    const State stored = stateOf(s);
    s.change("week 1 game 1 reviewed: BEARS 27 VIKINGS 10", 2, "result,1,1\n");
    const State reviewed = stateOf(s);
    EXPECT_EQ(s.listed(),
              (std::vector<std::string>{"1 week 1 stored, 2 games, 1 bet",
                                        "2 week 1 game 1 reviewed: BEARS 27 VIKINGS 10"}));

    const HistoryEntry undo = undoChange(s, std::nullopt);
    EXPECT_EQ(undo.number, 3);
    EXPECT_EQ(undo.target, 2);
    EXPECT_EQ(stateOf(s), stored);
    // The undo undone: the review is back, the ledger's row with it.
    EXPECT_EQ(undoChange(s, std::nullopt).target, 3);
    EXPECT_EQ(stateOf(s), reviewed);
    // Back before the first change, over the undos between.
    EXPECT_EQ(undoChange(s, 1).target, 1);
    EXPECT_EQ(stateOf(s), fresh);
    const std::vector<std::string> listed = s.listed();
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(listed[2],
              "3 undo: back to before change 2 (week 1 game 1 reviewed: BEARS 27 VIKINGS 10)");
    EXPECT_EQ(listed[3], "4 undo of change 3 (the undo back to before change 2)");
    EXPECT_EQ(listed[4], "5 undo: back to before change 1 (week 1 stored, 2 games, 1 bet)");
    // Carrying on after an undo: the next change keeps the season as the undo left it.
    s.change("week 1 stored, 2 games, 0 bets", 3, "header\nstored,1,1\n");
    EXPECT_EQ(undoChange(s, std::nullopt).target, 6);
    EXPECT_EQ(stateOf(s), fresh);
}

// A store that failed (or a run stopped before FOOTBALL.DAT was replaced) made no change: it
// is not listed, and the next change takes its number and its place.
TEST(SeasonHistory, AChangeThatNeverReachedTheFileIsNotListedAndTheNextTakesItsPlace) {
    MemorySeason s;
    s.failReplaces = 1;
    EXPECT_THROW(s.change("week 1 stored, 2 games, 1 bet", 1, "header\n"), LeagueFileError);
    EXPECT_TRUE(s.listed().empty());
    const std::size_t kept = s.historyFile.contents->size();
    s.change("week 1 stored, 2 games, 1 bet", 1, "stored,1,1\n");
    EXPECT_EQ(s.listed(), std::vector<std::string>{"1 week 1 stored, 2 games, 1 bet"});
    EXPECT_EQ(s.historyFile.contents->size(), kept) << "written over, not after";
    // Its ledger rows stay with the change that followed: the undo cuts them too.
    undoChange(s, std::nullopt);
    EXPECT_EQ(s.ledgerFile.contents, "header\n");
}

TEST(SeasonHistory, ARecordCutShortOrSpoiltEndsTheHistoryAndIsWrittenOver) {
    MemorySeason s;
    s.change("one", 1, "a\n");
    const std::string whole = *s.historyFile.contents;
    s.change("two", 2, "b\n");
    for (const std::size_t cut : {whole.size() + 3, s.historyFile.contents->size() - 1}) {
        SCOPED_TRACE(cut);
        std::string text = *s.historyFile.contents;
        text.resize(cut);
        EXPECT_EQ(parseHistory(text).records.size(), 1u);
        EXPECT_EQ(parseHistory(text).endOffset, whole.size());
    }
    std::string spoilt = *s.historyFile.contents;
    spoilt[whole.size() + 10] ^= 0x40;
    EXPECT_EQ(parseHistory(spoilt).records.size(), 1u);
    s.historyFile.contents = spoilt;
    s.change("three", 3, "c\n");
    EXPECT_EQ(s.listed(), (std::vector<std::string>{"1 one", "2 three"}));
}

// An undo writes the ledger, then FOOTBALL.DAT: stopped between the two, the next run
// finishes it before anything else.
TEST(SeasonHistory, AnUndoStoppedHalfWayIsFinishedByTheNextRun) {
    MemorySeason s;
    s.change("one", 1, "a\n");
    const State before = stateOf(s);
    s.change("two", 2, "b\n");
    const State after = stateOf(s);
    s.failReplaces = 1;
    EXPECT_THROW(undoChange(s, std::nullopt), LeagueFileError);
    EXPECT_EQ(s.ledgerFile.contents, "a\n");
    EXPECT_EQ(s.league, after.league) << "the files disagree until the undo is finished";
    EXPECT_TRUE(finishUndo(s));
    EXPECT_EQ(stateOf(s), before);
    EXPECT_FALSE(finishUndo(s));
    // A change made before the next run finished it finishes it first, too.
    s.failReplaces = 1;
    EXPECT_THROW(undoChange(s, std::nullopt), LeagueFileError);
    s.change("three", 3, "c\n");
    EXPECT_EQ(s.ledgerFile.contents, "a\nb\nc\n");
    EXPECT_EQ(s.listed(), (std::vector<std::string>{
                              "1 one", "2 two", "3 undo: back to before change 2 (two)",
                              "4 undo of change 3 (the undo back to before change 2)", "5 three"}));
}

TEST(SeasonHistory, UndosThatCannotPutTheSeasonBackAreRefusedAndChangeNothing) {
    MemorySeason s;
    EXPECT_THROW(undoChange(s, std::nullopt), HistoryError) << "nothing to undo";
    s.change("one", 1, "a\n");
    s.change("two", 2, "b\n");
    const State now = stateOf(s);
    const std::string history = *s.historyFile.contents;
    EXPECT_THROW(undoChange(s, 7), HistoryError);
    EXPECT_THROW(undoChange(s, 0), HistoryError);
    // A ledger mended by hand since change 2 cannot be cut back to it.
    s.ledgerFile.contents = "A\nb\n";
    EXPECT_THROW(undoChange(s, 2), HistoryError);
    EXPECT_EQ(s.ledgerFile.contents, "A\nb\n");
    EXPECT_EQ(s.league, now.league);
    EXPECT_EQ(*s.historyFile.contents, history);
}

// A change that rewrites the ledger whole (its format brought up to date, say) keeps it
// whole, so that undos before and across it still put the ledger back.
TEST(SeasonHistory, AChangeThatRewritesTheLedgerKeepsItWhole) {
    MemorySeason s;
    s.change("one", 1, "old a\n");
    const State before = stateOf(s);
    keepBeforeChange(s, "two", true);
    s.ledgerFile.writeFrom(0, "new a\nb\n");
    Bytes next = s.league;
    next[0] = 2;
    s.replaceLeague(next);
    s.change("three", 3, "c\n");
    undoChange(s, 2);
    EXPECT_EQ(stateOf(s), before);
    undoChange(s, 1);
    EXPECT_EQ(s.ledgerFile.contents, "");
}

TEST(SeasonHistory, FilesThatKeepNoHistoryChangeAsBefore) {
    MemorySeason s;
    s.keepsHistory = false;
    s.change("one", 1, "a\n");
    EXPECT_EQ(s.league[0], 1);
    EXPECT_FALSE(s.historyFile.contents);
    EXPECT_FALSE(finishUndo(s));
    EXPECT_THROW(undoChange(s, std::nullopt), HistoryError);
}

}  // namespace
}  // namespace linesmith::league
