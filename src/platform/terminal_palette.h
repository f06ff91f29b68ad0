#pragma once

#include <array>
#include <cstdint>

namespace linesmith::platform {

// How a cell's attribute byte (foreground bits 0-3, background bits 4-6,
// blink bit 7) is shown on a terminal of a given colour depth.

struct Rgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

// The sixteen colours of the VGA text mode, by colour number (1 blue, 4 red, 6 brown...).
inline constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The index among the fixed xterm 256-colour entries (16-255: the 6x6x6 cube and
// the grey ramp) nearest to a colour. The first 16 entries follow the user's
// theme and are never chosen.
int nearestXterm256(Rgb color);

// The ANSI colour number (0-7 plain, 8-15 bright) of a VGA colour number: the
// two orders differ in blue and red (VGA 1 is blue, ANSI 1 is red).
int ansiFromVga(int vgaColor);

enum class ColorDepth {
    None,         // monochrome: bright as bold, coloured backgrounds as reverse
    Eight,        // 8 colours: bright foregrounds as the plain colour in bold
    Sixteen,      // 16 colours in the terminal's own palette
    TwoFiftySix,  // 256 colours: the exact VGA palette from the fixed entries
};

// The depth to use for a terminal with `colours` colours and `pairs` colour pairs.
// Every foreground/background combination needs its own pair.
ColorDepth chooseDepth(bool hasColors, int colors, int pairs);

// The terminal colour number of a VGA colour at a depth (meaningless for None).
int terminalColor(ColorDepth depth, int vgaColor);

// One shown style: colour pair number, and whether bold/blink/reverse are needed.
struct CellLook {
    int pair = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};

// The look of an attribute byte. Pair numbers are 0 (black on black, which the
// backend makes the default pair) up to 127 (16x8 depths) or 63 (Eight).
CellLook lookOf(ColorDepth depth, std::uint8_t attribute);

// The colours a pair stands for at a depth: the inverse of lookOf's pair.
struct PairColors {
    int foreground;  // VGA colour number
    int background;  // VGA colour number 0-7
};
PairColors pairColors(ColorDepth depth, int pair);
int pairCount(ColorDepth depth);

// The attribute of the cell under the mouse's text pointer. For the foreground
// rule: -1 keeps the cell's colour, -2 inverts it (colour xor 7, intensity
// cleared), anything else is that colour. For the background: -1 keeps it and the
// blink bit, -2 inverts it without blink, anything else is that colour mod 8.
std::uint8_t pointerAttribute(std::uint8_t cell, int foregroundRule, int backgroundRule);

}  // namespace linesmith::platform
