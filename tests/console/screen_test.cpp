/*
 * Checks the text screen on its own first, then the running clock that the console draws on it.
 * The screen tests write through the cursor, fast writes, frames and fills, and read single cells
 * or a whole frame back, so that stray changes show up too. The clock tests set the system time,
 * start the clock and let ticks pass in waitTicks; the text must follow the time of day and not a
 * count of ticks.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/clock.h"
#include "console/console.h"
#include "console/glyphs.h"
#include "platform/headless.h"

namespace linesmith::console {
namespace {

// The character codes of a row segment.
std::string codes(const Screen& s, int row, int col1, int col2) {
    std::string out;
    for (int c = col1; c <= col2; ++c) {
        // Every code is followed by a space, the last one too, so expected strings must end in a
        // space as well.
        out += std::to_string(s.readChar(row, c)) + " ";
    }
    return out;
}

std::string repeated(const std::string& code, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += code + " ";
    }
    return out;
}

// The value is foreground mod 16, plus 16 times background mod 8, plus 128 when the foreground is
// 16 or more: (31, 1) gives 15 + 16 + 128 = 159.
TEST(ScreenTest, AttributeCombinesColors) {
    EXPECT_EQ(attribute(7, 1), 23);
    EXPECT_EQ(attribute(15, 1), 31);
    EXPECT_EQ(attribute(7, 4), 71);
    EXPECT_EQ(attribute(0, 7), 112);
    EXPECT_EQ(attribute(16, 7), 240);  // foreground 16: black blinking
    EXPECT_EQ(attribute(31, 1), 159);
    EXPECT_EQ(attribute(0, 15), 112);  // only background mod 8 counts
}

TEST(ScreenTest, DoubleFrameDrawsOutlineOnly) {
    Screen s;
    // Attribute 0 on the whole area lets the last check tell an untouched inside from one painted
    // with the frame's 5.
    s.fillRect(18, 36, 22, 43, 0);
    s.fastWrite("", 0);
    s.locate(20, 38);
    s.writeText("xy");
    s.drawFrame(18, 36, 22, 43, frame::kDouble, 5);
    // Columns 36 to 43 are eight cells: two corners and six horizontals between them.
    EXPECT_EQ(codes(s, 18, 36, 43), "201 " + repeated("205", 6) + "187 ");
    for (int r = 19; r <= 21; ++r) {
        EXPECT_EQ(s.readChar(r, 36), 186) << r;
        EXPECT_EQ(s.readChar(r, 43), 186) << r;
        EXPECT_EQ(s.readAttr(r, 36), 5);
    }
    EXPECT_EQ(codes(s, 22, 36, 43), "200 " + repeated("205", 6) + "188 ");
    EXPECT_EQ(s.readChar(20, 38), 'x');  // inside untouched
    EXPECT_EQ(s.readAttr(19, 37), 0);
}

// A box line written as text matches the frame drawn around the same cells, and its spans
// join at their junctions.
TEST(ScreenTest, BoxLinesMatchTheFramesAndJoinTheirSpans) {
    using namespace glyph;
    Screen s;
    s.drawFrame(18, 36, 22, 43, frame::kDouble, attr::kNormal);
    s.locate(23, 36);
    s.writeText(boxLine(kDoubleTopLeft, kDoubleHorizontal, 6, kDoubleTopRight));
    s.locate(24, 36);
    s.writeText(boxLine(kDoubleBottomLeft, kDoubleHorizontal, 6, kDoubleBottomRight));
    EXPECT_EQ(codes(s, 23, 36, 43), codes(s, 18, 36, 43));
    EXPECT_EQ(codes(s, 24, 36, 43), codes(s, 22, 36, 43));

    // Each span is a fill character, its count and the junction that closes it: two lines and a
    // cross, then one line and the right edge, six characters with the left edge.
    EXPECT_EQ(
        boxLine(kDoubleEdgeRight, {{kHorizontal, 2, kCross}, {kHorizontal, 1, kDoubleEdgeLeft}}),
        "\xC7\xC4\xC4\xC5\xC4\xB6");
    EXPECT_EQ(boxLine(kVertical, kHorizontal, 0, kVertical), "\xB3\xB3");  // no fill
    EXPECT_EQ(boxLine(kVertical, kHorizontal, -3, kVertical),
              "\xB3\xB3");  // a negative count neither
    EXPECT_EQ(kEnterKey, "\x11\xC4\xD9");
}

TEST(ScreenTest, FrameStylesAndOneCharacterFrames) {
    // Expected codes for a 3 x 3 frame. Small style numbers pick a set of line characters; 176 and
    // 177 are themselves the character drawn on all sides.
    struct Case {
        int style;
        std::string top, side, bottom;
    } cases[] = {
        {1, "218 196 191 ", "179", "192 196 217 "},
        {3, "213 205 184 ", "179", "212 205 190 "},
        {4, "214 196 183 ", "186", "211 196 189 "},
        {176, "176 176 176 ", "176", "176 176 176 "},
        {256 + 177, "177 177 177 ", "177", "177 177 177 "},  // the low byte counts
    };
    for (const Case& c : cases) {
        Screen s;
        s.drawFrame(2, 2, 4, 4, c.style, 7);
        EXPECT_EQ(codes(s, 2, 2, 4), c.top) << c.style;
        EXPECT_EQ(std::to_string(s.readChar(3, 2)), c.side) << c.style;
        EXPECT_EQ(std::to_string(s.readChar(3, 4)), c.side) << c.style;
        EXPECT_EQ(codes(s, 4, 2, 4), c.bottom) << c.style;
    }
}

TEST(ScreenTest, KeepAttributeMarkerChangesOnlyCharacters) {
    Screen s;
    s.setColor(7, 4);
    s.locate(5, 10);
    s.writeText("ABCDE");
    s.fillRect(5, 10, 5, 14, attr::kKeep);
    // The fill writes spaces but leaves the attribute at 7 + 4 * 16 = 71.
    EXPECT_EQ(codes(s, 5, 10, 14), repeated("32", 5));
    EXPECT_EQ(s.readAttr(5, 12), 71);
    s.drawFrame(1, 1, 3, 3, 1, 0x1FF);  // any value whose low byte is 255
    EXPECT_EQ(s.readChar(1, 1), 218);
    EXPECT_EQ(s.readAttr(1, 1), 7);
}

TEST(ScreenTest, RecolorKeepsTextAndRestoresExactly) {
    Screen s;
    s.setColor(15, 1);
    s.locate(25, 13);
    s.writeText("F1 ");
    const Frame before = s.frame();
    s.recolorRect(25, 13, 25, 15, 112);
    EXPECT_EQ(s.readChar(25, 13), 'F');
    EXPECT_EQ(s.readAttr(25, 14), 112);
    // 31 is 15 + 1 * 16, the colour the text was written in, so the whole frame must compare equal
    // again.
    s.recolorRect(25, 13, 25, 15, 31);
    EXPECT_EQ(s.frame(), before);
}

TEST(ScreenTest, FastWriteKeepsCursorAndWrapsPastColumn80) {
    Screen s;
    s.setColor(7, 4);
    s.locate(8, 50);
    s.writeText("0123456789ABCDEFG");
    s.locate(8, 52);
    const Frame before = s.frame();
    s.fastWrite("", 0);
    EXPECT_EQ(s.frame(), before);
    // Fourteen spaces from column 52 cover 52 to 65. The text ran from 50 to 66, so its "1" in 51
    // and its "G" in 66 must survive on either side.
    s.fastWrite(std::string(14, ' '), attr::kKeep);
    EXPECT_EQ(codes(s, 8, 52, 65), repeated("32", 14));
    EXPECT_EQ(s.readChar(8, 51), '1');
    EXPECT_EQ(s.readChar(8, 66), 'G');
    EXPECT_EQ(s.readAttr(8, 60), 71);
    EXPECT_EQ(s.cursorRow(), 8);
    EXPECT_EQ(s.cursorColumn(), 52);

    s.locate(3, 79);
    s.fastWrite("abc", 112);
    EXPECT_EQ(s.readChar(3, 79), 'a');
    EXPECT_EQ(s.readChar(3, 80), 'b');
    EXPECT_EQ(s.readChar(4, 1), 'c');
    EXPECT_EQ(s.readAttr(4, 1), 112);
    s.locate(25, 80);
    s.fastWrite("xyz", 7);  // past the last cell: dropped, nothing else touched
    EXPECT_EQ(s.readChar(25, 80), 'x');
}

TEST(ScreenTest, SaveAndRestoreGiveBackTheAreaCellForCell) {
    Screen s;
    for (int r = 11; r <= 21; ++r) {
        // Each row gets a different attribute, so a restore that shifts or mixes rows cannot pass
        // unnoticed.
        s.setColor(r % 16, r % 8);
        s.locate(r, 67);
        // Thirteen letters fill columns 67 to 79 exactly, the width that is saved.
        s.writeText("abcdefghijklm");
    }
    const Frame before = s.frame();
    s.saveRect(11, 67, 21, 79, kKeypadRegion);
    s.fillRect(11, 67, 21, 79, 71);
    s.saveRect(1, 1, 5, 30, kPopupRegion);  // the other region stays apart
    s.restoreRect(11, 67, 21, 79, kKeypadRegion);
    EXPECT_EQ(s.frame(), before);
    // 11 x 13 cells from cell 156: the last lands in cell 298.
    EXPECT_EQ(s.saveBuffer()[156].ch, 'a');
    EXPECT_EQ(s.saveBuffer()[298].ch, 'm');
}

TEST(ScreenTest, SaveBufferAndScreenEdgesAreNeverOverrun) {
    Screen s;
    s.saveRect(1, 1, 25, 80, kKeypadRegion);  // far more than fits: the rest is dropped
    // Starting at cell 290 and asking for 2000 cells runs past the end of the buffer; the restore
    // has to stop there.
    s.restoreRect(1, 1, 25, 80, 290);
    s.fillRect(-5, -5, 40, 100, 71);
    EXPECT_EQ(s.readAttr(25, 80), 71);
    // Reading outside the screen gives 0 instead of failing.
    EXPECT_EQ(s.readChar(0, 0), 0);
    // Only the corner at row 24, column 79 and the cells beside it are on the screen; the rest of
    // the frame is clipped.
    s.drawFrame(24, 79, 26, 81, 2, 7);
    EXPECT_EQ(s.readChar(24, 79), 201);
}

TEST(ScreenTest, CursorOutputClearAndNumbers) {
    Screen s;
    s.setColor(7, 1);
    s.clearScreen();
    EXPECT_EQ(s.readAttr(25, 80), 23);
    EXPECT_EQ(s.cursorRow(), 1);
    s.locate(3, 5, 1);
    EXPECT_TRUE(s.cursorVisible());
    s.writeText("AB");
    EXPECT_EQ(s.cursorColumn(), 7);
    // An absent row keeps the current one; only the column moves.
    s.locate(std::nullopt, 10);
    EXPECT_EQ(s.cursorRow(), 3);
    s.writeLine("C");
    EXPECT_EQ(s.cursorRow(), 4);
    EXPECT_EQ(s.cursorColumn(), 1);
    s.writeNumber(1);
    s.writeNumber(-3.5);
    s.writeNumber(0.5);
    std::string row;
    for (int c = 1; c <= 12; ++c) {
        row += static_cast<char>(s.readChar(4, c));
    }
    // A number that is not negative gets a space in place of the sign, each number is followed by
    // a space, and 0.5 loses its leading zero: " 1 ", "-3.5 " and " .5 ".
    EXPECT_EQ(row, " 1 -3.5  .5 ");
    s.locate(10, 79);
    s.writeText("xyz");  // wraps like the cursor output of the PC
    EXPECT_EQ(s.readChar(11, 1), 'z');
    s.locate(25, 1);
    s.writeLine("last");
    // A line end on row 25 neither moves the cursor below the screen nor scrolls: the text is
    // still on row 25.
    EXPECT_EQ(s.cursorRow(), 25);
    EXPECT_EQ(s.readChar(25, 1), 'l');
}

TEST(ClockTest, TextIsTwelveHourForm) {
    EXPECT_EQ(clockText({13, 5, 9}), "01:05:09 pm");
    EXPECT_EQ(clockText({0, 0, 0}), "12:00:00 am");
    EXPECT_EQ(clockText({12, 30, 0}), "12:30:00 pm");
    EXPECT_EQ(clockText({11, 59, 59}), "11:59:59 am");
}

class ConsoleClockTest : public ::testing::Test {
  protected:
    std::string clockCells(int row = 23, int col = 68) {
        std::string out;
        for (int c = col; c < col + 11; ++c) {
            out += static_cast<char>(h.console.readChar(row, c));
        }
        return out;
    }
    // Sets the time before starting the clock, since mode 1 draws the current time at once.
    void startAt(int hour, int minute, int second) {
        h.system.setTime({1991, 9, 8, hour, minute, second});
        h.console.showClock(23, 68, attr::kClock, 1);
    }
    platform::Headless h;
};

TEST_F(ConsoleClockTest, StartShowsTheSystemTime) {
    startAt(11, 59, 59);
    EXPECT_EQ(clockCells(), "11:59:59 am");
    EXPECT_EQ(h.console.screen().readAttr(23, 68), attributeOf(attr::kClock));
}

TEST_F(ConsoleClockTest, FollowsTheTimeOfDayWithinATick) {
    startAt(23, 59, 58);
    h.console.waitTicks(18);  // 0.99 s
    EXPECT_EQ(clockCells(), "11:59:58 pm");
    h.console.waitTicks(1);
    EXPECT_EQ(clockCells(), "11:59:59 pm");
    // 38 ticks in all are about 2.09 s at 18.2 ticks a second, enough to pass midnight from
    // 23:59:58.
    h.console.waitTicks(19);
    EXPECT_EQ(clockCells(), "12:00:00 am");
}

// 18 ticks are 0.99 s: counted as seconds they would gain about 40 s an hour.
TEST_F(ConsoleClockTest, AnHourOfTicksShowsTheTimeOfDayNotTheTicksCount) {
    h.system.followClock(h.terminal.clock(), 0.99);  // the ticks and the time of day apart
    startAt(10, 0, 0);
    // 65520 ticks at 18.2 a second are 3600 s, and at the rate of 0.99 the time of day moves 3564
    // s, which is 59:24. Counting 18 ticks as a second would show 11:00:40.
    h.console.waitTicks(18 * 3640);  // 3640 seconds counted in ticks
    const DateTime now = h.console.now();
    EXPECT_EQ(clockCells(), clockText({now.hour, now.minute, now.second}));
    EXPECT_EQ(clockCells(), "10:59:24 am");
}

TEST_F(ConsoleClockTest, StopLeavesTextAndRestartMovesIt) {
    startAt(9, 0, 0);
    h.console.showClock(23, 68, attr::kClock, 0);
    h.console.waitTicks(40);
    EXPECT_EQ(clockCells(), "09:00:00 am");
    h.console.showClock(1, 1, attr::kClock, 7);  // any other mode does nothing
    EXPECT_EQ(h.console.readChar(1, 1), ' ');
    h.console.showClock(0, 0, attr::kBlank, 0);  // stopping a stopped clock does nothing
    h.system.setTime({1991, 9, 8, 14, 0, 0});
    h.console.showClock(2, 5, attr::kNormal, 1);
    EXPECT_EQ(clockCells(2, 5), "02:00:00 pm");
    // The text at the first place stays as it was when stopped; only the new place is drawn.
    EXPECT_EQ(clockCells(), "09:00:00 am");
}

TEST_F(ConsoleClockTest, WaitingPresentsOnlyTheClockCellsThatChange) {
    startAt(10, 0, 0);
    h.console.waitTicks(1);
    // With the tick before, 19 ticks or about 1.04 s have passed, so exactly one second has
    // changed.
    h.console.waitTicks(18);
    h.console.present();
    EXPECT_EQ(h.terminal.lastChangedCells(), 1);  // 10:00:00 -> 10:00:01: one digit
    EXPECT_EQ(h.terminal.text(23, 68, 11), "10:00:01 am");
}

}  // namespace
}  // namespace linesmith::console
