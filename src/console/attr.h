// The colours of the program, named once: the text-mode colour numbers, the attribute byte
// they make (encoded and decoded only here), and the colour roles: what a cell is, in one
// enumeration, with one table that gives each role its attribute byte. Screens draw with a
// role, never with a colour pair of their own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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

// An attribute byte taken apart, and put together again: the foreground 0-15, the
// background 0-7 and whether the cell blinks.
struct AttributeParts {
    int fg = 0;
    int bg = 0;
    bool blink = false;
};
constexpr AttributeParts decodeAttribute(int attr) {
    return {attr & 15, (attr >> 4) & 7, (attr & 128) != 0};
}
constexpr int encodeAttribute(const AttributeParts& p) {
    return (p.fg & 15) | ((p.bg & 7) << 4) | (p.blink ? 128 : 0);
}

// The attribute byte of a foreground (0-31, 16-31 blinking) on a background
// (only its value mod 8 counts: the menu bars pass 15 and get light grey).
constexpr int attribute(int fg, int bg) {
    return encodeAttribute({(fg % 16 + 16) % 16, (bg % 8 + 8) % 8, fg >= 16});
}

// The colours of an attribute byte as the screens set them: the foreground (16-31 when
// blinking) and the background.
constexpr int foregroundOf(int attr) {
    const AttributeParts p = decodeAttribute(attr);
    return p.fg + (p.blink ? color::kBlink : 0);
}
constexpr int backgroundOf(int attr) {
    return decodeAttribute(attr).bg;
}

// The colour roles. Several roles may share an attribute: each says what stands in a cell,
// so that a screen's colours can change role by role.
enum class Role : std::uint8_t {
    // Shared by many screens.
    kShadow,             // black shadow beside and below a frame
    kBlank,              // black on black: cells blanked out of sight
    kBannerFrame,        // title banners, matchup boxes
    kNormal,             // light grey on black: text, and the colours left in force
    kBrightText,         // bright white on black: prompts and notes on black
    kHelpText,           // green on black: how to answer a prompt
    kDarkened,           // dark grey on black: a line greyed out, a grey shadow
    kErrorLabel,         // "ERROR:" on black
    kMenuBackground,     // light grey on blue: the blue screens and their texts
    kMenuKeyFrame,       // the frame of a function-key menu's key and label
    kDisabledItem,       // dark grey on blue: an item that cannot be chosen
    kMenuFlash,          // bright white on blue: a menu-bar click flash
    kBlueWindowFrame,    // bright white on blue: the frame of a window on blue
    kErrorOnBlue,        // "ERROR:" on blue
    kPanel,              // light grey on red: panels and frames
    kBrightPanel,        // bright white on red
    kErrorOnPanel,       // "ERROR:" on red
    kBlinkingOnPanel,    // blinking bright white on red
    kNameStrip,          // black on light grey: name strips, key labels, click flashes
    kBlinkingKey,        // blinking black on light grey: a default key
    kButtonGlyph,        // blue on light grey: the exit button's Enter glyph
    kKeyMeaning,         // cyan on black: what a key does, "- AT -"
    kChoice,             // black on light grey: the answer chosen in the Yes/No box
    kSectionTitleFrame,  // black on cyan: the Data Section's title
    kIntroTitleFrame,    // the frame of a section introduction's title
    // The yes-or-no box.
    kYesNoFrame,
    // The team grids: a team that may be chosen, and one already taken.
    kTeamSelectable,
    kTeamTaken,
    // The team entry screens: the boxes along the bottom, the marker and the live clock.
    kEntryBoxFrame,
    kLineMarker,  // the marker beside the line entered, and the figures typed
    kPickedTeam,  // a clicked team's name, at first
    kClock,
    // The two reports on blue: the team schedules and the chart.
    kReportText,
    kReportHighlight,  // titles, the chosen team
    kScheduleGrid,     // the team grid, flashed alike
    // The year-to-date entry's notice and correction dialog.
    kNotice,
    kNoticeInside,
    kDialog,
    kDialogText,
    // The handicapping screens.
    kBetWindow,
    kAnalysisHeader,  // the analysis screen's header line
    kPickFrame,       // the double frame around the pick
    kClickedNames,    // a clicked game's names
    // The week in review.
    kReviewText,      // labels, scores, the result
    kReviewFigure,    // the week, the vig, the figures
    kReviewBlinking,  // the marks of pushed bets and picks
    kReviewBox,       // the frames of the names, scores, result and figures
    kReviewRowClear,  // magenta on blue: the lines row between games
    kWarning,         // bright white on blue: the warning before another week's review
    kWarningLabel,    // "WARNING:", blinking
    // The keep-attribute marker: only the characters change.
    kKeep,
    kCount
};

