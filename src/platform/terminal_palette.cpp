/*
 * Turns VGA attribute bytes and colours into what a terminal of a given depth can show.
 * chooseDepth picks the depth, lookOf splits an attribute into a pair number and modes, pairColors
 * takes the pair apart again, and terminalColor gives the terminal's number for each colour. These
 * calls must be given the same depth, because pairs are packed with 8 foregrounds at Eight and 16
 * at the deeper ones. pointerAttribute works on the attribute byte itself, whatever the depth.
 */
#include "platform/terminal_palette.h"

#include <cstddef>
#include <limits>

#include "console/attr.h"

namespace linesmith::platform {
namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

constexpr int distance(Rgb a, int r, int g, int b) {
    int dr = a.r - r;
    int dg = a.g - g;
    int db = a.b - b;
    return dr * dr + dg * dg + db * db;
}

constexpr int nearestEntry(Rgb color) {
    int best = 16;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < 216; ++i) {
        // Red is the slowest digit and blue the fastest. Brown (170, 85, 0) is nearest to levels
        // 175, 95 and 0, so i is 3 * 36 + 1 * 6 + 0 = 114 and the entry is 130.
        int d = distance(color, kCubeLevels[i / 36], kCubeLevels[(i / 6) % 6], kCubeLevels[i % 6]);
        if (d < bestDistance) {
            best = 16 + i;
            bestDistance = d;
        }
    }
    for (int i = 0; i < 24; ++i) {
        int level = 8 + 10 * i;
        int d = distance(color, level, level, level);
        // The strict comparison leaves a tie with the cube entry. Light grey (170, 170, 170) is 75
        // from the cube's 175 but 12 from grey level 168, so i = 16 wins and gives 248.
        if (d < bestDistance) {
            best = 232 + i;
            bestDistance = d;
        }
    }
    return best;
}

// The sixteen colours' entries, worked out when the program is built: searching them at
// every start (for each of the 256 attributes) was a noticeable part of the first frame.
constexpr std::array<int, 16> kVgaXterm256 = [] {
    std::array<int, 16> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = nearestEntry(kVgaPalette[i]);
    }
    return entries;
}();

}  // namespace

int nearestXterm256(Rgb color) {
    return nearestEntry(color);
}

int ansiFromVga(int vgaColor) {
    // VGA bit 0 is blue and bit 2 red; ANSI has them the other way round.
    int c = vgaColor & 15;
    // Bits 1 and 3 keep their places: 6 becomes 3, and 14 becomes 11.
    return (c & 8) | ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2);
}

ColorDepth chooseDepth(bool hasColors, int colors, int pairs) {
    // 64 pairs is 8 foregrounds by 8 backgrounds; the deeper modes need 16 by 8, or 128. A
    // terminal with 256 colours but only 64 pairs therefore ends up as Eight.
    if (!hasColors || colors < 8 || pairs < 64) {
        return ColorDepth::None;
    }
    if (colors >= 256 && pairs >= 128) {
        return ColorDepth::TwoFiftySix;
    }
    if (colors >= 16 && pairs >= 128) {
        return ColorDepth::Sixteen;
    }
    return ColorDepth::Eight;
}

int terminalColor(ColorDepth depth, int vgaColor) {
    switch (depth) {
        case ColorDepth::TwoFiftySix:
            return kVgaXterm256[static_cast<std::size_t>(vgaColor & 15)];
        case ColorDepth::Sixteen:
            return ansiFromVga(vgaColor);
        case ColorDepth::Eight:
            return ansiFromVga(vgaColor & 7);
        case ColorDepth::None:
            break;
    }
    return 0;
}

CellLook lookOf(ColorDepth depth, std::uint8_t attribute) {
    const console::AttributeParts parts = console::decodeAttribute(attribute);
    int fg = parts.fg;
    int bg = parts.bg;
    CellLook look;
    look.blink = parts.blink;
    switch (depth) {
        case ColorDepth::TwoFiftySix:
        case ColorDepth::Sixteen:
            look.pair = fg + 16 * bg;
            break;
        case ColorDepth::Eight:
            // Bold carries the brightness the pair has no room for. Attribute 0x1E (14 on 1) is
            // pair 6 + 8 = 14 in bold here, but pair 14 + 16 = 30 at the 16x8 depths.
            look.pair = (fg & 7) + 8 * bg;
            look.bold = fg >= 8;
            break;
        case ColorDepth::None:
            // Light text on a dark background reads as normal text; anything on a
            // light background as reverse video. Black on black stays invisible.
            look.bold = fg >= 8;
            // Blue counts as dark along with black, so only backgrounds 2 to 7 are reversed. The
            // pair stays 0.
            look.reverse = bg != 0 && bg != 1;
            break;
    }
    return look;
}

PairColors pairColors(ColorDepth depth, int pair) {
    if (depth == ColorDepth::Eight) {
        // The foreground comes back as 0-7; its brightness is only in lookOf's bold.
        return {pair % 8, (pair / 8) % 8};
    }
    return {pair % 16, (pair / 16) % 8};
}

int pairCount(ColorDepth depth) {
    switch (depth) {
        case ColorDepth::TwoFiftySix:
        case ColorDepth::Sixteen:
            return 128;
        case ColorDepth::Eight:
            return 64;
        case ColorDepth::None:
            break;
    }
    return 0;
}

std::uint8_t pointerAttribute(std::uint8_t cell, int foregroundRule, int backgroundRule) {
    const console::AttributeParts parts = console::decodeAttribute(cell);
    const int fg = parts.fg;
    const int bg = parts.bg;
    const int blink = parts.blink ? 128 : 0;
    int newFg = fg;
    if (foregroundRule == -2) {
        // Masking after the inversion drops the intensity: 14 becomes 9, then 1.
        newFg = (fg ^ 7) & 7;
    } else if (foregroundRule != -1) {
        newFg = foregroundRule & 15;
    }
    int newBg = bg;
    int newBlink = blink;
    if (backgroundRule == -2) {
        newBg = (bg ^ 7) & 7;
        newBlink = 0;
    } else if (backgroundRule != -1) {
        // The remainder of a negative number is negative in C++, so 8 is added before the second
        // one: -3 gives 5. The result has to stay in 0-7 or it would spill into the blink bit.
        newBg = ((backgroundRule % 8) + 8) % 8;
        newBlink = 0;
    }
    return static_cast<std::uint8_t>(newFg | (newBg << 4) | newBlink);
}

}  // namespace linesmith::platform
