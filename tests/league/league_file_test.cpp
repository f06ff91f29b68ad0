/*
 * Checks the league file's 45 records of 32 bytes through a device in memory, comparing raw bytes
 * as well as values read back. LeagueFile works through a one-record buffer: readRecord fills it,
 * the field calls read or change it, and writeRecord stores it. The calls for teams, games, the
 * date and the header do those steps themselves, so a field call after one of them sees the record
 * it left behind. The last tests cover the text forms of spread records and two-character numbers,
 * which need no file.
 */
#include "league/league_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace linesmith::league {
namespace {

// A league file over memory, with a view of its bytes.
struct MemoryLeague {
    // The default is a complete file of zeros, 45 * 32 = 1440 bytes. A test of a short file passes
    // its own bytes.
    explicit MemoryLeague(std::vector<std::uint8_t> bytes =
                              std::vector<std::uint8_t>(kLeagueRecordCount * kLeagueRecordLength))
        : device(new MemoryRecordDevice(std::string(kLeagueFileName), std::move(bytes))),
          file(std::unique_ptr<RecordDevice>(device)) {}

    // Copies record n, counted from 1, out of the device: record 3 starts at byte 64. It bypasses
    // the buffer, so a field change shows here after writeRecord and not before. The device must
    // hold the whole record, or the iterators run past its end.
    std::vector<std::uint8_t> record(int n) const {
        const auto begin = device->bytes().begin() + (n - 1) * kLeagueRecordLength;
        return {begin, begin + kLeagueRecordLength};
    }

