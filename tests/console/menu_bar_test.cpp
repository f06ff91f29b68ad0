/*
 * Checks a menu bar of three entries, one of them hidden, by drawing it on a headless console and
 * reading characters and attributes back cell by cell. The bar is const and shared by the tests,
 * so what changes is the console passed to each call. For mouse input the hotspot records must be
 * in the console's main table before waitKey runs, which finds the record under a click and turns
 * its code into a key.
 */
#include "console/menu_bar.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/hotspots.h"
#include "platform/headless.h"

namespace linesmith::console {
namespace {

class MenuBarTest : public ::testing::Test {
  protected:
    // Keys black on light grey, labels cyan on black, prompt on row 22.
    const MenuBar bar{
        25,
        {attr::kNameStrip, attr::kBlinkingKey, attr::kKeyMeaning, attr::kMenuBackground},
        {{5, " A ", " Alpha ", 'A'},
         {20, " Z ", " Hidden ", 'Z', false},
         {30, "F10", " Quit", kMenuBarF10}},
        MenuPrompt{22, 6, "Choice: ", attr::kMenuFlash, attr::kNormal}};
    std::string text(int row, int col, int width) const {
        std::string out;
        for (int c = col; c < col + width; ++c) {
            out += static_cast<char>(h.console.readChar(row, c));
        }
        return out;
    }
    int attrAt(int row, int col) const { return h.console.screen().readAttr(row, col); }
    platform::Headless h;
    bool mouse = false;
};

TEST_F(MenuBarTest, DrawsKeysAndLabelsButNotHiddenEntries) {
    bar.draw(h.console);
    EXPECT_EQ(text(25, 5, 10), " A  Alpha ");
    EXPECT_EQ(attrAt(25, 5), attribute(color::kBlack, color::kLightGrey));
    EXPECT_EQ(attrAt(25, 8), attribute(color::kCyan, color::kBlack));
    // Columns 20 to 29 stay blank because the entry there is hidden; the F in column 30 begins the
    // next key.
    EXPECT_EQ(text(25, 20, 11), std::string(10, ' ') + "F");
    EXPECT_EQ(text(25, 30, 8), "F10 Quit");
    EXPECT_EQ(h.console.screen().foreground(), color::kLightGrey);
    EXPECT_EQ(h.console.screen().background(), color::kBlue);
}

TEST_F(MenuBarTest, PromptBlinksItsDefaultKeyWithTheCursorOnIt) {
    bar.drawPrompt(h.console, " N ");
    EXPECT_EQ(text(22, 6, 11), "Choice:  N ");
    EXPECT_EQ(attrAt(22, 6), attribute(color::kBrightWhite, color::kBlue));
    // "Choice: " fills columns 6 to 13, so the key " N " takes 14 to 16 and the cursor rests on
    // the N in 15.
    EXPECT_EQ(attrAt(22, 14), attributeOf(attr::kBlinkingKey));
    EXPECT_EQ(attrAt(22, 16), attributeOf(attr::kBlinkingKey));
    EXPECT_EQ(h.console.cursorRow(), 22);
    EXPECT_EQ(h.console.cursorColumn(), 15);
    EXPECT_EQ(h.console.screen().foreground(), color::kLightGrey);
    EXPECT_EQ(h.console.screen().background(), color::kBlack);
}

TEST_F(MenuBarTest, HotspotsCoverEachKeyLabelHiddenOnesIncluded) {
    const std::vector<Hotspot> records = bar.hotspots();
    ASSERT_EQ(records.size(), 3u);
    // The width comes from the key text alone: " A " is three cells, 5 to 7, and the label from
    // column 8 on is not covered.
    EXPECT_EQ(records[0], (Hotspot{25, 5, 25, 7, 'A'}));
    EXPECT_EQ(records[1], (Hotspot{25, 20, 25, 22, 'Z'}));
    EXPECT_EQ(records[2], (Hotspot{25, 30, 25, 32, kMenuBarF10}));
}

TEST_F(MenuBarTest, ClickOnTheDrawnKeyIsTheKeyItShows) {
    mouse = h.console.mouseReset();
    bar.draw(h.console);
    h.console.loadHotspots(HotspotTableId::Main, bar.hotspots());
    // Clicks queue up and are answered in order: column 31 lies in F10 (30 to 32), column 6 in A
    // (5 to 7).
    h.terminal.click(25, 31);
    h.terminal.click(25, 6);
    const auto range = HotspotRange::over(HotspotTableId::Main, 1, 3, menuBarKeyForCode);
    EXPECT_EQ(h.console.waitKey(range, mouse).key, kF10);
    EXPECT_EQ(h.console.waitKey(range, mouse).key, "A");
}

TEST_F(MenuBarTest, FlashRecoloursTheKeyAndRestoresOnlyWhenAsked) {
    bar.draw(h.console);
    const std::uint64_t before = h.terminal.tickCount();
    bar.flash(h.console, 'A', 4);
    EXPECT_GE(h.terminal.tickCount() - before, 4u);
    // No attribute to restore was passed, so the key keeps the flash colour after the wait.
    for (int col = 5; col <= 7; ++col) {
        EXPECT_EQ(attrAt(25, col), attributeOf(attr::kMenuFlash)) << col;
    }
    EXPECT_EQ(attrAt(25, 8), attribute(color::kCyan, color::kBlack))
        << "the label keeps its colour";
    bar.flash(h.console, kMenuBarF10, 1, attr::kNameStrip);
    EXPECT_EQ(attrAt(25, 30), attributeOf(attr::kNameStrip));
    EXPECT_EQ(attrAt(25, 32), attributeOf(attr::kNameStrip));
}

}  // namespace
}  // namespace linesmith::console
