// The season ledger over storage in memory: rows written and read back, the last row of a
// game winning, a write cut short, rows the program cannot read, and dropped games.
#include "league/ledger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace linesmith::league {
namespace {

// Builds the row most tests start from. It leaves kind and result at their defaults, which make it
// an unreviewed stored row. Calling it twice with the same arguments gives equal rows, so a test
// can rebuild an expected row instead of keeping a copy. The bet of 50 and vig of 10 percent
// matter elsewhere: they fix the loss at 50 + 5 = 55.00, the -5500 cents seen in the results
// below.
LedgerGame storedGame(int week, int game, int visitor, int home, float homeSpread) {
    LedgerGame row;
    row.week = week;
    row.game = game;
    row.date = "09/08/91";
    row.visitor = visitor;
    row.home = home;
    row.homeSpread = homeSpread;
    row.homeField = 3;
    // The visitor's projection comes before the home team's, in the same order as the columns of
    // the file.
    row.pointsPerYard = LedgerProjection{21, 24};
    row.sumOfAverages = LedgerProjection{19, 21};
    row.play = LedgerSide::Visitor;
    row.betSide = LedgerSide::Home;
    row.bet = 50;
    row.vigPercent = 10;
    return row;
}

// Turns a copy of a stored row into its reviewed form, leaving the caller's row as it was. The
// outcomes are fixed, not worked out from the scores: the visitor covers, so the bet on the home
// team is lost and the play on the visitor is won. The first outcome is the bet's and the second
// the play's. Callers must pass scores and cents that agree with this, since reading checks the
// money against the bet, the vig and the bet's result.
LedgerGame reviewed(LedgerGame row, int visitorScore, int homeScore, std::int64_t cents) {
    row.kind = LedgerKind::Result;
    row.result = LedgerResult{visitorScore,        homeScore,          LedgerCover::Visitor,
                              LedgerOutcome::Lost, LedgerOutcome::Won, cents};
    return row;
}

// The three bytes of UTF-8's byte-order mark, which a spreadsheet may put before the header.
constexpr std::string_view kByteOrderMarkForTest = "\xEF\xBB\xBF";

// Counts line ends, so a last line without its newline would not be counted.
std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Ledger, MissingFileIsAnEmptyLedger) {
    MemoryLedgerStorage storage;
    EXPECT_TRUE(readLedger(storage).games.empty());
    // An empty week must not create a file holding a header alone.
    recordStoredWeek(storage, {});
    EXPECT_FALSE(storage.contents.has_value()) << "nothing to write makes no file";
}

TEST(Ledger, StoredWeekAndResultRoundTripWithTheirExactLines) {
    MemoryLedgerStorage storage;
    LedgerGame first = storedGame(1, 1, 5, 12, -3.5f);
    LedgerGame second = storedGame(1, 2, 28, 1, 0);
    // A game may lack its projections. The empty optionals become four empty fields, which must
    // read back as empty and not as zero.
    second.pointsPerYard.reset();
    second.sumOfAverages.reset();
    second.play = LedgerSide::None;
    second.betSide = LedgerSide::None;
    second.bet = 0;
    recordStoredWeek(storage, {first, second});
    recordResult(storage, reviewed(first, 24, 20, -5500));

    // The expected text is spelled out byte by byte so that a change of the format shows here even
    // if reading and writing change together. Stored rows end in seven empty fields: six for the
    // result and one for the change number, which is blank for a row outside any change.
    const std::string expected =
        std::string(kLedgerFileHeader) + "\n" +
        "stored,1,1,09/08/91,5,EAGLES,12,LIONS,-3.5,3,21,24,19,21,visitor,home,50,10,,,,,,,\n"
        "stored,1,2,09/08/91,28,CHIEFS,1,49ERS,0,3,,,,,none,none,0,10,,,,,,,\n"
        "result,1,1,09/08/91,5,EAGLES,12,LIONS,-3.5,3,21,24,19,21,visitor,home,50,10,24,20,"
        "visitor,lost,won,-55.00,\n";
    EXPECT_EQ(storage.contents.value(), expected);

    const Ledger ledger = readLedger(storage);
    ASSERT_EQ(ledger.games.size(), 2u);
    // The result row was appended after both stored rows, yet it takes the place of game 1 and
    // leaves game 2 as the second entry.
    EXPECT_EQ(ledger.games[0], reviewed(first, 24, 20, -5500));
    EXPECT_EQ(ledger.games[1], second);
    // With no torn tail, the next append goes at the very end of the file.
    EXPECT_EQ(ledger.appendOffset, expected.size());
}

