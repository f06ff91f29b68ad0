// The menu bar of the two report screens (the team schedules and the chart) on row 25: a
// default key that blinks, then Print, Continue and Quit, and the keys they share.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/menu_bar.h"
#include "console/window.h"

namespace linesmith::console {
class Console;
}

namespace linesmith::reports {

inline constexpr int kBarRow = console::place::kBarRow;

// A report's bar from its four keys: the default key first (it blinks), then Print ("P"),
// Continue ("C") and Quit (F10). Keys black on light grey, labels bright white on black;
// the colours are then those of `after`, the screen's text.
console::MenuBar reportBar(std::vector<console::MenuBarEntry> entries, console::Role after);

enum class BarAction {
    None,     // not one of the shared keys
    Quit,     // F10: the Quit key flashed
    Leave,    // Esc, or "C" with the Continue key flashed
    Printed,  // "P": the Print key flashed, the printer step ran and the page was sent
              // when it answered yes; the caller draws the bar again
};

// The keys both screens share. `printFlashTicks` is how long "P" flashes before the printer
// step; `page` gives the page to print as it is on screen. F10 inside the printer step
// also gives Quit.
BarAction sharedBarKey(console::Console& con, std::string_view key, const console::MenuBar& bar,
                       int printFlashTicks, const std::function<std::string()>& page);

}  // namespace linesmith::reports