    // Declared before file because members are initialized in this order and file takes its device
    // from this pointer.
    MemoryRecordDevice* device;  // owned by file
    LeagueFile file;
};

TEST(LeagueFile, TeamRecordLayoutAndUnsetFieldsKeepTheirBytes) {
    MemoryLeague league;
    // Record 3 with a spread record and six totals, written field by field.
    league.file.readRecord(3);
    // The field calls change the buffer alone; the device sees nothing until writeRecord(3) below.
    league.file.writeTextField(kTextField, "3-2-0");
    for (int field = 1; field <= 6; ++field) {
        league.file.writeNumber(field, static_cast<float>(field));
    }
    league.file.writeRecord(3);
    // Eight bytes of text and six numbers of four bytes fill the 32. A number's last byte goes up
    // by one when the value doubles: 1, 2 and 4 end in 0x81, 0x82 and 0x83.
    const std::vector<std::uint8_t> expected{
        '3', '-', '2',  '-',  '0', ' ', ' ', ' ',  // text
        0,   0,   0,    0x81,                      // 1
        0,   0,   0,    0x82,                      // 2
        0,   0,   0x40, 0x82,                      // 3
        0,   0,   0,    0x83,                      // 4
        0,   0,   0x20, 0x83,                      // 5
        0,   0,   0x40, 0x83,                      // 6
    };
    EXPECT_EQ(league.record(3), expected);
    // The record before stays zero, so the write began at the right byte.
    EXPECT_EQ(league.record(2), std::vector<std::uint8_t>(32, 0));

    // New totals keep the spread record; a new spread record keeps the totals.
    league.file.writeTeamTotals(3, {10, 20, 30, 40, 50, 60});
    // The text comes back at its full eight characters, padding included, so comparisons must
    // allow for the blanks.
    EXPECT_EQ(league.file.readTeam(3).spreadRecord, "3-2-0   ");
    league.file.writeSpreadRecord(3, "4-2-0");
    const TeamRecord team = league.file.readTeam(3);
    EXPECT_EQ(team.spreadRecord, "4-2-0   ");
    EXPECT_EQ(team.stats, (TeamStats{10, 20, 30, 40, 50, 60}));
}

TEST(LeagueFile, TextFieldsArePaddedOrCut) {
    MemoryLeague league;
    // No record is read first: the buffer can be used at once. The text field holds eight
    // characters and a numbered field four, the same four bytes a number would take.
    league.file.writeTextField(kTextField, "ABCDEFGHIJ");
    league.file.writeTextField(6, "N");
    league.file.writeTextField(4, "");
    EXPECT_EQ(league.file.readTextField(kTextField), "ABCDEFGH");
    EXPECT_EQ(league.file.readTextField(6), "N   ");
    EXPECT_EQ(league.file.readTextField(4), "    ");
}

TEST(LeagueFile, RecordAndFieldNumbersOutsideTheFileAreRefused) {
    MemoryLeague league;
    // 0 and 46 are the nearest numbers outside records 1 to 45, and 7 is the first past the six
    // numbered fields.
    EXPECT_THROW(league.file.readRecord(0), std::out_of_range);
    EXPECT_THROW(league.file.writeRecord(46), std::out_of_range);
    EXPECT_THROW(league.file.readNumber(7), std::out_of_range);
    EXPECT_THROW(league.file.writeTextField(-1, "x"), std::out_of_range);
    // Team numbers and slots outside their range never reach another record.
    EXPECT_THROW(league.file.readTeam(29), std::out_of_range);
    EXPECT_THROW(league.file.writeTeamTotals(0, {}), std::out_of_range);
    // Game n lies in record 30 + n, so slot 15 would be record 45 and slot 0 record 30. Both
    // exist, so the check on record numbers would let them through; the slot needs its own.
    EXPECT_THROW(league.file.readGame(15), std::out_of_range);
    EXPECT_THROW(league.file.writeReviewMark(0, 'W'), std::out_of_range);
    // The refused writes must also leave the file as it was, not just throw.
    EXPECT_EQ(league.device->bytes(), std::vector<std::uint8_t>(1440, 0));
}

TEST(LeagueFile, ShortFileReadsAsZerosAndGrowsOnWrite) {
    // 40 bytes: record 1 whole, record 2 cut after 8 bytes of text.
    std::vector<std::uint8_t> bytes(40, 0);
    // Record 2 starts at byte 32, so these eight bytes are its text field and the file ends before
    // its first number.
    for (int i = 0; i < 8; ++i) {
        bytes[32 + i] = 'x';
    }
    MemoryLeague league(bytes);
    EXPECT_FALSE(league.file.isComplete());
    const TeamRecord two = league.file.readTeam(2);
    EXPECT_EQ(two.spreadRecord, "xxxxxxxx");
    EXPECT_EQ(two.stats, TeamStats{});
    // Game 14 is record 44, wholly past the end. Its mark reads as a zero byte, which is neither a
    // blank nor one of the mark letters.
    const GameRecord game = league.file.readGame(14);
    EXPECT_EQ(game.home, 0);
    EXPECT_EQ(game.gameCode, 0);
    EXPECT_EQ(game.reviewMark, '\0');
    // A read past the end leaves no stale bytes of the previous record in the buffer.
    league.file.readRecord(1);
    // This text is never written to the device, so it could reappear below only if the read of
    // record 45 left the buffer alone.
    league.file.writeTextField(kTextField, "stale");
    league.file.readRecord(45);
    EXPECT_EQ(league.file.readTextField(kTextField), std::string(8, '\0'));

    // One write takes the file from 40 bytes to the full 1440, which is what isComplete goes by
    // here.
    league.file.writeSeasonTotals({1, 2, 3, 4, 5});
    EXPECT_TRUE(league.file.isComplete());
    EXPECT_EQ(league.device->bytes().size(), 1440u);
    EXPECT_EQ(league.file.readSeasonTotals().seasonPicks, 5);
}

TEST(LeagueFile, FailedWriteIsReported) {
    MemoryLeague league;
    // A device that fails gives LeagueFileError, while a number out of range gives
    // std::out_of_range, so callers can tell the two apart.
    league.device->setFailWrites(true);
    EXPECT_THROW(league.file.writeTeamTotals(1, {1, 1, 1, 1, 1, 1}), LeagueFileError);
    EXPECT_THROW(league.file.writeHeader({}), LeagueFileError);
}

TEST(LeagueFile, DateScrambling) {
    const std::string date = "09/01/91";
    const std::string stored = scrambleDate(date);
    EXPECT_NE(stored, date);
    // Scrambling is an exclusive or with bytes that depend on key and position alone, so the same
    // call a second time restores the text.
    EXPECT_EQ(scrambleDate(stored), date);
    // Data bytes 6 and 7 use key bytes 0 and 1 increased twice.
    EXPECT_EQ(static_cast<std::uint8_t>(stored[6]),
              static_cast<std::uint8_t>(date[6]) ^
                  static_cast<std::uint8_t>(kDateScrambleKey[0] + 2 * kDateScrambleStep));
    EXPECT_EQ(static_cast<std::uint8_t>(stored[1]),
              static_cast<std::uint8_t>(date[1]) ^
                  static_cast<std::uint8_t>(kDateScrambleKey[1] + kDateScrambleStep));
    // The general rule with another key: byte i uses key (i mod L) + (i div L + 1) * step.
    const std::string text = "abcdefgh";
    const std::string other = scrambleDate(text, "KEY", 200);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast keeps the low eight bits, as the sum soon passes 255: for i = 3 it is 75 + 2 *
        // 200 = 475, which becomes 219.
        const auto k = static_cast<std::uint8_t>("KEY"[i % 3] + (i / 3 + 1) * 200);
        EXPECT_EQ(static_cast<std::uint8_t>(other[i]), static_cast<std::uint8_t>(text[i]) ^ k);
    }
    // Nothing happens for an empty key, a key over 44 characters or empty data.
    EXPECT_EQ(scrambleDate(text, ""), text);
    EXPECT_EQ(scrambleDate(text, std::string(45, 'k')), text);
    // 44 is the longest key that still scrambles, one below the length refused above.
    EXPECT_NE(scrambleDate(text, std::string(44, 'k')), text);
    EXPECT_EQ(scrambleDate(""), "");