// The colour scheme: every role's attribute byte, in the order of the roles.
struct RoleColor {
    Role role;
    int attr;
};
inline constexpr std::array<RoleColor, static_cast<std::size_t>(Role::kCount)> kColorScheme{{
    {Role::kShadow, attribute(color::kBlack, color::kBlack)},
    {Role::kBlank, attribute(color::kBlack, color::kBlack)},
    {Role::kBannerFrame, attribute(color::kBrown, color::kBlack)},
    {Role::kNormal, attribute(color::kLightGrey, color::kBlack)},
    {Role::kBrightText, attribute(color::kBrightWhite, color::kBlack)},
    {Role::kHelpText, attribute(color::kGreen, color::kBlack)},
    {Role::kDarkened, attribute(color::kDarkGrey, color::kBlack)},
    {Role::kErrorLabel, attribute(color::kErrorLabel, color::kBlack)},
    {Role::kMenuBackground, attribute(color::kLightGrey, color::kBlue)},
    {Role::kMenuKeyFrame, attribute(color::kLightGrey, color::kBlue)},
    {Role::kDisabledItem, attribute(color::kDarkGrey, color::kBlue)},
    {Role::kMenuFlash, attribute(color::kBrightWhite, color::kBlue)},
    {Role::kBlueWindowFrame, attribute(color::kBrightWhite, color::kBlue)},
    {Role::kErrorOnBlue, attribute(color::kErrorLabel, color::kBlue)},
    {Role::kPanel, attribute(color::kLightGrey, color::kRed)},
    {Role::kBrightPanel, attribute(color::kBrightWhite, color::kRed)},
    {Role::kErrorOnPanel, attribute(color::kErrorLabel, color::kRed)},
    {Role::kBlinkingOnPanel, attribute(color::kBrightWhite + color::kBlink, color::kRed)},
    {Role::kNameStrip, attribute(color::kBlack, color::kLightGrey)},
    {Role::kBlinkingKey, attribute(color::kBlack + color::kBlink, color::kLightGrey)},
    {Role::kButtonGlyph, attribute(color::kBlue, color::kLightGrey)},
    {Role::kKeyMeaning, attribute(color::kCyan, color::kBlack)},
    {Role::kChoice, attribute(color::kBlack, color::kLightGrey)},
    {Role::kSectionTitleFrame, attribute(color::kBlack, color::kCyan)},
    {Role::kIntroTitleFrame, attribute(color::kLightGrey, color::kBlue)},
    {Role::kYesNoFrame, attribute(color::kMagenta, color::kBlack)},
    {Role::kTeamSelectable, attribute(color::kCyan, color::kBlack)},
    {Role::kTeamTaken, attribute(color::kBlack, color::kBlack)},
    {Role::kEntryBoxFrame, attribute(color::kBrightWhite, color::kBlack)},
    {Role::kLineMarker, attribute(color::kCyan, color::kBlack)},
    {Role::kPickedTeam, attribute(color::kBrightWhite, color::kBlack)},
    {Role::kClock, attribute(color::kBrightWhite, color::kBlack)},
    {Role::kReportText, attribute(color::kLightGrey, color::kBlue)},
    {Role::kReportHighlight, attribute(color::kBrightWhite, color::kBlue)},
    {Role::kScheduleGrid, attribute(color::kLightGrey, color::kBlue)},
    {Role::kNotice, attribute(color::kBrightWhite, color::kBlue)},
    {Role::kNoticeInside, attribute(color::kLightGrey, color::kBlue)},
    {Role::kDialog, attribute(color::kBrightWhite, color::kBlue)},
    {Role::kDialogText, attribute(color::kLightGrey, color::kBlue)},
    {Role::kBetWindow, attribute(color::kLightGrey, color::kBlue)},
    {Role::kAnalysisHeader, attribute(color::kCyan, color::kBlack)},
    {Role::kPickFrame, attribute(color::kLightGrey, color::kBlack)},
    {Role::kClickedNames, attribute(color::kBrightWhite, color::kBlack)},
    {Role::kReviewText, attribute(color::kLightGrey, color::kBlue)},
    {Role::kReviewFigure, attribute(color::kBrightWhite, color::kBlue)},
    {Role::kReviewBlinking, attribute(color::kBrightWhite + color::kBlink, color::kBlue)},
    {Role::kReviewBox, attribute(color::kLightGrey, color::kBlue)},
    {Role::kReviewRowClear, attribute(color::kMagenta, color::kBlue)},
    {Role::kWarning, attribute(color::kBrightWhite, color::kBlue)},
    {Role::kWarningLabel, attribute(color::kBrightWhite + color::kBlink, color::kBlue)},
    {Role::kKeep, 0xFF},
}};

constexpr bool schemeInRoleOrder() {
    for (std::size_t i = 0; i < kColorScheme.size(); ++i) {
        if (static_cast<std::size_t>(kColorScheme[i].role) != i) {
            return false;
        }
    }
    return true;
}
static_assert(schemeInRoleOrder(), "every role once, in the order of the enumeration");

// The attribute byte a role is drawn with.
constexpr int attributeOf(Role role) {
    return kColorScheme[static_cast<std::size_t>(role)].attr;
}

// The roles by their short names: attr::kPanel is Role::kPanel.
namespace attr {
using enum Role;
}  // namespace attr

// A team's grid colour from its state in the model (3 selectable, 0 taken).
constexpr Role teamStateRole(int state) {
    return state == 0 ? Role::kTeamTaken : Role::kTeamSelectable;
}

// Whether an attribute argument is the keep-attribute marker (its low byte is 255).
constexpr bool isKeepAttribute(int a) {
    return (a & 0xFF) == 0xFF;
}

}  // namespace linesmith::console
