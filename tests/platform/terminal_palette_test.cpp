#include "platform/terminal_palette.h"

#include <gtest/gtest.h>

namespace linesmith::platform {
namespace {

TEST(TerminalPalette, VgaColorsMapToTheNearestFixedXtermEntries) {
    // Expected indices: cube entries (16 + 36r + 6g + b over levels 0,95,135,175,215,255)
    // and the grey ramp (232 + k for 8 + 10k).
    const int expected[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                              240, 63, 83, 87, 203, 207, 227, 231};
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(nearestXterm256(kVgaPalette[c]), expected[c]) << "colour " << c;
    }
}

TEST(TerminalPalette, AnsiOrderSwapsBlueAndRed) {
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(ansiFromVga(c), expected[c]) << "colour " << c;
    }
}

TEST(TerminalPalette, DepthFollowsColorsAndPairs) {
    EXPECT_EQ(chooseDepth(true, 256, 65536), ColorDepth::TwoFiftySix);
    EXPECT_EQ(chooseDepth(true, 256, 64), ColorDepth::Eight);
    EXPECT_EQ(chooseDepth(true, 16, 256), ColorDepth::Sixteen);
    EXPECT_EQ(chooseDepth(true, 8, 64), ColorDepth::Eight);
    EXPECT_EQ(chooseDepth(true, 8, 8), ColorDepth::None);
    EXPECT_EQ(chooseDepth(false, 0, 0), ColorDepth::None);
}

TEST(TerminalPalette, AttributesBecomePairsBoldAndBlink) {
    // 31: bright white on blue; 240: blinking black on light grey; 71: light grey on red.
    CellLook a = lookOf(ColorDepth::TwoFiftySix, 31);
    EXPECT_EQ(a.pair, 15 + 16 * 1);
    EXPECT_FALSE(a.bold);
    EXPECT_FALSE(a.blink);
    CellLook b = lookOf(ColorDepth::TwoFiftySix, 240);
    EXPECT_EQ(b.pair, 0 + 16 * 7);
    EXPECT_TRUE(b.blink);
    CellLook c = lookOf(ColorDepth::Eight, 31);
    EXPECT_EQ(c.pair, 7 + 8 * 1);
    EXPECT_TRUE(c.bold);
    EXPECT_EQ(lookOf(ColorDepth::Eight, 0).pair, 0);
    EXPECT_TRUE(lookOf(ColorDepth::None, 112).reverse);
    EXPECT_FALSE(lookOf(ColorDepth::None, 23).reverse);

    for (ColorDepth depth : {ColorDepth::Eight, ColorDepth::TwoFiftySix}) {
        for (int attr : {0, 7, 23, 71, 79, 112, 15}) {
            PairColors pc = pairColors(depth, lookOf(depth, static_cast<std::uint8_t>(attr)).pair);
            int fgMask = depth == ColorDepth::Eight ? 7 : 15;
            EXPECT_EQ(pc.foreground, attr & fgMask) << attr;
            EXPECT_EQ(pc.background, (attr >> 4) & 7) << attr;
        }
    }
}

TEST(TerminalPalette, PointerInvertsOrReplacesTheCellColors) {
    EXPECT_EQ(pointerAttribute(7, -2, -2), 112);     // light grey on black -> black on light grey
    EXPECT_EQ(pointerAttribute(31, -2, -2), 0x60);   // bright white on blue -> black on brown
    EXPECT_EQ(pointerAttribute(240, -2, -2), 0x07);  // blink is cleared by the inverted background
    EXPECT_EQ(pointerAttribute(240, -1, -1), 240);
    EXPECT_EQ(pointerAttribute(23, 14, 12), 14 + 16 * 4);
}

}  // namespace
}  // namespace linesmith::platform