TEST(Ledger, NumbersArePlainDecimalsThatReadBackTheSame) {
    // A projection of 10 once came out as "1e+01".
    const std::pair<float, const char*> cases[] = {
        {10, "10"}, {150, "150"}, {-3.5f, "-3.5"}, {0.1f, "0.1"}, {1234567, "1234567"}, {0, "0"}};
    // Comparing the text catches both exponent notation and surplus digits: 0.1f must give 0.1,
    // not the longer decimal that the float holds exactly.
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(shortestDecimal(value), text) << value;
    }
}

TEST(Ledger, TheLastRowOfAGameWinsAndGamesComeInWeekOrder) {
    MemoryLedgerStorage storage;
    // Week 2 is written before week 1 so that the order read back cannot simply be the order of
    // the file.
    recordStoredWeek(storage, {storedGame(2, 1, 3, 4, -7), storedGame(1, 3, 5, 6, 1)});
    LedgerGame again = storedGame(2, 1, 3, 4, -6.5f);  // run again before its review
    again.bet = 75;
    recordStoredWeek(storage, {again});
    const Ledger ledger = readLedger(storage);
    ASSERT_EQ(ledger.games.size(), 2u);
    EXPECT_EQ(ledger.games[0].week, 1);
    EXPECT_EQ(ledger.games[1], again);
    // One header, two rows of the first store and one of the second make four line ends. The
    // replaced row stays in the file; it is passed over on reading.
    EXPECT_EQ(lineCount(storage.contents.value()), 4u) << "rows are appended, never rewritten";
}

TEST(Ledger, ATornLastLineIsSkippedAndWrittenOver) {
    MemoryLedgerStorage storage;
    recordStoredWeek(storage, {storedGame(1, 1, 5, 12, -3.5f)});
    const std::string whole = storage.contents.value();
    const LedgerGame result = reviewed(storedGame(1, 1, 5, 12, -3.5f), 3, 0, -5500);
    const std::string torn = formatLedgerRow(result);
    // Position of the first character of the money, the last field of this row. A cut before it
    // leaves too few fields, and a cut exactly on it leaves the money empty.
    const std::size_t money = torn.rfind(',') + 1;
    // Tries each cut from one character up to the row without its newline, so the fragment is
    // never a finished line.
    for (std::size_t cut = 1; cut < torn.size(); ++cut) {
        storage.contents = whole + torn.substr(0, cut);
        const Ledger ledger = readLedger(storage);
        ASSERT_EQ(ledger.games.size(), 1u) << "cut at " << cut;
        // Cut inside its money, the row may still read whole and as itself ("-55.0", "-55").
        if (ledger.games[0].kind == LedgerKind::Stored) {
            // The offset must point to the end of the last whole row, not the end of the file.
            // Otherwise the next row would be glued to the fragment and both would be unreadable.
            EXPECT_EQ(ledger.appendOffset, whole.size()) << "cut at " << cut;
        } else {
            EXPECT_GT(cut, money) << torn.substr(0, cut);
            // A shortened amount may count only if it is the same amount. Cut to -5 it would mean
            // 500 cents lost, which a bet of 50 at 10 percent cannot give.
            EXPECT_EQ(ledger.games[0], result) << "cut at " << cut;
        }
    }
    // The next row goes where the torn one began.
    storage.contents = whole + torn.substr(0, money + 2);
    // The fragment left here ends in -5, inside the money. The comparison that follows allows no
    // byte of it to remain between the old rows and the new one.
    recordStoredWeek(storage, {storedGame(1, 2, 7, 8, 2)});
    EXPECT_EQ(storage.contents.value(), whole + formatJournalRow(storedGame(1, 2, 7, 8, 2), 0));

    // A first write cut short inside its header leaves an empty ledger that starts afresh.
    storage.contents = std::string(kLedgerHeader.substr(0, 10));
    EXPECT_TRUE(readLedger(storage).games.empty());
    recordStoredWeek(storage, {storedGame(1, 2, 7, 8, 2)});
    // The ten characters of the broken header are replaced by a full one; appending after them
    // would leave a header that cannot be read.
    EXPECT_EQ(storage.contents.value(), std::string(kLedgerFileHeader) + "\n" +
                                            formatJournalRow(storedGame(1, 2, 7, 8, 2), 0));
}

