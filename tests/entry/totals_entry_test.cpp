// The year-to-date entry of one team on a headless screen over a real FOOTBALL.DAT: the
// title, the notice, the keep-or-replace rule, the correction dialog, F10, and the record
// written (as MBF singles) only at the confirmation.
#include "entry/totals_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/input.h"
#include "entry_fixture.h"

namespace linesmith::entry::testing {
namespace {

using console::kDown;
using console::kEnter;
using console::kF10;

// The fixture seeds team 11 with the totals 1011, 2011, 111, 211, 21 and 31, which are the old
// values in the tests below.
constexpr int kRams = 11;

class TotalsEntryTest : public EntryTest {
  protected:
    // The position is the team's place in the order of entry. The default of 2 keeps the notice
    // for the first team off the screen.
    TotalsOutcome enter(int team, int position = 2) {
        return enterTotals(*session_, team, position);
    }
    // Enter on each of the six lines.
    void keepAllLines() {
        for (int i = 0; i < 6; ++i) {
            h_.terminal.key(kEnter);
        }
    }
    // An empty string leaves just the Enter, which keeps the old value on a total's line.
    void typeLine(const std::string& digits) {
        h_.terminal.type(digits);
        h_.terminal.key(kEnter);
    }
    // Opens the file afresh, so the result is what reached the disk and not what the model holds.
    league::TeamStats storedStats(int team) {
        return platform::openLeagueFile(dir_).readTeam(team).stats;
    }
};

// In these cases the column is 41 less half the letters, rounded up, and column plus length is 45:
// BEARS has 5 letters, so 41 - 3 = 38 and 45 - 38 = 7. The length is therefore not the letter
// count. DOLPHINS has no blank and counts in full.
TEST_F(TotalsEntryTest, TitleIsCentredFromTheFirstBlankOfTheName) {
    const struct {
        const char* name;
        int column;
        int length;
    } cases[] = {{"JETS    ", 39, 6}, {"BEARS   ", 38, 7}, {"OILERS  ", 38, 7},
                 {"BRONCOS ", 37, 8}, {"DOLPHINS", 37, 8}, {"49ers   ", 38, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TitlePlacement place = titlePlacement(c.name);
        EXPECT_EQ(place.column, c.column);
        EXPECT_EQ(place.length, c.length);
    }

    useMouse(false);
    EXPECT_THROW(enter(10), platform::ScriptExhausted);  // JETS
    EXPECT_EQ(text(2, 36, 10), "   JETS   ");
    EXPECT_EQ(attrAt(2, 36), attributeOf(console::attr::kNameStrip));
    EXPECT_EQ(attrAt(2, 45), attributeOf(console::attr::kNameStrip));
    EXPECT_EQ(charAt(1, 34), 218);
    EXPECT_EQ(charAt(3, 47), 217);
    EXPECT_EQ(attrAt(1, 34), attributeOf(console::attr::kBannerFrame));
}

TEST_F(TotalsEntryTest, LinesShowTheStoredTotalsWithMarkerAndClock) {
    useMouse(false);
    EXPECT_THROW(enter(kRams), platform::ScriptExhausted);
    // The prompt is 35 characters long from column 7, so typing starts at 7 + 35 = 42, where the
    // cursor is expected.
    EXPECT_EQ(text(6, 7, 35), "1) Yards Rushing Offense [ 1011 ]? ");
    EXPECT_EQ(charAt(6, 46), 17);
    EXPECT_EQ(attrAt(6, 7), attributeOf(console::attr::kLineMarker));
    EXPECT_EQ(text(7, 7, 1), " ");  // the next line is not shown before this one is done
    EXPECT_EQ(h_.terminal.frame().cursorRow, 6);
    EXPECT_EQ(h_.terminal.frame().cursorCol, 42);
    EXPECT_TRUE(h_.terminal.frame().cursorVisible);
    EXPECT_EQ(text(23, 68, 11), "12:00:00 pm");
    EXPECT_EQ(charAt(22, 66), 218);
    EXPECT_EQ(text(11, 36, 9), std::string(9, ' '));  // no notice after the first team
}

TEST_F(TotalsEntryTest, EnterOnEveryLineWritesTheTotalsBackUnchanged) {
    useMouse(false);
    const std::vector<std::uint8_t> before = leagueBytes();
    keepAllLines();
    h_.terminal.key(kEnter);  // Yes
    EXPECT_EQ(enter(kRams), TotalsOutcome::Written);
    EXPECT_EQ(leagueBytes(), before);

    // Each kept value is written again in white from one column before the entry.
    const char* shown[] = {" 1011 ", " 2011 ", " 111 ", " 211 ", " 21 ", " 31 "};
    for (int line = 1; line <= 6; ++line) {
        SCOPED_TRACE(line);
        // Lines count from 1 and line n stands on row 5 + n. The entry column differs between
        // lines, so it is taken from the model.
        const int entryCol = model_.entryColumns[static_cast<std::size_t>(line)];
        // The comparison is cut to the length of the expected text, because what follows a shorter
        // value is not at issue here.
        EXPECT_EQ(text(5 + line, entryCol - 1, 6).substr(0, std::string(shown[line - 1]).size()),
                  shown[line - 1]);
        EXPECT_EQ(attrAt(5 + line, entryCol), attributeOf(console::attr::kNormal));
        EXPECT_EQ(charAt(5 + line, 46), ' ');
    }
    EXPECT_EQ(model_.entryColumns[1], 42);
    EXPECT_EQ(model_.entryColumns[5], 40);
    // A finished entry stops the clock, whereas one still waiting for input leaves it running.
    EXPECT_FALSE(h_.console.clock().running());
}

// On the first pass an answer worth zero, however many zeros are typed, counts as no answer and
// keeps the stored total, just as a bare Enter does.
TEST_F(TotalsEntryTest, ZeroKeepsTheOldValueAndANumberReplacesIt) {
    useMouse(false);
    const std::vector<std::uint8_t> before = leagueBytes();
    typeLine("0");     // keep 1011
    typeLine("2500");  // replace 2011
    typeLine("00");    // keep 111
    typeLine("1");     // replace 211
    h_.terminal.key(kEnter);
    typeLine("9999");
    h_.terminal.key(kEnter);  // Yes
    EXPECT_EQ(enter(kRams), TotalsOutcome::Written);

    EXPECT_EQ(storedStats(kRams), (league::TeamStats{1011, 2500, 111, 1, 21, 9999}));
    // The record holds MBF singles: 2500 is 00 40 1C 8C, 1 is 00 00 00 81.
    EXPECT_EQ(fieldBytes(kRams, 2), (std::vector<std::uint8_t>{0x00, 0x40, 0x1C, 0x8C}));
    EXPECT_EQ(fieldBytes(kRams, 4), (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x81}));
    const Record rams = record(kRams);
    // The first eight bytes hold the team's spread record as text padded with blanks; writing the
    // totals must leave them alone.
    EXPECT_EQ(std::string(rams.begin(), rams.begin() + 8), "3-2-0   ");
    // Nothing else in the file changed.
    std::vector<std::uint8_t> after = leagueBytes();
    const std::size_t start = (kRams - 1) * league::kLeagueRecordLength;
    // Bytes 8 to 31 are the six totals of four bytes each. Putting the old ones back lets a single
    // comparison cover the rest of the file.
    for (std::size_t i = start + 8; i < start + 32; ++i) {
        after[i] = before[i];
    }
    EXPECT_EQ(after, before);

    // The blanks run from column 46 to 52, so they also wipe the line's marker at column 46.
    EXPECT_EQ(text(7, 42, 11), "2500       ");  // typed digits, then seven blanks
    EXPECT_EQ(text(6, 41, 6), " 1011 ");
}

TEST_F(TotalsEntryTest, NoticeShowsForTheFirstTeamUntilItsFirstLineIsDone) {
    useMouse(false);
    EXPECT_THROW(enter(kRams, 1), platform::ScriptExhausted);
    EXPECT_EQ(charAt(10, 27), 213);
    EXPECT_EQ(charAt(17, 54), 190);
    EXPECT_EQ(attrAt(10, 27), attributeOf(console::attr::kNotice));
    EXPECT_EQ(text(11, 36, 9), "IMPORTANT");
    EXPECT_EQ(text(12, 36, 9), "─────────");
    EXPECT_EQ(text(13, 29, 24), "The Data Entered In This");
    EXPECT_EQ(text(14, 30, 22), "Section Should Be YEAR");
    EXPECT_EQ(text(15, 30, 22), "TO DATE Totals And NOT");
    EXPECT_EQ(text(16, 31, 21), "Individual Week Data.");
    EXPECT_EQ(attrAt(16, 31), attributeOf(console::attr::kNotice));
    EXPECT_EQ(attrAt(16, 28), attributeOf(console::attr::kNoticeInside));

    h_.terminal.key(kEnter);
    EXPECT_THROW(enter(kRams, 1), platform::ScriptExhausted);
    EXPECT_EQ(text(7, 7, 10), "2) Yards P");
    for (int row = 10; row <= 17; ++row) {
        EXPECT_EQ(text(row, 27, 28), std::string(28, ' ')) << "row " << row;
        EXPECT_EQ(attrAt(row, 40), attributeOf(console::attr::kBlank)) << "row " << row;
    }
}

TEST_F(TotalsEntryTest, CorrectionDialogAsksForALineAgainUntilItIsOneToSix) {
    useMouse(false);
    const std::vector<std::uint8_t> before = leagueBytes();
    const std::size_t perBeep = tonesPerBeep();
    keepAllLines();
    // Down moves from Yes to No, and Enter then opens the correction dialog.
    h_.terminal.keys({kDown, kEnter});  // No
    typeLine("7");
    typeLine("");  // an empty answer is no line either
    // After two refusals the 5 is accepted and the dialog waits for the amount, where the script
    // ends.
    typeLine("5");
    EXPECT_THROW(enter(kRams), platform::ScriptExhausted);

    EXPECT_EQ(tonesHeard(), 2 * perBeep);
    EXPECT_EQ(charAt(14, 15), 201);
    EXPECT_EQ(charAt(22, 48), 188);
    EXPECT_EQ(attrAt(15, 30), attributeOf(console::attr::kDialog));
    EXPECT_EQ(text(16, 18, 25), "Change Which Line (1-6)? ");
    EXPECT_EQ(text(18, 22, 17), "Points Scored For");
    EXPECT_EQ(text(20, 21, 18), "Enter NEW Amount: ");
    EXPECT_EQ(attrAt(20, 21), attributeOf(console::attr::kDialogText));
    EXPECT_EQ(charAt(10, 46), 17);                      // line 5's marker is back
    EXPECT_EQ(text(24, 24, 29), std::string(29, ' '));  // the Yes/No help is gone
    EXPECT_EQ(leagueBytes(), before);                   // nothing written before the confirmation
}

TEST_F(TotalsEntryTest, CorrectionStoresTheNewAmountEvenZero) {
    useMouse(false);
    typeLine("0");  // the first pass keeps the old value for 0 ...
    for (int i = 0; i < 5; ++i) {
        h_.terminal.key(kEnter);
    }
    h_.terminal.keys({kDown, kEnter});
    typeLine("1");
    typeLine("0");  // ... a correction to 0 stores 0
    h_.terminal.keys({kDown, kEnter});
    typeLine("6");
    typeLine("45");
    h_.terminal.key(kEnter);  // Yes
    EXPECT_EQ(enter(kRams), TotalsOutcome::Written);

    EXPECT_EQ(storedStats(kRams), (league::TeamStats{0, 2011, 111, 211, 21, 45}));
    // MBF writes zero as four zero bytes.
    EXPECT_EQ(fieldBytes(kRams, 1), (std::vector<std::uint8_t>(4, 0)));
    const int entryCol = model_.entryColumns[1];
    // The new 0 is followed by blanks, so no digit of the old 1011 remains behind it.
    EXPECT_EQ(text(6, entryCol - 1, 10), " 0        ");
    EXPECT_EQ(attrAt(6, entryCol), attributeOf(console::attr::kNormal));
    EXPECT_EQ(text(16, 15, 34), std::string(34, ' '));  // the dialog is cleared
    EXPECT_EQ(text(15, 15, 35), "Is All Of The Above Data Correct ? ");
}

TEST_F(TotalsEntryTest, F10AnywhereLeavesTheRecordAsItWas) {
    useMouse(false);
    const std::vector<std::uint8_t> before = leagueBytes();
    const std::vector<std::vector<std::string>> scripts = {
        {"1", "2", std::string(kF10)},                                 // in the middle of line 1
        {"\r", "\r", "5", "\r", "\r", "\r", "\r", std::string(kF10)},  // at the confirmation
        {"\r", "\r", "\r", "\r", "\r", "\r", std::string(kDown), "\r",
         std::string(kF10)},  // at "Change Which Line"
        {"\r", "\r", "\r", "\r", "\r", "\r", std::string(kDown), "\r", "2", "\r", "7",
         std::string(kF10)},  // at the new amount
    };
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        SCOPED_TRACE("script " + std::to_string(i));
        useMouse(false);
        for (const std::string& k : scripts[i]) {
            h_.terminal.key(k);
        }
        EXPECT_EQ(enter(kRams), TotalsOutcome::Quit);
        EXPECT_EQ(leagueBytes(), before);
        // An empty queue proves that the entry got as far as the F10 and did not quit on an
        // earlier key.
        EXPECT_EQ(h_.terminal.pendingSteps(), 0u);
    }
}

TEST_F(TotalsEntryTest, ClockRunsWhileTheUserTypes) {
    useMouse(false);
    h_.terminal.type("12");
    // The wait falls between the digits and their Enter, so the clock has to advance while a
    // number is half typed. Forty ticks of about 55 ms make 2.2 seconds.
    h_.terminal.wait(40);
    h_.terminal.key(kEnter);
    EXPECT_THROW(enter(kRams), platform::ScriptExhausted);
    EXPECT_EQ(text(23, 68, 11), "12:00:02 pm");
    EXPECT_TRUE(h_.console.clock().running());
}

TEST_F(TotalsEntryTest, KeypadClicksTypeTheTotals) {
    useMouse(true);
    h_.terminal.click(12, 69);  // 1
    h_.terminal.click(14, 73);  // 5
    h_.terminal.click(20, 75);  // Enter
    for (int i = 0; i < 5; ++i) {
        h_.terminal.key(kEnter);
    }
    h_.terminal.click(19, 39);  // YES
    EXPECT_EQ(enter(kRams), TotalsOutcome::Written);
    EXPECT_EQ(charAt(11, 67), 201);  // the keypad is on the screen
    EXPECT_EQ(storedStats(kRams).RYF, 15.0f);
}

}  // namespace
}  // namespace linesmith::entry::testing