    MemoryLeague league;
    league.file.readRecord(kDateRecord);
    league.file.writeNumber(3, 77);  // unused fields are written back as read
    league.file.writeRecord(kDateRecord);
    league.file.writeDate("12/29/91");
    EXPECT_EQ(league.file.readDate(), "12/29/91");
    // This and the next check read the buffer as readDate left it, so no other record may be read
    // in between. The text there is still scrambled: readDate restores a copy.
    EXPECT_EQ(league.file.readNumber(3), 77);
    EXPECT_EQ(league.file.readTextField(kTextField), scrambleDate("12/29/91"));
}

TEST(LeagueFile, WeekHeaderFields) {
    MemoryLeague league;
    WeekHeader header;
    header.correctPicks = 3;
    header.correctBets = 12;
    header.decidedBets = 0;
    header.decidedPicks = 105;  // only the right two characters are kept
    header.weekProfit = -110;
    header.priorProfit = 250.5f;
    header.betPushes = 1;
    header.vigDigit = 1;
    header.week = 5;
    header.statsView = 1;
    header.pickPushes = 2;
    header.priorCorrectBets = 7;
    league.file.writeHeader(header);
    // Loads the raw record, so that the text can be checked before readHeader takes it apart.
    league.file.readRecord(kWeekHeaderRecord);
    // Four numbers of two characters, padded with a blank on the left: correct picks " 3", correct
    // bets "12", decided bets " 0" and decided picks "05".
    EXPECT_EQ(league.file.readTextField(kTextField), " 312 005");
    // The vig digit "1", the week " 5" in two characters, then the statistics view "1".
    EXPECT_EQ(league.file.readTextField(4), "1 51");

    const WeekHeader back = league.file.readHeader();
    EXPECT_EQ(back.correctPicks, 3);
    EXPECT_EQ(back.correctBets, 12);
    // 105 went in as "05", so the hundreds are lost on the way back.
    EXPECT_EQ(back.decidedPicks, 5);
    EXPECT_EQ(back.weekProfit, -110);
    EXPECT_EQ(back.priorProfit, 250.5f);
    EXPECT_EQ(back.week, 5);
    EXPECT_FLOAT_EQ(back.vigFraction(), 0.1f);
    EXPECT_EQ(back.statsView, 1);
    EXPECT_EQ(back.pickPushes, 2);
    EXPECT_EQ(back.priorCorrectBets, 7);

    header.week = 12;
    header.vigDigit = 0;
    header.statsView = 0;
    // The counters still set in header, such as 3 correct picks, are ignored, while vig digit,
    // week and view are taken from it.
    league.file.writeHeaderWithFreshCounters(header);
    league.file.readRecord(kWeekHeaderRecord);
    // Fresh counters are written "00", where writeHeader writes " 0"; a reader must take both as
    // zero.
    EXPECT_EQ(league.file.readTextField(kTextField), "00000000");
    EXPECT_EQ(league.file.readTextField(4), "0120");
}

TEST(LeagueFile, HeaderTextWithNonDigitsReadsAsZero) {
    MemoryLeague league;
    league.file.readRecord(kWeekHeaderRecord);
    // Cut into pairs this is "ab", " 7", "x9" and two blanks. A character that is no digit counts
    // as 0 in its place and doesn't spoil the digit beside it.
    league.file.writeTextField(kTextField, "ab 7x9  ");
    league.file.writeTextField(4, "x  ?");
    league.file.writeRecord(kWeekHeaderRecord);
    const WeekHeader header = league.file.readHeader();
    EXPECT_EQ(header.correctPicks, 0);
    EXPECT_EQ(header.correctBets, 7);
    EXPECT_EQ(header.decidedBets, 9);  // "x9" reads as 09
    EXPECT_EQ(header.decidedPicks, 0);
    EXPECT_EQ(header.vigDigit, 0);
    EXPECT_EQ(header.week, 0);
    EXPECT_EQ(header.statsView, 0);
}