// A hand edit or a spreadsheet may drop the final newline: a last line that reads as a whole
// row is kept, and the next append starts a new line after it.
TEST(Ledger, AWholeLastRowWithoutItsNewlineIsKeptAndTheNextRowStartsALine) {
    const std::string stored = formatLedgerRow(storedGame(1, 1, 5, 12, -3.5f));
    const std::string result =
        formatLedgerRow(reviewed(storedGame(1, 1, 5, 12, -3.5f), 3, 0, -5500));
    // Written in the form without a change number, because the files of this test start with
    // kLedgerHeader, which lacks that column. An appended row has to fit the header already in its
    // file.
    const std::string next = formatLedgerRow(storedGame(1, 2, 7, 8, 2));
    const std::string header = std::string(kLedgerHeader) + "\n";
    // The three files differ in their line ends: LF throughout, CR LF after the last row, and CR
    // LF after the header.
    for (const std::string& before :
         {header + stored + result, header + stored + result.substr(0, result.size() - 1) + "\r\n",
          std::string(kLedgerHeader) + "\r\n" + stored + result}) {
        MemoryLedgerStorage storage;
        // Takes off the whole final line end, two bytes for CR LF and one for LF, so that no stray
        // CR is left behind.
        storage.contents = before.substr(0, before.size() - (before.ends_with("\r\n") ? 2 : 1));
        const Ledger ledger = readLedger(storage);
        ASSERT_EQ(ledger.games.size(), 1u);
        // The stored row of the same game comes earlier, so a kind of Result proves that the
        // unfinished last line was read and not skipped as torn.
        EXPECT_EQ(ledger.games[0].kind, LedgerKind::Result) << *storage.contents;
        EXPECT_EQ(ledger.games[0].result->moneyCents, -5500);
        const std::string kept = *storage.contents;
        recordStoredWeek(storage, {storedGame(1, 2, 7, 8, 2)});
        // The append first supplies the missing newline. Unlike the torn case, the bytes already
        // there are kept in full.
        EXPECT_EQ(storage.contents.value(), kept + "\n" + next);
        const Ledger after = readLedger(storage);
        ASSERT_EQ(after.games.size(), 2u);
        EXPECT_EQ(after.games[0].kind, LedgerKind::Result) << "the edited row is not cut away";
        EXPECT_EQ(after.appendOffset, storage.contents->size());
    }
    // The header alone without its newline.
    MemoryLedgerStorage storage;
    storage.contents = std::string(kLedgerHeader);
    EXPECT_TRUE(readLedger(storage).games.empty());
    recordStoredWeek(storage, {storedGame(1, 2, 7, 8, 2)});
    EXPECT_EQ(storage.contents.value(), header + next);
}

