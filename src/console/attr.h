// The colours of the program, named once: the text-mode colour numbers, the
// attribute byte they make, and each colour role a screen draws with, valued
// with its attribute byte (foreground + 16 x background, + 128 blinking).
#pragma once

namespace linesmith::console {

// Text-mode colour numbers.
namespace color {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kBrightWhite = 15;
inline constexpr int kBlink = 16;       // added to a foreground number: that colour blinking
inline constexpr int kErrorLabel = 31;  // "ERROR:": blinking bright white
}  // namespace color

// The attribute byte of a foreground (0-31, 16-31 blinking) on a background
// (only its value mod 8 counts: the menu bars pass 15 and get light grey).
constexpr int attribute(int fg, int bg) {
    return ((bg % 8 + 8) % 8) * 16 + ((fg % 16 + 16) % 16) + (fg >= 16 ? 128 : 0);
}

// The colours of an attribute byte: the foreground (16-31 when blinking) and the background.
constexpr int foregroundOf(int attr) {
    return (attr & 15) + ((attr & 128) != 0 ? 16 : 0);
}
constexpr int backgroundOf(int attr) {
    return (attr >> 4) & 7;
}

// The colour roles: what a cell is, by the attribute it is drawn with.
namespace attr {
// Shared by many screens.
inline constexpr int kShadow = 0;            // black shadow beside and below a frame
inline constexpr int kBlank = 0;             // black on black: cells blanked out of sight
inline constexpr int kBannerFrame = 6;       // brown on black: title banners, matchup boxes
inline constexpr int kNormal = 7;            // light grey on black
inline constexpr int kDarkened = 8;          // dark grey on black: a line greyed out, a grey shadow
inline constexpr int kMenuBackground = 23;   // light grey on blue
inline constexpr int kMenuKeyFrame = 23;     // frame of a menu key
inline constexpr int kDisabledItem = 24;     // dark grey on blue: an item that cannot be chosen
inline constexpr int kMenuFlash = 31;        // bright white on blue: a menu-bar click flash
inline constexpr int kBlueWindowFrame = 31;  // bright white on blue: the frame of a window on blue
inline constexpr int kPanel = 71;            // light grey on red: panels and frames
inline constexpr int kBrightPanel = 79;      // bright white on red
inline constexpr int kNameStrip = 112;       // black on light grey: name strips, click flashes
inline constexpr int kBlinkingKey = 240;     // blinking black on light grey: a default key

// The yes-or-no box.
inline constexpr int kYesNoFrame = 5;  // magenta on black

// The section title frame of the data section.
inline constexpr int kSectionTitleFrame = 48;  // black on cyan

// The team entry screens: the boxes along the bottom, the marker and the live clock.
inline constexpr int kEntryBoxFrame = 15;  // bright white on black: prompt and clock boxes
inline constexpr int kLineMarker = 3;      // cyan on black: the marker beside the line entered
inline constexpr int kPickedTeam = 15;     // bright white on black: a clicked team's name, at first
inline constexpr int kClock = 15;          // bright white on black

// The two reports on blue: the team schedules and the chart.
inline constexpr int kReportText = 23;       // light grey on blue
inline constexpr int kReportHighlight = 31;  // bright white on blue: titles, the chosen team

// The team schedules.
inline constexpr int kScheduleGrid = 23;  // light grey on blue: the team grid, flashed alike

// The year-to-date entry's notice and correction dialog.
inline constexpr int kNotice = 31;        // bright white on blue
inline constexpr int kNoticeInside = 23;  // light grey on blue
inline constexpr int kDialog = 31;        // bright white on blue

// The handicapping screens.
inline constexpr int kBetWindow = 23;     // light grey on blue
inline constexpr int kPickFrame = 7;      // the double frame around the pick
inline constexpr int kClickedNames = 15;  // a clicked game's names, bright white

// The week in review.
inline constexpr int kReviewText = 23;      // light grey on blue: labels, scores, the result
inline constexpr int kReviewFigure = 31;    // bright white on blue: the week, the vig, figures
inline constexpr int kReviewRowClear = 21;  // magenta on blue: the lines row between games

// The keep-attribute marker: only the characters change.
inline constexpr int kKeep = -1;
}  // namespace attr

// Whether an attribute argument is the keep-attribute marker (its low byte is 255).
constexpr bool isKeepAttribute(int a) {
    return (a & 0xFF) == 0xFF;
}

}  // namespace linesmith::console
