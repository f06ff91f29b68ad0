/*
 * Runs the input widgets (number entry, keypad, yes/no box, retry window, section intro) over
 * scripted keys and clicks, and checks the drawing of the team grid and the matchup boxes. A test
 * queues its input first and then calls the widget, which uses it up in order; an absent result
 * means F10. Afterwards it looks at the returned value, the cells left on the console's screen and
 * the number of error beeps. The console's screen and the terminal are separate: the terminal
 * shows only what was last presented.
 */
#include "console/widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "../menu_bar_tables.h"
#include "platform/headless.h"

namespace linesmith::console {
namespace {

using platform::ScriptExhausted;

// Shared set-up. The mouse flag starts false, so widgets run by keyboard alone until withMouse is
// called, which a test must do before it expects clicks to count.
class WidgetTest : public ::testing::Test {
  protected:
    void withMouse() { mouse = h.console.mouseReset(); }
    // Error beeps so far: effect 6 starts with 659 Hz twice.
    int beeps() const {
        const auto f = h.speaker.frequencies();
        // Halved because one beep holds the 659 Hz tone twice.
        return static_cast<int>(std::count(f.begin(), f.end(), 659)) / 2;
    }
    std::string text(int row, int col, int width) const {
        std::string out;
        for (int c = col; c < col + width; ++c) {
            out += static_cast<char>(h.console.readChar(row, c));
        }
        return out;
    }
    // Runs numberEntry at row 10, column 20 over the scripted keys.
    std::optional<std::string> entry(int maxLen, bool signAndPoint) {
        // Puts the cursor at the start of the field before the entry begins.
        h.console.locate(10, 20);
        return numberEntry(h.console, 10, 20, maxLen, attr::kMenuBackground, attr::kMenuFlash,
                           signAndPoint, mouse);
    }
    platform::Headless h;
    bool mouse = false;
};

TEST_F(WidgetTest, NumberEntryOverflowStartsAgain) {
    h.console.locate(10, 20);
    h.console.writeText("99");
    h.terminal.type("123");
    h.terminal.type("4");
    h.terminal.key(kEnter);
    int maxLen = 3;
    // "123" fills the three places, so "4" does not fit: it beeps, the field is cleared and the
    // entry starts again with the "4".
    EXPECT_EQ(entry(maxLen, false), "4");
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(text(10, 20, 3), "4  ");
    EXPECT_EQ(h.console.screen().readAttr(10, 20), attribute(7, 1));  // typed in light grey
    // The digits are drawn in colour 7, yet the current foreground is 15 when the entry returns.
    EXPECT_EQ(h.console.screen().foreground(), 15);
}

TEST_F(WidgetTest, NumberEntrySignAndPoint) {
    h.terminal.keys({"-", "3", ".", "5", ".", "-", kEnter});
    int maxLen = 6;
    EXPECT_EQ(entry(maxLen, true), "-3.5");
    EXPECT_EQ(beeps(), 2);  // the second "." and the late "-"

    // Rubbing out the point must also allow a new one: "1." becomes "1", then "12", and "12.5" is
    // accepted.
    h.terminal.keys({"1", ".", kBackspace, "2", ".", "5", kEnter});
    EXPECT_EQ(entry(maxLen, true), "12.5");  // the point was rubbed out and typed again
    EXPECT_EQ(text(10, 20, 5), "12.5 ");
}

TEST_F(WidgetTest, NumberEntryRefusals) {
    h.terminal.keys({kBackspace, "-", ".", "x", kF1, "7", kEnter});
    int maxLen = 4;
    EXPECT_EQ(entry(maxLen, false), "7");
    // One beep each for Backspace in an empty field, "-" and "." while signs and points are off,
    // "x" and F1.
    EXPECT_EQ(beeps(), 5);
}

TEST_F(WidgetTest, NumberEntryF10KeepsTextAndLeadingSignKeepsOldValue) {
    h.console.locate(10, 20);
    h.console.writeText("42");
    h.terminal.keys({"-", kF10});
    int maxLen = 4;
    EXPECT_EQ(entry(maxLen, true), std::nullopt);
    EXPECT_EQ(text(10, 20, 2), "-2");  // the sign stays typed; the old value shows behind it
}

TEST_F(WidgetTest, KeypadClicksTypeWithFlash) {
    withMouse();
    // The widget does not keep what lies under the keypad here; the test saves the area before
    // showKeypad and restores it after the entry.
    h.console.saveRect(kKeypadTop, kKeypadLeft, kKeypadBottom, kKeypadRight, kKeypadRegion);
    showKeypad(h.console);
    EXPECT_EQ(h.console.readChar(11, 67), 201);
    EXPECT_EQ(h.console.readChar(11, 71), 209);
    EXPECT_EQ(h.console.readChar(19, 75), 193);
    EXPECT_EQ(h.console.readChar(20, 68), 17);
    EXPECT_EQ(h.console.readChar(20, 76), 217);
    EXPECT_EQ(h.console.readChar(21, 71), 207);
    EXPECT_EQ(text(14, 68, 11), std::string(" 4 ") + char(179) + " 5 " + char(179) + " 6 ");
    EXPECT_EQ(h.console.screen().readAttr(16, 70), attributeOf(attr::kBrightPanel));
    EXPECT_TRUE(h.console.input().pointerVisible());

    h.terminal.click(14, 73);
    h.terminal.click(19, 73);  // between the keys: nothing
    h.terminal.click(20, 69);  // Backspace
    h.terminal.click(12, 68);
    h.terminal.click(20, 77);  // Enter
    int maxLen = 4;
    // The "5" typed by the first click is rubbed out by the click on Backspace, so only the "1"
    // from row 12 is left when Enter is clicked.
    EXPECT_EQ(entry(maxLen, false), "1");
    // The flash of the clicked key is over and its normal colour is back.
    EXPECT_EQ(h.console.screen().readAttr(14, 73), attributeOf(attr::kBrightPanel));
    h.console.restoreRect(kKeypadTop, kKeypadLeft, kKeypadBottom, kKeypadRight, kKeypadRegion);
    EXPECT_EQ(h.console.readChar(11, 67), ' ');
}

TEST_F(WidgetTest, NumberEntryWithoutKeypadIgnoresClicks) {
    withMouse();
    // The main table holds the records of a menu instead of the keypad's, so the click must type
    // nothing and the "8" is the whole entry.
    h.console.loadHotspots(HotspotTableId::Main, expected::GameMenuHotspots);
    h.terminal.click(25, 14);
    h.terminal.keys({"8", kEnter});
    int maxLen = 3;
    EXPECT_EQ(entry(maxLen, false), "8");
}

TEST_F(WidgetTest, YesNoAnswers) {
    // Enter alone takes the first choice, yes.
    h.terminal.key(kEnter);
    EXPECT_EQ(yesNo(h.console, mouse), 'Y');
    EXPECT_EQ(h.console.readChar(18, 36), 201);
    EXPECT_EQ(h.console.readChar(20, 36), 204);
    EXPECT_EQ(h.console.readChar(20, 43), 185);
    EXPECT_EQ(text(24, 24, 8), std::string("Use (") + char(24) + " " + char(25));
    EXPECT_EQ(text(25, 30, 6), std::string("( ") + char(17) + char(196) + char(217) + " ");

    h.terminal.keys({kDown, kEnter});
    EXPECT_EQ(yesNo(h.console, mouse), 'N');
    EXPECT_EQ(h.console.screen().readAttr(21, 37), attributeOf(attr::kChoice));
    EXPECT_EQ(h.console.screen().readAttr(19, 37), attributeOf(attr::kNormal));

    // Down and Up come back to yes; "q" is no answer and only beeps, so the box stays open for
    // Enter.
    h.terminal.keys({kDown, kUp, "q", kEnter});
    EXPECT_EQ(yesNo(h.console, mouse), 'Y');
    EXPECT_EQ(h.console.screen().readAttr(19, 37), attributeOf(attr::kChoice));
    EXPECT_EQ(beeps(), 1);

    h.terminal.key(kF10);
    EXPECT_EQ(yesNo(h.console, mouse), std::nullopt);
}

TEST_F(WidgetTest, YesNoClickOnNoAnswersAtOnce) {
    withMouse();
    // Fills the main table as a caller with an open keypad would; the box has to find its own
    // click without replacing these records.
    h.console.loadHotspots(HotspotTableId::Main, KeypadHotspots);
    // A click on the row of No both marks it and answers, with no Enter queued.
    h.terminal.click(21, 40);
    EXPECT_EQ(yesNo(h.console, mouse), 'N');
    EXPECT_EQ(h.console.screen().readAttr(21, 37), attributeOf(attr::kChoice));
    EXPECT_EQ(h.console.screen().readAttr(19, 42), attributeOf(attr::kNormal));
    // The caller's main table is intact.
    EXPECT_EQ(h.console.input().table(HotspotTableId::Main).size(), 14);
}

// A store that fails is offered again until it works or the user gives up: Enter tries
// again, Esc and F10 give up and the failure goes on; the screen under the window is kept.
TEST_F(WidgetTest, StoreOrGiveUpTriesAgainUntilGivenUp) {
    // A type of its own, named as the template argument, so the test can tell that this very
    // failure is caught and later passed on.
    struct Refused : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    h.console.locate(12, 20);
    h.console.writeText("under the window");
    // The terminal's text is compared before and after, so the line must be presented before it is
    // read.
    h.console.present();
    const std::string before = h.terminal.text(12, 1, 80);
    // Builds a store that fails as long as the counter is above zero. The counter is captured by
    // reference and drops on each try, so it also tells how many tries were made: 2 goes to 1 and
    // 0 with a failure, then to -1 with success.
    const auto failing = [](int& failures) {
        return [&failures] {
            if (failures-- > 0) {
                throw Refused("Cannot write \"FOOTBALL.DAT\": No space left on device");
            }
        };
    };
    int failures = 2;
    // "x" is not an answer and starts no try; the two Enters start the second and the third.
    h.terminal.keys({"x", kEnter, kEnter});
    storeOrGiveUp<Refused>(h.console, "Not Stored", failing(failures));
    EXPECT_EQ(failures, -1);  // three tries
    h.console.present();
    EXPECT_EQ(h.terminal.text(12, 1, 80), before);

    for (const std::string_view giveUp : {kEsc, kF10}) {
        failures = 5;
        h.terminal.keys({kEnter, giveUp});
        EXPECT_THROW(storeOrGiveUp<Refused>(h.console, "Not Stored", failing(failures)), Refused);
        // Two tries were made, 5 to 4 and, after Enter, 4 to 3; then the key gave up.
        EXPECT_EQ(failures, 3);
        // The window tells the two apart: Esc gives up, F10 is a quit.
        h.terminal.key(giveUp);
        const std::optional<bool> again = offerRetry(h.console, "Not Stored", "full");
        EXPECT_EQ(again, giveUp == kF10 ? std::nullopt : std::optional<bool>(false));
    }

    // A failure after the change was kept: Esc goes on with it, and the key says so.
    failures = 1;
    h.terminal.keys({kEsc});
    // Runs while the window waits for its key, the only time its text can be seen, as it is gone
    // once the call returns. It presents first so that the terminal's text is up to date.
    h.terminal.beforeStep = [this](const Frame&) {
        h.console.present();
        EXPECT_NE(h.terminal.text(14, 17, 48).find(" Esc  Go On "), std::string::npos)
            << h.terminal.text(14, 1, 80);
    };
    // The last argument decides whether the change was kept in spite of the failure. It answers
    // true here, so Esc returns normally instead of passing Refused on.
    storeOrGiveUp<Refused>(h.console, "Not Stored", "Stored", failing(failures),
                           [](const Refused&) { return true; });
    // The hook holds this test's checks and must not run for later steps.
    h.terminal.beforeStep = nullptr;
    EXPECT_EQ(failures, 0);
}

// A reason longer than a line is broken between words, its end (what went wrong) kept.
TEST_F(WidgetTest, OfferRetryBreaksTheReasonBetweenWords) {
    // A reason and the text expected on rows 12 and 13, each at most 46 characters. In the first
    // case "File" would bring row 12 to 47, so it moves down. In the last the long path does not
    // fit, and its front is dropped up to a slash so that the end of the message still fits.
    struct Case {
        std::string reason;
        std::string first;
        std::string second;
    };
    const Case cases[] = {
        {"CHANGES.DAT: Cannot write (./CHANGES.DAT): File too large",
         "CHANGES.DAT: Cannot write (./CHANGES.DAT):", "File too large"},
        {"Cannot write \"FOOTBALL.DAT\": disk full", "Cannot write \"FOOTBALL.DAT\": disk full",
         ""},
        {std::string(50, 'x'), std::string(46, 'x'), "xxxx"},
        {"LEDGER.CSV: Cannot write (/a/rather/long/folder/name/of/the/season/1991/LEDGER.CSV): "
         "No space left on device",
         "LEDGER.CSV: Cannot write", "1991/LEDGER.CSV): No space left on device"},
    };
    const auto row = [this](int r) {
        std::string t = text(r, 18, 46);
        while (!t.empty() && t.back() == ' ') {
            t.pop_back();
        }
        return t;
    };
    for (const Case& c : cases) {
        // No key is queued, so the window is drawn and then the wait for a key throws, which
        // leaves the window on the screen to be read.
        EXPECT_THROW((void)offerRetry(h.console, "Not Stored", c.reason), ScriptExhausted);
        EXPECT_EQ(row(12), c.first) << c.reason;
        EXPECT_EQ(row(13), c.second) << c.reason;
    }
}

// Adds a call with fixed title and lines, so each test differs only in the input it queues.
class SectionIntroTest : public WidgetTest {
  protected:
    std::optional<std::string> run() {
        return sectionIntro(h.console, mouse, "         THE DATA SECTION       ",
                            {"line one", "line two", "line three"});
    }
};

TEST_F(SectionIntroTest, LayoutAndEnterFlash) {
    h.terminal.key(kEnter);
    EXPECT_EQ(run(), kEnter);
    EXPECT_EQ(text(7, 23, 32), "         THE DATA SECTION       ");
    EXPECT_EQ(h.console.screen().readAttr(7, 23), attributeOf(attr::kMenuBackground));
    EXPECT_EQ(h.console.readChar(6, 22), 201);
    EXPECT_EQ(h.console.screen().readAttr(6, 22), attributeOf(attr::kIntroTitleFrame));
    EXPECT_EQ(h.console.readChar(4, 16), 218);
    EXPECT_EQ(text(13, 17, 8), "line two");
    EXPECT_EQ(h.console.screen().readAttr(13, 17), attributeOf(attr::kPanel));
    EXPECT_EQ(h.console.screen().readAttr(9, 24), attributeOf(attr::kShadow));   // title shadow
    EXPECT_EQ(h.console.screen().readAttr(18, 63), attributeOf(attr::kShadow));  // panel shadow
    EXPECT_EQ(h.console.screen().readAttr(1, 1), attributeOf(attr::kMenuBackground));  // all blue
    EXPECT_EQ(text(21, 49, 12), std::string(" Press  ") + char(17) + char(196) + char(217) + " ");
    // The screen already has the normal colour back, while the terminal, not presented since,
    // still holds the flash colour checked next.
    EXPECT_EQ(h.console.screen().readAttr(21, 50), attributeOf(attr::kPanel));
    EXPECT_EQ(h.terminal.attrAt(21, 50), attributeOf(attr::kNameStrip));  // the flash was shown
}

TEST_F(SectionIntroTest, EscRightClickOtherKeysAndF10) {
    h.terminal.key(kEsc);
    const auto t0 = h.terminal.tickCount();
    EXPECT_EQ(run(), kEsc);
    EXPECT_LT(h.terminal.tickCount() - t0, 2u);  // no flash

    withMouse();
    // A right click anywhere counts as Esc, but unlike the key it flashes the button, hence at
    // least 6 ticks.
    h.terminal.click(3, 3, platform::Button::Right);
    const auto t1 = h.terminal.tickCount();
    EXPECT_EQ(run(), kEsc);
    EXPECT_GE(h.terminal.tickCount() - t1, 6u);

    // Column 55 is on the button, which covers columns 49 to 60, and clicking it gives Enter.
    h.terminal.click(21, 55);
    EXPECT_EQ(run(), kEnter);

    h.terminal.keys({"X", kF10});
    EXPECT_EQ(run(), std::nullopt);
    EXPECT_EQ(beeps(), 1);
}

TEST_F(WidgetTest, TeamGridMatchupBoxesAndWorkArea) {
    std::array<std::string_view, 28> names{};
    std::array<int, 28> colors{};
    for (int i = 0; i < 28; ++i) {
        names[static_cast<std::size_t>(i)] = "TEAMNAME";
        colors[static_cast<std::size_t>(i)] = 3;
    }
    names[0] = "49ERS   ";
    colors[1] = 0;  // taken: black on black
    int row = 6;
    drawTeamGrid(h.console, row, colors, names);
    // The row is passed by reference and comes back as the last row used: 28 teams in four columns
    // make seven rows, two apart, from 6 to 18.
    EXPECT_EQ(row, 18);
    EXPECT_EQ(text(6, 6, 12), " A  49ERS   ");
    EXPECT_EQ(h.console.screen().readAttr(6, 7), attributeOf(attr::kNameStrip));
    EXPECT_EQ(h.console.screen().readAttr(6, 10), attributeOf(attr::kTeamSelectable));
    EXPECT_EQ(h.console.screen().readAttr(6, 26), attributeOf(attr::kNameStrip));
    // Only the name of a taken team changes colour; its key in columns 24 to 26 keeps the usual
    // one.
    EXPECT_EQ(h.console.screen().readAttr(6, 28), attributeOf(attr::kTeamTaken));
    EXPECT_EQ(text(18, 60, 3), " 2 ");
    EXPECT_EQ(text(18, 42, 3), " 1 ");
    // Each label lies where its hotspot is.
    for (const Hotspot& hs : ScheduleGridHotspots) {
        // Codes above 28 belong to no team. The letter is the middle of a three-cell key, one
        // column right of the hotspot's left edge.
        if (hs.code <= 28) {
            EXPECT_EQ(h.console.readChar(hs.row1, hs.col1 + 1), teamLetter(hs.code)) << hs.code;
        }
    }

    drawMatchupBoxes(h.console);
    EXPECT_EQ(h.console.readChar(21, 18), 218);
    EXPECT_EQ(h.console.screen().readAttr(21, 61), attributeOf(attr::kBannerFrame));
    EXPECT_EQ(h.console.screen().readAttr(22, 55), attributeOf(attr::kNameStrip));
    EXPECT_EQ(text(23, 37, 6), "- AT -");
    EXPECT_EQ(h.console.screen().readAttr(23, 37), attributeOf(attr::kKeyMeaning));

    clearWorkArea(h.console);
    EXPECT_EQ(h.console.readChar(6, 7), ' ');
    EXPECT_EQ(h.console.screen().readAttr(20, 70), attributeOf(attr::kBlank));
    EXPECT_EQ(h.console.readChar(23, 37), '-');  // outside the work area
    // Row 22 is cleared inside the boxes, while the corner at row 21, column 18 stays.
    EXPECT_EQ(h.console.readChar(22, 40), ' ');
    EXPECT_EQ(h.console.readChar(21, 18), 218);
}

TEST_F(WidgetTest, TypeNumberShowsTheKeypadOnlyWithAMouseAndPutsTheAreaBack) {
    h.console.locate(11, 67);
    // Marks the cell where the keypad's top left corner would be drawn, so a missing restore
    // shows.
    h.console.writeText("x");
    h.terminal.keys({"4", kEnter});
    EXPECT_EQ(typeNumber(h.console, 10, 20, 3, attr::kMenuBackground, false, mouse), "4");
    EXPECT_EQ(h.console.readChar(11, 67), 'x');
    EXPECT_EQ(h.console.input().table(HotspotTableId::Main).size(), 0) << "no keypad";

    withMouse();
    h.terminal.click(14, 73);  // "5" on the keypad
    h.terminal.key(kF10);
    EXPECT_EQ(typeNumber(h.console, 10, 20, 3, attr::kMenuBackground, false, mouse), std::nullopt);
    // The keypad's 14 records stay loaded in the main table even though its picture has been
    // removed.
    EXPECT_EQ(h.console.input().table(HotspotTableId::Main).size(), 14);
    EXPECT_EQ(h.console.readChar(11, 67), 'x') << "the area under the keypad is back";
    // F10 gives no value but leaves the typed digit on the screen.
    EXPECT_EQ(text(10, 20, 1), "5");
    EXPECT_EQ(h.console.screen().foreground(), color::kLightGrey);
    EXPECT_EQ(h.console.screen().background(), color::kBlack);
}

}  // namespace
}  // namespace linesmith::console