// What a spreadsheet writes when it saves the ledger back: a byte-order mark, every field in
// quotes, money as whole dollars or one decimal, CR LF line ends.
TEST(Ledger, ASpreadsheetsSaveReadsAsTheProgramsOwnRows) {
    const LedgerGame lost = reviewed(storedGame(1, 1, 5, 12, -3.5f), 3, 0, -5500);
    // A won bet pays its amount without the vig, so 100 gives 10000 cents. The bet side moves to
    // the visitor, the side that covers in rows made by reviewed, or the won bet would contradict
    // the row.
    LedgerGame won = reviewed(storedGame(1, 2, 7, 8, 2), 3, 0, 10000);
    won.bet = 100;
    won.betSide = LedgerSide::Visitor;
    won.result->bet = LedgerOutcome::Won;
    LedgerGame half = reviewed(storedGame(1, 3, 9, 10, 1), 3, 0, -1650);
    half.bet = 15;
    // Rewrites one of the program's rows as a spreadsheet would save it. The search for the money
    // runs from the end, so an equal text in an earlier field is not touched. The newline is taken
    // off first, and each comma then becomes a quote, a comma and a quote. That would split a name
    // containing a comma, so the row with such a name is written out by hand.
    auto quotedRow = [](const LedgerGame& row, std::string_view from, std::string_view to) {
        std::string line = formatLedgerRow(row);
        line.pop_back();
        line.replace(line.rfind(from), from.size(), to);
        std::string out = "\"";
        for (char c : line) {
            out += c == ',' ? std::string("\",\"") : std::string(1, c);
        }
        return out + "\"\r\n";
    };
    std::string header = "\"";
    for (char c : kLedgerHeader) {
        header += c == ',' ? std::string("\",\"") : std::string(1, c);
    }
    MemoryLedgerStorage storage;
    // The mark stands before the opening quote of the first header field, so it has to be removed
    // before the quotes are read.
    storage.contents = std::string(kByteOrderMarkForTest) + header + "\"\r\n" +
                       quotedRow(lost, "-55.00", "-55") + quotedRow(won, "100.00", "100") +
                       "result,1,3,09/08/91,9,\"BEARS, CHICAGO\",10,LIONS,1,3,21,24,19,21,visitor,"
                       "home,15,10,3,0,visitor,lost,won,-16.5\r\n";
    const Ledger ledger = readLedger(storage);
    ASSERT_EQ(ledger.games.size(), 3u);
    EXPECT_EQ(ledger.games[0], lost);
    EXPECT_EQ(ledger.games[1], won);
    // The written -16.5 has one decimal and must become 1650 cents, not 165. It agrees with the
    // bet: 15 plus 10 percent is 16.50.
    EXPECT_EQ(ledger.games[2].result->moneyCents, -1650);
    // What the program appends after it is its own bytes.
    const std::string before = *storage.contents;
    recordStoredWeek(storage, {storedGame(2, 1, 5, 12, 1)});
    // The new row is unquoted and ends in a plain LF, while the spreadsheet's rows before it are
    // not converted.
    EXPECT_EQ(*storage.contents, before + formatLedgerRow(storedGame(2, 1, 5, 12, 1)));
}

