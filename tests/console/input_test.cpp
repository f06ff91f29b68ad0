/*
 * Checks keyboard and mouse input at two levels. The lower tests feed events straight into an
 * Input and read them back with pollKey or hitTest, where a hotspot table turns a cell into a code
 * and the converter functions turn a code into a key. The upper tests script a headless terminal
 * and read through the Console's waitKey, which joins both paths and adds flash, tick timing and
 * Esc on a right click. Mouse tests need a successful mouseReset and a loaded table before the
 * click. Screen cells and table records count from 1, the hotspot arrays from 0.
 */
#include "console/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "../menu_bar_tables.h"
#include "console/console.h"
#include "console/hotspots.h"
#include "console/widgets.h"
#include "platform/headless.h"

namespace linesmith::console {
namespace {

// An extended key is two characters, a zero and the scan code, so F10 is "\0D" because 'D' is 68.
// Plain keys stay one character.
TEST(KeyTextTest, ExtendedKeysAreZeroAndScanCode) {
    struct Case {
        std::string_view key;
        int scan;
    } cases[] = {{kF1, 59}, {kF2, 60},   {kF3, 61},   {kF4, 62},   {kF10, 68},
                 {kUp, 72}, {kDown, 80}, {kLeft, 75}, {kRight, 77}};
    for (const Case& c : cases) {
        // ASSERT rather than EXPECT: a shorter key must end the test before key[1] is read past
        // its end.
        ASSERT_EQ(c.key.size(), 2u) << c.scan;
        EXPECT_EQ(c.key[0], '\0');
        EXPECT_EQ(static_cast<unsigned char>(c.key[1]), c.scan);
        EXPECT_EQ(extendedKey(c.scan), c.key);
    }
    EXPECT_EQ(kEnter, "\r");
    EXPECT_EQ(kEsc, "\x1b");
    EXPECT_EQ(kBackspace, "\b");
    EXPECT_EQ(kTab, "\t");
    EXPECT_TRUE(isKey("y", 'Y'));
    EXPECT_TRUE(isKey("Y", 'y'));
    // F1's scan code 59 is also the character ';'. A comparison that looked only at the last byte
    // would take F1 for a typed semicolon.
    EXPECT_FALSE(isKey(kF1, ';'));
    EXPECT_EQ(keyName(kF10), "F10");
    EXPECT_EQ(keyName("q"), "q");
}

// Stuffed keys displace whatever was waiting: "a" and "b" are never polled, only the Esc is. An
// empty string from pollKey means no key is waiting.
TEST(InputTest, StuffKeysReplacesTheBuffer) {
    Input in;
    in.feed(InputEvent::ofKey("a"));
    in.feed(InputEvent::ofKey("b"));
    in.stuffKeys("\x1b");
    EXPECT_EQ(in.pollKey(), kEsc);
    EXPECT_EQ(in.pollKey(), "");

    // The explicit length 4 is needed because a string built from the bare literal would end at
    // the zero and hold only "x".
    in.stuffKeys(std::string("x\0Dy", 4));  // an extended pair is one key
    EXPECT_EQ(in.pollKey(), "x");
    EXPECT_EQ(in.pollKey(), kF10);
    EXPECT_EQ(in.pollKey(), "y");

    in.feed(InputEvent::ofKey("k"));
    in.stuffKeys("");  // changes nothing
    EXPECT_EQ(in.pollKey(), "k");

    // Polling until the empty string counts how many of the 20 stuffed keys were kept, which must
    // be exactly kStuffLimit.
    in.stuffKeys(std::string(20, 'z'));
    int n = 0;
    while (!in.pollKey().empty()) {
        ++n;
    }
    EXPECT_EQ(n, Input::kStuffLimit);
}

// With a mouse this press would give code 53. Without one hitTest must leave all four outputs
// untouched, which -7, a value no cell, button or expected code has, makes visible. The hide must
// not count either: the counter stays at -1 instead of falling to -2.
TEST(InputTest, WithoutMouseNothingChanges) {
    Input in;
    EXPECT_FALSE(in.mouseReset(false));
    in.loadHotspots(HotspotTableId::Main, KeypadHotspots);
    in.feed(InputEvent::ofMouse({14, 73, true, false}));
    int row = -7, col = -7, button = -7, code = -7;
    in.hitTest(HotspotTableId::Main, 1, 14, row, col, button, code);
    EXPECT_EQ(row, -7);
    EXPECT_EQ(col, -7);
    EXPECT_EQ(button, -7);
    EXPECT_EQ(code, -7);
    in.mouseHide();
    EXPECT_EQ(in.visibilityCounter(), -1);
}

class HitTest : public ::testing::Test {
  protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no hit test is judged without
    // a mouse.
    void SetUp() override { ASSERT_TRUE(in.mouseReset(true)); }
    // Presses at a cell, tests, releases; returns {button, code}.
    std::pair<int, int> clickAt(HotspotTableId t, int first, int count, int row, int col,
                                bool left = true, bool right = false) {
        in.feed(InputEvent::ofMouse({row, col, left, right}));
        // Code starts at -99 so that an expected 0 proves hitTest wrote it, rather than leaving
        // the starting value.
        int r = 0, c = 0, button = 0, code = -99;
        in.hitTest(t, first, count, r, c, button, code);
        EXPECT_EQ(r, row);
        EXPECT_EQ(c, col);
        // The release is needed for the next call: a button still held does not count as a new
        // press.
        in.feed(InputEvent::ofMouse({row, col, false, false}));
        return {button, code};
    }
    Input in;
};

// Codes here are character codes: 53 is '5', 13 Enter, 45 '-'. Row 19 lies between the key rows 18
// and 20, so a click there gives 0.
TEST_F(HitTest, KeypadCodesAndGaps) {
    in.loadHotspots(HotspotTableId::Main, KeypadHotspots);
    EXPECT_EQ(clickAt(HotspotTableId::Main, 1, 14, 14, 73).second, 53);
    EXPECT_EQ(clickAt(HotspotTableId::Main, 1, 14, 20, 75).second, 13);
    EXPECT_EQ(clickAt(HotspotTableId::Main, 1, 14, 19, 73).second, 0);
    EXPECT_EQ(clickAt(HotspotTableId::Main, 1, 14, 18, 68).second, 45);
}

TEST_F(HitTest, ButtonsAndNegativeCodes) {
    // The week table's four date cells, each reporting its position (code -1).
    const std::array<Hotspot, 4> weekLines{
        {{9, 69, 9, 78, -1}, {11, 69, 11, 78, -1}, {13, 69, 13, 78, -1}, {15, 69, 15, 78, -1}}};
    in.loadHotspots(HotspotTableId::Second, weekLines);
    // Cell (13, 69) is in the third record, so code -1 is reported as 3. In the next check both
    // buttons are down and the left one, 1, wins.
    EXPECT_EQ(clickAt(HotspotTableId::Second, 1, 4, 13, 69), std::make_pair(1, 3));
    EXPECT_EQ(clickAt(HotspotTableId::Second, 1, 4, 13, 78, true, true), std::make_pair(1, 3));
    EXPECT_EQ(clickAt(HotspotTableId::Second, 1, 4, 15, 70, false, true), std::make_pair(2, 4));
    // The position counts from the first record tested.
    EXPECT_EQ(clickAt(HotspotTableId::Second, 3, 2, 15, 70).second, 2);
    // A press outside the tested records still reports its button, with code 0, so a caller can
    // act on a right click beside everything.
    EXPECT_EQ(clickAt(HotspotTableId::Second, 1, 4, 1, 1, false, true), std::make_pair(2, 0));
}

TEST_F(HitTest, LaterRecordWinsAndInertCodesGiveZero) {
    const std::array<Hotspot, 3> overlap{{{5, 5, 10, 10, 65}, {8, 8, 12, 12, 66}, {9, 9, 9, 9, 0}}};
    in.loadHotspots(HotspotTableId::List, overlap);
    // Cell (9, 9) lies in all three records. Testing two gives 66 from the second; testing three
    // gives the third's 0, so an inert record masks those under it.
    EXPECT_EQ(clickAt(HotspotTableId::List, 1, 2, 9, 9).second, 66);
    EXPECT_EQ(clickAt(HotspotTableId::List, 1, 3, 9, 9).second, 0);  // the later, inert record
    EXPECT_EQ(clickAt(HotspotTableId::List, 1, 2, 5, 5).second, 65);
    EXPECT_EQ(clickAt(HotspotTableId::List, 1, 99, 12, 12).second, 66);  // range beyond the table
}

// Position is written even with no button down, but button and code keep the caller's 5 and 77.
// Callers must therefore clear both before each test, or they would act on an old click.
TEST_F(HitTest, NoButtonLeavesButtonAndCodeAlone) {
    in.loadHotspots(HotspotTableId::Main, KeypadHotspots);
    in.feed(InputEvent::ofMouse({14, 73, false, false}));
    int row = 0, col = 0, button = 5, code = 77;
    in.hitTest(HotspotTableId::Main, 1, 14, row, col, button, code);
    EXPECT_EQ(row, 14);
    EXPECT_EQ(col, 73);
    EXPECT_EQ(button, 5);
    EXPECT_EQ(code, 77);
}

TEST_F(HitTest, EachPressActsOnceAndAHeldButtonNeverRepeats) {
    in.loadHotspots(HotspotTableId::Main, KeypadHotspots);
    int row = 0, col = 0, button = 0, code = 0;
    // Clears button and code first, since hitTest leaves them alone when there is no new press.
    // Row and col are not cleared, because they are written on each call.
    const auto test = [&] {
        button = 0;
        code = 0;
        in.hitTest(HotspotTableId::Main, 1, 14, row, col, button, code);
    };
    // Press and release both arrive before the test: still one click, at the press.
    in.feed(InputEvent::ofMouse({12, 69, true, false}));
    in.feed(InputEvent::ofMouse({3, 3, false, false}));
    test();
    EXPECT_EQ(code, 49);
    // Row 12 is where the press happened, though the pointer had already moved to row 3. The next
    // test has no press left and reports the current row 3.
    EXPECT_EQ(row, 12);
    test();
    EXPECT_EQ(button, 0);
    EXPECT_EQ(row, 3);
    // A held button acts once, however many tests see it down.
    in.feed(InputEvent::ofMouse({12, 73, true, false}));
    test();
    EXPECT_EQ(code, 50);
    in.feed(InputEvent::ofMouse({12, 74, true, false}));  // moved while held
    for (int i = 0; i < 3; ++i) {
        test();
        EXPECT_EQ(button, 0);
    }
    // The right button pressed while the left is held adds nothing.
    in.feed(InputEvent::ofMouse({12, 74, true, true}));
    test();
    EXPECT_EQ(button, 0);
    in.feed(InputEvent::ofMouse({12, 74, false, false}));
    // A fast double click before any test: two presses, in order.
    in.feed(InputEvent::ofMouse({14, 73, true, false}));
    in.feed(InputEvent::ofMouse({14, 73, false, false}));
    in.feed(InputEvent::ofMouse({16, 69, true, false}));
    in.feed(InputEvent::ofMouse({16, 69, false, false}));
    test();
    EXPECT_EQ(code, 53);
    test();
    EXPECT_EQ(code, 55);
    // A press made before a new screen starts does not act on it.
    in.feed(InputEvent::ofMouse({14, 73, true, false}));
    // Starting a screen drops the waiting press, and the button still being down does not make a
    // new one. Only the release and the right press that follow count again.
    in.beginScreen();
    test();
    EXPECT_EQ(button, 0);
    in.feed(InputEvent::ofMouse({14, 73, false, false}));
    in.feed(InputEvent::ofMouse({14, 73, false, true}));
    test();
    EXPECT_EQ(button, kRightButton);
    EXPECT_EQ(code, 53);
}

// Traces the counter, where 0 means visible and anything below hidden. Shows stop at 0, but hides
// add up: three take it to -3, two shows bring it to -1, still hidden, and the third makes the
// pointer visible again.
TEST_F(HitTest, VisibilityCounter) {
    EXPECT_EQ(in.visibilityCounter(), -1);  // reset hides the pointer
    in.mouseShow();
    EXPECT_TRUE(in.pointerVisible());
    in.mouseShow();  // a show on a visible pointer changes nothing
    EXPECT_EQ(in.visibilityCounter(), 0);
    in.mouseHide();
    in.mouseHide();
    in.mouseHide();
    in.mouseShow();
    in.mouseShow();
    EXPECT_FALSE(in.pointerVisible());
    in.mouseShow();
    EXPECT_TRUE(in.pointerVisible());
    // Takes x before y, in units of eight to a cell: 552 / 8 + 1 is column 70 and 80 / 8 + 1 is
    // row 11.
    in.mouseMoveTo(552, 80);
    EXPECT_EQ(in.pointerRow(), 11);
    EXPECT_EQ(in.pointerCol(), 70);
}

// The widgets' click areas, made from their layouts, name their codes by key; the codes a
// click gives stay the numbers the program has always loaded. (The screens' own click
// areas are pinned, frame by frame, by the golden frames' hotspot lines.)
TEST(HotspotTablesTest, KeyNamedCodesKeepTheirNumbers) {
    struct Case {
        const char* table;
        std::span<const Hotspot> records;
        std::vector<Hotspot> expected;
    } cases[] = {
        {"Keypad",
         KeypadHotspots,
         {{12, 68, 12, 70, 49},
          {12, 72, 12, 74, 50},
          {12, 76, 12, 78, 51},
          {14, 68, 14, 70, 52},
          {14, 72, 14, 74, 53},
          {14, 76, 14, 78, 54},
          {16, 68, 16, 70, 55},
          {16, 72, 16, 74, 56},
          {16, 76, 16, 78, 57},
          {18, 72, 18, 74, 48},
          {18, 68, 18, 70, 45},
          {18, 76, 18, 78, 46},
          {20, 72, 20, 78, 13},
          {20, 68, 20, 70, 8}}},
        {"YesNo", YesNoHotspots, {{19, 37, 19, 42, 89}, {21, 37, 21, 42, 78}}},
        {"SectionIntro", SectionIntroHotspots, {{20, 48, 22, 61, 13}}},
    };
    for (const Case& c : cases) {
        // The comparison covers length and order as well as values, so an added, missing or moved
        // record fails too. Order matters because a later record wins and code -1 reports a
        // position.
        EXPECT_TRUE(std::ranges::equal(c.records, c.expected)) << c.table;
    }
    EXPECT_EQ(kMenuBarF10, 11);
    EXPECT_EQ(menuBarKeyForCode(kMenuBarF10), kF10);
    EXPECT_EQ(functionMenuKeyForCode(scan::kF4), kF4);
}

// Both grids hold four teams a row, 18 columns and two rows apart, the schedule grid from row 6
// and the picker from row 4. Index 27 is thus row 6 + 2 * 6 = 18, column 6 + 18 * 3 = 60. Index
// 28, code 29, is the F10 field below the teams.
TEST(HotspotTablesTest, TeamGridsAndConversions) {
    EXPECT_EQ(ScheduleGridHotspots[0], (Hotspot{6, 6, 6, 8, 1}));
    EXPECT_EQ(ScheduleGridHotspots[4], (Hotspot{8, 6, 8, 8, 5}));
    EXPECT_EQ(ScheduleGridHotspots[27], (Hotspot{18, 60, 18, 62, 28}));
    EXPECT_EQ(ScheduleGridHotspots[28], (Hotspot{20, 6, 20, 8, 29}));
    EXPECT_EQ(PickerGridHotspots[1], (Hotspot{4, 24, 4, 26, 2}));
    EXPECT_EQ(PickerGridHotspots[28], (Hotspot{18, 6, 18, 8, 29}));

    EXPECT_EQ(gridKeyForCode(1), "A");
    EXPECT_EQ(gridKeyForCode(26), "Z");
    EXPECT_EQ(gridKeyForCode(27), "1");
    EXPECT_EQ(gridKeyForCode(28), "2");
    EXPECT_EQ(gridKeyForCode(29), kF10);
    EXPECT_EQ(gridKeyForCode(0), "");
    // The way back from key to team ignores case and gives 0 for a key that names no team.
    EXPECT_EQ(teamForKey("b"), 2);
    EXPECT_EQ(teamForKey("2"), 28);
    EXPECT_EQ(teamForKey("3"), 0);

    // The second argument is the number of games: with 5, codes 1 to 5 are letters, 6 is F10 and 7
    // gives no key.
    EXPECT_EQ(gameListKeyForCode(3, 5), "C");
    EXPECT_EQ(gameListKeyForCode(6, 5), kF10);
    EXPECT_EQ(gameListKeyForCode(7, 5), "");
    EXPECT_EQ(menuBarKeyForCode(11), kF10);
    EXPECT_EQ(menuBarKeyForCode(66), "B");
    EXPECT_EQ(functionMenuKeyForCode(61), kF3);
    EXPECT_EQ(keyForCode(13), kEnter);
    EXPECT_EQ(keyForCode(0), "");
    // 300 does not fit a character. Cut down to a byte it would be 44, a comma, so it must give no
    // key instead.
    EXPECT_EQ(keyForCode(300), "");
}

TEST(HotspotTablesTest, PlayoffAdjustmentSwapsSelectableTeams) {
    Input in;
    in.mouseReset(true);
    in.loadHotspots(HotspotTableId::List, ScheduleGridHotspots);
    std::array<int, 28> status{};
    status.fill(3);
    status[0] = 0;   // team 1 was done in the data section
    status[27] = 0;  // and team 28
    playoffAdjust(in, status, true);
    const HotspotTable& t = in.table(HotspotTableId::List);
    // The adjustment moves the schedule grid up two rows, from 6 to 4, onto the picker's rows.
    EXPECT_EQ(t.record(1), (Hotspot{4, 6, 4, 8, 1}));
    EXPECT_EQ(t.record(28), (Hotspot{16, 60, 16, 62, 28}));
    // Team 2 had status 3 and becomes 0, so its record turns inert; teams 1 and 28 go the other
    // way and keep their codes.
    EXPECT_EQ(t.record(2).code, 0);
    EXPECT_EQ(t.record(29).row1, 18);
    EXPECT_EQ(t.record(29).row2, 18);
    EXPECT_EQ(status[0], 3);
    EXPECT_EQ(status[1], 0);
    // The table then matches the picker's grid for the selectable teams.
    EXPECT_EQ(t.record(1), PickerGridHotspots[0]);
    EXPECT_EQ(t.record(29), PickerGridHotspots[28]);

    // Without a mouse the states must still be turned over, since keyboard picks depend on them: 0
    // becomes 3.
    std::array<int, 28> noMouse{};
    Input none;
    playoffAdjust(none, noMouse, false);
    EXPECT_EQ(noMouse[5], 3);
}

// The Console's input loop over the headless backend.
class InputLoopTest : public ::testing::Test {
  protected:
    // The result is kept because waitKey takes it as an argument and ignores clicks when it is
    // false.
    void SetUp() override { mouse = h.console.mouseReset(); }
    platform::Headless h;
    bool mouse = false;
};

// Follows one click through waitKey: cell (25, 14) gives code 66, the converter makes it "B", and
// the label is shown highlighted for at least 4 ticks before its normal colour returns.
TEST_F(InputLoopTest, ClickBecomesKeyWithFeedbackOnce) {
    h.console.setColor(attr::kMenuFlash);
    h.console.locate(25, 13);
    h.console.writeText("B  ");
    h.console.loadHotspots(HotspotTableId::Main, expected::GameMenuHotspots);
    h.terminal.click(25, 14);
    h.terminal.key("x");
    HotspotRange range;
    range.count = 5;
    range.convert = menuBarKeyForCode;
    range.highlight = attr::kMenuFlash;
    range.normal = attr::kMenuBackground;
    range.ticks = 4;
    const std::uint64_t before = h.terminal.tickCount();
    const KeyPress p = h.console.waitKey(range, mouse);
    EXPECT_EQ(p.key, "B");
    EXPECT_EQ(p.record, 1);
    EXPECT_GE(h.terminal.tickCount() - before, 4u);
    EXPECT_EQ(h.terminal.attrAt(25, 13), attributeOf(attr::kMenuFlash))
        << "the flash was presented";
    // The terminal still holds the last frame presented, with the flash, while the Console's own
    // screen already has the normal colour back.
    EXPECT_EQ(h.console.screen().readAttr(25, 13), attributeOf(attr::kMenuBackground));
    // The click is not seen again: the next key is the typed one.
    EXPECT_EQ(h.console.waitKey(range, mouse).key, "x");
    // With nothing left in the script a further wait throws instead of blocking, which proves that
    // no extra key came from the click.
    EXPECT_THROW(h.console.waitKey(range, mouse), platform::ScriptExhausted);
}

TEST_F(InputLoopTest, KeypadDoubleClickTypesTwiceAndAHeldKeyOnce) {
    h.console.loadHotspots(HotspotTableId::Main, KeypadHotspots);
    HotspotRange range;
    range.count = 14;
    range.highlight = attr::kNameStrip;
    range.ticks = 5;
    // Two clicks in a row.
    h.terminal.click(14, 73);
    h.terminal.click(14, 73);
    EXPECT_EQ(h.console.waitKey(range, mouse).key, "5");
    EXPECT_EQ(h.console.waitKey(range, mouse).key, "5");
    // Both clicks of a double click arriving together.
    h.console.input().feed(InputEvent::ofMouse({16, 69, true, false}));
    h.console.input().feed(InputEvent::ofMouse({16, 69, false, false}));
    h.console.input().feed(InputEvent::ofMouse({16, 69, true, false}));
    h.console.input().feed(InputEvent::ofMouse({16, 69, false, false}));
    EXPECT_EQ(h.console.waitKey(range, mouse).key, "7");
    EXPECT_EQ(h.console.waitKey(range, mouse).key, "7");
    // Held for two seconds: one digit.
    h.terminal.press(12, 69);
    // 36 ticks are about two seconds at some 18.2 ticks a second.
    h.terminal.wait(36);
    h.terminal.release(12, 69);
    EXPECT_EQ(h.console.waitKey(range, mouse).key, "1");
    EXPECT_THROW(h.console.waitKey(range, mouse), platform::ScriptExhausted);
}

TEST_F(InputLoopTest, F10ClickOnMenuBarAndKeyboardOnlyWithoutMouse) {
    h.console.loadHotspots(HotspotTableId::Main, expected::GameMenuHotspots);
    h.terminal.click(25, 68);
    auto range = HotspotRange::over(HotspotTableId::Main, 1, 5, menuBarKeyForCode);
    EXPECT_EQ(h.console.waitKey(range, mouse).key, kF10);

    h.terminal.click(25, 68);
    h.terminal.key(kEnter);
    EXPECT_EQ(h.console.waitKey(range, false).key, kEnter);  // the click is ignored
}

TEST_F(InputLoopTest, RightClickBesideEverythingIsEscAfterSixTicks) {
    h.console.input().table(HotspotTableId::Second).assign(SectionIntroHotspots);
    auto range = HotspotRange::over(HotspotTableId::Second, 1, 1);
    // Esc comes only from a right click that hits no record: (2, 2) is outside the field at rows
    // 20 to 22, while (21, 50) is inside and gives its code 13, Enter.
    range.rightClickEsc = true;
    h.terminal.click(2, 2, platform::Button::Right);
    const std::uint64_t before = h.terminal.tickCount();
    EXPECT_EQ(h.console.waitKey(range, mouse).key, kEsc);
    EXPECT_GE(h.terminal.tickCount() - before, 6u);
    h.terminal.click(21, 50, platform::Button::Right);  // on the field: its key
    EXPECT_EQ(h.console.waitKey(range, mouse).key, kEnter);
}

TEST_F(InputLoopTest, WaitingSleepsInTicksAndFlushDiscards) {
    h.terminal.wait(36);
    h.terminal.key("a");
    const std::uint64_t before = h.terminal.tickCount();
    EXPECT_EQ(h.console.waitKey().key, "a");
    EXPECT_EQ(h.terminal.tickCount() - before, 36u);
    // Waiting 36 ticks with one frame each leaves a margin of four; a loop that presented without
    // sleeping would go far beyond 40.
    EXPECT_LE(h.terminal.presentCount(), 40) << "one present per wait, not a spin";

    h.terminal.keysAtOnce({"p", "q"});
    h.terminal.key("r");
    // Idling lets "p" and "q" arrive, so that the flush has something to discard. "r" is scripted
    // after them and must survive it.
    h.console.idle();
    h.console.flushKeys();
    EXPECT_EQ(h.console.pollKey(), "");
    EXPECT_EQ(h.console.waitKey().key, "r");
}

// The request outlives flushKeys and is not used up by a read, so each later read gives F10 and
// nested prompts all unwind. The script is empty here, so a waitKey that really waited would
// throw.
TEST_F(InputLoopTest, TerminateMakesEveryReadF10) {
    h.console.input().feed(InputEvent::ofTerminate());
    EXPECT_TRUE(h.console.terminateRequested());
    h.console.flushKeys();
    EXPECT_EQ(h.console.pollKey(), kF10);
    EXPECT_EQ(h.console.waitKey().key, kF10);  // without waiting for the script
}

}  // namespace
}  // namespace linesmith::console
