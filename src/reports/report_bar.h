// The menu bar of the two report screens (the team schedules and the chart) on row 25: a
// default key that blinks, then Print, Continue and Quit, and the keys they share.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace linesmith::console {
class Console;
}

namespace linesmith::reports {

inline constexpr int kBarRow = 25;

struct BarKey {
    int col = 0;
    std::string key;    // the key's text, drawn black on light grey
    std::string label;  // its meaning beside it, bright white on black
    int lastCol() const { return col + static_cast<int>(key.size()) - 1; }
};

struct ReportBar {
    BarKey first;  // the default key, blinking
    BarKey print;
    BarKey cont;
    BarKey quit;
};

// Draws the four keys; the colours are then 7 on `background`.
void drawReportBar(console::Console& con, const ReportBar& bar, int background);

// Recolours a key bright white on blue and waits the ticks (it stays so until redrawn).
void flashBarKey(console::Console& con, const BarKey& key, int ticks);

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
BarAction sharedBarKey(console::Console& con, std::string_view key, const ReportBar& bar,
                       int printFlashTicks, const std::function<std::string()>& page);

// Writes the text at (row, col) in fg on bg.
void writeAt(console::Console& con, int row, int col, std::string_view text, int fg, int bg);

}  // namespace linesmith::reports