TEST(Ledger, ARowThatCannotBeReadIsReportedWithItsLineAndTheFileLeftAlone) {
    const std::string header = std::string(kLedgerHeader) + "\n";
    const std::string good = formatLedgerRow(storedGame(1, 1, 5, 12, -3.5f));
    const std::string goodResult =
        formatLedgerRow(reviewed(storedGame(1, 1, 5, 12, -3.5f), 24, 20, -5500));
    // Changes the first occurrence in a copy of the row. The text to replace must be present: find
    // would otherwise return npos, and replace would throw std::out_of_range before the case is
    // tried.
    auto replaced = [](std::string row, const std::string& from, const std::string& to) {
        row.replace(row.find(from), from.size(), to);
        return row;
    };
    struct Case {
        std::string text;
        int line;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"kind,week\n" + good, 1, "header"},
        {header + good + "\n" + replaced(good, "stored", "kept"), 4, "kind \"kept\""},
        {header + replaced(good, ",1,1,", ",22,1,"), 2, "week \"22\""},
        {header + replaced(good, ",1,1,", ",1,15,"), 2, "game \"15\""},
        {header + replaced(good, ",5,EAGLES", ",0,EAGLES"), 2, "visitor_no \"0\""},
        {header + replaced(good, "-3.5", "x"), 2, "home_spread \"x\": not a number"},
        {header + replaced(good, "09/08/91", "09/08\t91"), 2, "not a date"},
        {header + replaced(good, ",50,10,", ",50,5,"), 2, "vig \"5\""},
        {header + replaced(good, ",50,10,", ",-1,10,"), 2, "bet \"-1\""},
        {header + replaced(good, ",,,,,,\n", ",,,,,\n"), 2, "23 fields where 24"},
        {header + replaced(good, ",,,,,,\n", ",3,,,,,\n"), 2, "only a result row"},
        {header + replaced(goodResult, "-55.00", "-55.000"), 2, "money \"-55.000\""},
        {header + replaced(goodResult, "-55.00", "-5.50"), 2,
         "money \"-5.50\": does not follow from the bet, the vig and the bet's result (-55.00)"},
        {header + replaced(goodResult, "-55.00", "-50.00"), 2, "money \"-50.00\""},
        {header + replaced(goodResult, "-55.00", "1e3"), 2, "money \"1e3\""},
        {header + replaced(good, "-3.5", "1e30"), 2, "home_spread \"1e30\": not a number"},
        {header + replaced(good, "-3.5", "-22"), 2, "home_spread \"-22\": not from -21.5 to 21.5"},
        {header + replaced(good, ",3,21,", ",11,21,"), 2, "home_field \"11\""},
        {header + replaced(good, ",21,24,", ",21,1e9,"), 2, "ppy_home \"1e9\""},
        {header + replaced(good, "EAGLES", "\"EAG"), 2, "quote is left open"},
        {header + replaced(good, "09/08/91",
                           std::string("09/08\0"
                                       "91",
                                       8)),
         2, "date \"09/08\\x0091\": not a date"},
        {header + replaced(goodResult, "lost,won", "won,won"), 2,
         "bet_result \"won\": does not follow"},
        {header + replaced(goodResult, ",24,20,", ",100,20,"), 2, "visitor_score \"100\""},
    };
    for (const auto& c : cases) {
        MemoryLedgerStorage storage;
        storage.contents = c.text;
        try {
            readLedger(storage);
            ADD_FAILURE() << "read without complaint:\n" << c.text;
        } catch (const LedgerError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_EQ(e.file(), "LEDGER.CSV");
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("LEDGER.CSV, line " + std::to_string(c.line)),
                      std::string::npos)
                << e.what();
        }
        // Both writers must refuse a ledger they cannot read. Appending after a bad row would bury
        // it deeper in the file, and the comparison of the contents afterwards shows that nothing
        // was written.
        EXPECT_THROW(recordStoredWeek(storage, {storedGame(2, 1, 3, 4, 1)}), LedgerError);
        EXPECT_THROW(markDropped(storage, 1, {1}), LedgerError);
        EXPECT_EQ(storage.contents.value(), c.text) << "the file is left alone";
    }
}

TEST(Ledger, RowsFromASpreadsheetWithCrlfAndBlankLinesRead) {
    MemoryLedgerStorage storage;
    std::string row = formatLedgerRow(storedGame(1, 1, 5, 12, -3.5f));
    // Puts the CR just before the final newline, giving the row a CR LF end like the header and
    // the blank line.
    row.insert(row.size() - 1, "\r");
    storage.contents = std::string(kLedgerHeader) + "\r\n\r\n" + row;
    EXPECT_EQ(readLedger(storage).games.size(), 1u);
}

TEST(Ledger, AFailedWriteChangesNothingAndIsReported) {
    MemoryLedgerStorage storage;
    recordStoredWeek(storage, {storedGame(1, 1, 5, 12, -3.5f)});
    const std::string before = storage.contents.value();
    // Writes start to fail only after one row is in place, so there are contents that a failed
    // append could damage.
    storage.failWrites = true;
    EXPECT_THROW(recordResult(storage, reviewed(storedGame(1, 1, 5, 12, -3.5f), 1, 0, 0)),
                 LedgerError);
    EXPECT_EQ(storage.contents.value(), before);
}