TEST(LeagueFile, GameRecordLayout) {
    MemoryLeague league;
    GameRecord game;
    game.home = 2;
    game.visitor = 22;
    game.spread = 3.5f;
    game.homeAdvantage = 3;
    game.bet = 100;
    // Code 8 is a visitor play with a bet on the home team, so the stored spread is the visitor's.
    // writeGame and readGame pass it through unturned: 3.5 goes in and comes back.
    game.gameCode = 8;
    game.reviewMark = kMarkNotReviewed;
    league.file.writeGame(1, game);
    const std::vector<std::uint8_t> expected{
        0,   0,   0x00, 0x82, ' ', ' ', ' ', ' ',  // home 2 as a number, then blanks
        0,   0,   0x30, 0x85,                      // visitor 22
        0,   0,   0x60, 0x82,                      // spread 3.5
        0,   0,   0x40, 0x82,                      // advantage 3
        0,   0,   0x48, 0x87,                      // bet 100
        0,   0,   0x00, 0x84,                      // code 8
        'N', ' ', ' ',  ' ',                       // review mark
    };
    EXPECT_EQ(league.record(31), expected);

    // Changes the mark inside the stored record; the reads below show that the other fields
    // survive.
    league.file.writeReviewMark(1, kMarkBetWon);
    const GameRecord back = league.file.readGame(1);
    EXPECT_EQ(back.home, 2);
    EXPECT_EQ(back.visitor, 22);
    EXPECT_EQ(back.spread, 3.5f);
    EXPECT_EQ(back.bet, 100);
    EXPECT_EQ(back.gameCode, 8);
    EXPECT_EQ(back.reviewMark, 'W');
    EXPECT_TRUE(back.hasValidTeams());
}

TEST(LeagueFile, GameRecordWithImpossibleNumbers) {
    MemoryLeague league;
    league.file.readRecord(32);
    league.file.writeNumber(kTextField, 40);  // no such team
    league.file.writeNumber(1, 1e30f);        // far outside any integer field
    // Field 5 holds the game code. Reading rounds to the nearest whole number, so -2.6 becomes -3,
    // where cutting off the fraction would give -2.
    league.file.writeNumber(5, -2.6f);
    league.file.writeRecord(32);
    const GameRecord game = league.file.readGame(2);
    // A team number that can't exist is returned as stored, so callers must ask hasValidTeams
    // before using it as a team. A value too large for an integer, like the visitor's 1e30, reads
    // as 0.
    EXPECT_EQ(game.home, 40);
    EXPECT_EQ(game.visitor, 0);
    EXPECT_EQ(game.gameCode, -3);
    EXPECT_FALSE(game.hasValidTeams());
}

TEST(LeagueFile, SpreadRecordText) {
    EXPECT_EQ(parseSpreadRecord("3-2-0   "), (SpreadRecord{3, 2, 0}));
    EXPECT_EQ(parseSpreadRecord("10-3-1  "), (SpreadRecord{10, 3, 1}));
    // Two dashes make a spread record; a part that is empty or no number counts as 0. With one
    // dash, or in a blank or zeroed field, there is no record, which differs from 0-0-0.
    EXPECT_EQ(parseSpreadRecord("x-2-"), (SpreadRecord{0, 2, 0}));
    EXPECT_EQ(parseSpreadRecord("3-2 0"), std::nullopt);
    EXPECT_EQ(parseSpreadRecord("        "), std::nullopt);
    EXPECT_EQ(parseSpreadRecord(std::string(8, '\0')), std::nullopt);
    // The third number is written as its last digit, so 13 comes out as 3.
    EXPECT_EQ(formatSpreadRecord({10, 2, 13}), "10-2-3");
}

TEST(LeagueFile, TwoCharacterNumbers) {
    EXPECT_EQ(twoCharacterNumber(0), " 0");
    EXPECT_EQ(twoCharacterNumber(5), " 5");
    EXPECT_EQ(twoCharacterNumber(12), "12");
    EXPECT_EQ(twoCharacterNumber(123), "23");
    // The same four characters that field 4 of the week header holds for vig digit 1, week 5 and
    // view 1.
    EXPECT_EQ(formatWeekTag(1, 5, 1), "1 51");
    EXPECT_EQ(readTwoCharacterNumber("  "), 0);
    EXPECT_EQ(readTwoCharacterNumber(" 5"), 5);
    EXPECT_EQ(readTwoCharacterNumber("21"), 21);
}

}  // namespace
}  // namespace linesmith::league
