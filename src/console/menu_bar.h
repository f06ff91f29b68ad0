// A menu bar: the row of keys at the foot of a screen, each key label in black on a light
// background with its meaning beside it, and the "Please enter your choice" line above it
// whose default key blinks. The bar that draws the keys is also the one that makes their
// clickable areas, so a click on a key label is read as the key it shows
// (menuBarKeyForCode: code 11 is F10).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/attr.h"
#include "console/input.h"

namespace linesmith::console {

class Console;

// One key of a bar: its label drawn from `column`, its meaning right after it, and the
// code a click on the label gives. A key that is not drawn keeps its clickable area in
// the table (some screens load a bar's full table but draw only a part of it).
struct MenuBarEntry {
    int column = 0;
    std::string key;
    std::string label;
    int code = 0;
    bool drawn = true;
    bool blinking = false;  // the default key, on a bar that has no prompt line
    int lastColumn() const { return column + static_cast<int>(key.size()) - 1; }
};

// The roles of a bar's cells.
struct MenuBarColors {
    Role key = attr::kNameStrip;
    Role blinkingKey = attr::kBlinkingKey;  // the default key, where it blinks
    Role label = attr::kNormal;
    Role after = attr::kNormal;  // the colours left in force once the bar is drawn
};

// The prompt line: `text` at (row, column) in its role, the default key blinking right
// after it, and the cursor left on the middle of that key in the `after` colours.
struct MenuPrompt {
    int row = 0;
    int column = 0;
    std::string text;
    Role textRole = attr::kNormal;
    Role after = attr::kNormal;
};

// The bars' colours, by the screens that draw them.
namespace bar_colors {
// The handicapping screens: keys black on light grey, their meanings cyan on black; the
// prompt cyan on black, the cursor then light grey on black.
inline constexpr MenuBarColors kHandicap{attr::kNameStrip, attr::kBlinkingKey, attr::kKeyMeaning,
                                         attr::kKeyMeaning};
inline MenuPrompt handicapPrompt(int row, int column, std::string text) {
    return {row, column, std::move(text), attr::kKeyMeaning, attr::kNormal};
}
// The week in review: keys black on light grey, their meanings light grey on blue; the
// prompt bright white on blue, the cursor then light grey on blue.
inline constexpr MenuBarColors kReview{attr::kNameStrip, attr::kBlinkingKey, attr::kReviewText,
                                       attr::kReviewText};
inline MenuPrompt reviewPrompt(int row, int column, std::string text) {
    return {row, column, std::move(text), attr::kReviewFigure, attr::kReviewText};
}
// The reports: keys black on light grey, their meanings bright white on black, then the
// screen's own text colours (`after`).
constexpr MenuBarColors report(Role after) {
    return {attr::kNameStrip, attr::kBlinkingKey, attr::kBrightText, after};
}
}  // namespace bar_colors

class MenuBar {
  public:
    MenuBar(int row, MenuBarColors colors, std::vector<MenuBarEntry> entries,
            std::optional<MenuPrompt> prompt = std::nullopt);

    // Draws the keys that are drawn, in the order of the entries.
    void draw(Console& con) const;
    // The prompt line with `defaultKey` (" N ", " P ", ...) blinking; nothing without one.
    void drawPrompt(Console& con, std::string_view defaultKey) const;
    // One record per entry, in the order of the entries: the key label's cells and its code.
    std::vector<Hotspot> hotspots() const;
    // The key with this code shown as taken: recoloured bright white on blue for `ticks`
    // ticks, then `then` when given (otherwise it stays so until the bar is drawn again).
    void flash(Console& con, int code, int ticks, std::optional<Role> then = std::nullopt) const;

    int row() const { return row_; }
    const std::vector<MenuBarEntry>& entries() const { return entries_; }

  private:
    int row_;
    MenuBarColors colors_;
    std::vector<MenuBarEntry> entries_;
    std::optional<MenuPrompt> prompt_;
};

}  // namespace linesmith::console