TEST(Ledger, RowsOutOfRangeAreRefusedBeforeTheFile) {
    MemoryLedgerStorage storage;
    // Team 0 and, in the next call, game 15 lie just outside the accepted ranges. The check comes
    // before any writing, so a refused first row does not leave a new file behind.
    EXPECT_THROW(recordStoredWeek(storage, {storedGame(1, 1, 0, 12, 1)}), LedgerError);
    EXPECT_THROW(recordStoredWeek(storage, {storedGame(1, 15, 1, 12, 1)}), LedgerError);
    EXPECT_THROW(recordResult(storage, storedGame(1, 1, 1, 12, 1)), LedgerError)
        << "a result row needs its result";
    EXPECT_FALSE(storage.contents.has_value());

    // What the program checks before it writes, so that such a game is left out instead.
    EXPECT_TRUE(fitsLedger(storedGame(21, 14, 1, 28, -3.5f)));
    LedgerGame hugeBet = storedGame(3, 1, 1, 12, 1);
    hugeBet.bet = 100000;
    LedgerGame noSpread = storedGame(3, 1, 1, 12, 1);
    noSpread.homeSpread = std::numeric_limits<float>::quiet_NaN();
    // Weeks 0 and 22 are the neighbours of the accepted range, whose upper end of 21 was taken
    // just above. The NaN spread needs its own case because comparisons with NaN are false, so a
    // plain test for too small or too large would let it through.
    for (const LedgerGame& row : {storedGame(0, 1, 1, 12, 1), storedGame(22, 1, 1, 12, 1),
                                  storedGame(3, 1, 0, 12, 1), hugeBet, noSpread}) {
        EXPECT_FALSE(fitsLedger(row)) << formatLedgerRow(row);
    }
}

TEST(Ledger, DroppedMarksTheListedUnreviewedGamesAndKeepsTheirData) {
    MemoryLedgerStorage storage;
    recordStoredWeek(storage, {storedGame(3, 1, 1, 2, -1), storedGame(3, 2, 3, 4, -2),
                               storedGame(3, 3, 5, 6, -3), storedGame(3, 4, 7, 8, -4)});
    recordResult(storage, reviewed(storedGame(3, 2, 3, 4, -2), 10, 7, -5500));
    // Game 4's review reached the ledger but not FOOTBALL.DAT, which still lists it unreviewed.
    recordResult(storage, reviewed(storedGame(3, 4, 7, 8, -4), 10, 7, -5500));
    // The return value counts the rows newly marked. Games 1, 3 and 4 count, and game 5 has no row
    // to mark. Game 4 is marked although the ledger holds its result, because the caller's list
    // decides which games are unreviewed.
    EXPECT_EQ(markDropped(storage, 3, {1, 3, 4, 5}), 3) << "game 5 was never stored";
    // Marking twice adds nothing, so repeating a drop after an interruption is harmless to the
    // count and the rows.
    EXPECT_EQ(markDropped(storage, 3, {1, 3}), 0) << "already dropped";

    const Ledger ledger = readLedger(storage);
    ASSERT_EQ(ledger.games.size(), 4u);
    LedgerGame expected = storedGame(3, 1, 1, 2, -1);
    // Kind is the sole difference from the stored row: teams, spread, projections and bet must
    // survive the drop.
    expected.kind = LedgerKind::Dropped;
    EXPECT_EQ(ledger.games[0], expected);
    EXPECT_EQ(ledger.games[1].kind, LedgerKind::Result) << "reviewed and not listed";
    EXPECT_EQ(ledger.games[2].kind, LedgerKind::Dropped);
    // Starts again from the stored form, so the comparison fails if the scores or money of game 4
    // are still attached.
    expected = storedGame(3, 4, 7, 8, -4);
    expected.kind = LedgerKind::Dropped;
    EXPECT_EQ(ledger.games[3], expected) << "its result left out";

    // The week selected again: its new games replace the dropped marks game by game.
    recordStoredWeek(storage, {storedGame(3, 1, 7, 8, 4)});
    EXPECT_EQ(readLedger(storage).find(3, 1)->kind, LedgerKind::Stored);
    // Game 3 was not part of the new store, so its dropped mark stays; a new row affects its own
    // game and not the whole week.
    EXPECT_EQ(readLedger(storage).find(3, 3)->kind, LedgerKind::Dropped);
}

TEST(Ledger, AGameOfFootballDatBecomesARowWithItsHomeSpread) {
    // The home team's number comes first in the record, while a ledger row puts the visitor first.
    // Code 8 combines the play and the bet side, and the row has to give the same code back.
    GameRecord record{12, 5, 3.5f, 3, 40, 8, 'N'};  // visitor play, bet on the home team
    const LedgerGame row = ledgerGameFromRecord(4, 2, "09/29/91", record, 10);
    EXPECT_EQ(row.play, LedgerSide::Visitor);
    EXPECT_EQ(row.betSide, LedgerSide::Home);
    EXPECT_EQ(row.homeSpread, -3.5f) << "the visitor's +3.5 is the home team's -3.5";
    EXPECT_EQ(row.gameCode(), 8);
    EXPECT_EQ(row.storedSpread(), 3.5f);
    EXPECT_EQ(row.bet, 40);
    // The projections stay empty because the record has no values for them; zeros would look like
    // real projections.
    EXPECT_FALSE(row.pointsPerYard.has_value());
    EXPECT_TRUE(sameStoredGame(row, record));
    // One dollar of difference in the bet is enough to make it another game.
    record.bet = 41;
    EXPECT_FALSE(sameStoredGame(row, record));
}

// A ledger of another folder or season tells another story than FOOTBALL.DAT's stored week;
// the rows of a store stopped before FOOTBALL.DAT was replaced do not.
TEST(Ledger, AResultThatFootballDatsStoredWeekCannotHoldIsADisagreement) {
    const LedgerGame stored = storedGame(2, 1, 5, 12, -3.5f);
    std::vector<GameRecord> slots(kGameSlots);
    // Slot 0 holds game 1, so a slot's index is the game number less one.
    slots[0] = GameRecord{12, 5, stored.storedSpread(), 3, 50, stored.gameCode(), kMarkNotReviewed};
    // Confirms that the slot and the row match before the cases run. If they did not, the cases
    // built on this row would fail for the wrong reason.
    ASSERT_TRUE(sameStoredGame(stored, slots[0]));
    LedgerGame otherBet = stored;
    otherBet.bet = 60;
    struct Case {
        const char* what;
        int storedWeek;
        std::vector<LedgerGame> rows;
        std::string reason;  // empty: they agree
    };
    // The cases that agree show that a row without a result raises no objection, even for a later
    // week or with another bet. A result has to belong to the stored week and match its slot in
    // teams, spread, home field, play and bet. The last case uses -6600 cents, the proper loss on
    // a bet of 60, so the bet itself is what differs.
    const std::vector<Case> cases = {
        {"no ledger", 2, {}, ""},
        {"the week's own result", 2, {reviewed(stored, 3, 0, -5500)}, ""},
        {"the next week stored, FOOTBALL.DAT not yet", 2, {storedGame(3, 1, 7, 8, 1)}, ""},
        {"a rerun's rows not yet in FOOTBALL.DAT", 2, {otherBet}, ""},
        {"a result of a later week",
         2,
         {reviewed(storedGame(3, 1, 7, 8, 1), 3, 0, -5500)},
         "it holds the result of week 3 game 1 (GIANTS at CARDS), and FOOTBALL.DAT has week "
         "2 stored"},
        {"results kept from another season",
         0,
         {reviewed(stored, 3, 0, -5500)},
         "FOOTBALL.DAT has no week stored"},
        {"the result of another game",
         2,
         {reviewed(storedGame(2, 1, 7, 8, 1), 3, 0, -5500)},
         "its result of week 2 game 1 is of GIANTS at CARDS, and FOOTBALL.DAT's game 1 is "
         "EAGLES at LIONS"},
        {"the result of the game with another bet",
         2,
         {reviewed(otherBet, 3, 0, -6600)},
         "another spread, home field, play or bet"},
    };
    for (const Case& c : cases) {
        Ledger ledger;
        ledger.games = c.rows;
        const auto why = ledgerDisagreement(ledger, c.storedWeek, slots);
        if (c.reason.empty()) {
            EXPECT_FALSE(why) << c.what << ": " << why.value_or("");
        } else {
            // Stops the test if there is no disagreement, because the next check dereferences it.
            ASSERT_TRUE(why) << c.what;
            EXPECT_NE(why->find(c.reason), std::string::npos) << c.what << ": " << *why;
        }
    }
}

}  // namespace
}  // namespace linesmith::league

namespace linesmith::league {
namespace {

// A change's rows count once its final row follows them; the last change without one is
// kept aside as pending, an earlier one never counts; a row outside any change counts as
// it stands.
TEST(Ledger, AChangeCountsOnlyWithItsFinalRow) {
    const LedgerGame first = storedGame(1, 1, 5, 12, -3.5f);
    const LedgerGame second = storedGame(1, 2, 7, 8, 2);
    const LedgerGame settled = reviewed(first, 24, 20, -5500);
    const std::string header = std::string(kLedgerFileHeader) + "\n";
    // Game 2 first appears with change 0, which is written as an empty field, and so counts by
    // itself. Change 1 then repeats it beside game 1 and is closed by its final row.
    const std::string stored = header + formatJournalRow(second, 0) + formatJournalRow(first, 1) +
                               formatJournalRow(second, 1) + formatChangeDone(1);
    // A final row has 25 fields like the others, with nothing between its kind and its change
    // number.
    EXPECT_EQ(formatChangeDone(1), "done" + std::string(24, ',') + "1\n");

    const Ledger done = parseLedger(stored + formatJournalRow(settled, 2) + formatChangeDone(2));
    ASSERT_EQ(done.games.size(), 2u);
    EXPECT_EQ(done.games[0], settled);
    EXPECT_EQ(done.lastChange, 2u);
    EXPECT_EQ(done.pendingChange, 0u);

    Ledger pending = parseLedger(stored + formatJournalRow(settled, 2));
    // Without its final row, the result of change 2 leaves game 1 as change 1 stored it. The row
    // is still available in pending, so a caller that finds the change was carried out can apply
    // it with completePending.
    EXPECT_EQ(pending.games[0].kind, LedgerKind::Stored);
    EXPECT_EQ(pending.pendingChange, 2u);
    ASSERT_EQ(pending.pending.size(), 1u);
    EXPECT_EQ(pending.pending[0], settled);
    pending.completePending();
    EXPECT_EQ(pending.games[0], settled);

    // Change 2 never reached FOOTBALL.DAT; change 3 did.
    LedgerGame again = second;
    again.bet = 75;
    // Change 2 lies unfinished before a finished change 3. It is neither applied nor kept as
    // pending, so game 1 stays stored while game 2 takes the bet of 75 from change 3.
    const Ledger later = parseLedger(stored + formatJournalRow(settled, 2) +
                                     formatJournalRow(again, 3) + formatChangeDone(3));
    EXPECT_EQ(later.games[0].kind, LedgerKind::Stored);
    EXPECT_EQ(later.games[1], again);
    EXPECT_EQ(later.pendingChange, 0u);
    EXPECT_EQ(later.lastChange, 3u);

    std::string notANumber = formatJournalRow(first, 0);
    // The change number is the last field and is empty here, so the x placed before the newline
    // becomes its whole value.
    notANumber.insert(notANumber.size() - 1, "x");
    // A final row whose rows were taken out closes nothing, and its number is not used again.
    const Ledger mended = parseLedger(stored + formatChangeDone(4));
    EXPECT_EQ(mended.games, parseLedger(stored).games);
    EXPECT_EQ(mended.lastChange, 4u);
    // The three refusals are a final row without a number, a row of 24 fields under the header of
    // 25, and a change number that is not a number. Their lines end in a newline, so none can pass
    // as a torn write to be skipped.
    for (const std::string& bad : {stored + "done" + std::string(24, ',') + "\n",
                                   header + formatLedgerRow(first), header + notANumber}) {
        EXPECT_THROW(parseLedger(bad), LedgerError) << bad;
    }
}

}  // namespace
}  // namespace linesmith::league
