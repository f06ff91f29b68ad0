// Printing what a screen shows as plain text: the rows of a rectangle read back from the
// screen, sent after the printer step as one page ending in a form feed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/printer_prompt.h"

namespace linesmith::console {
class Console;
class Screen;
}  // namespace linesmith::console

namespace linesmith::reports {

// The rows row1..row2, columns col1..col2 as text: printable ASCII as it is, every other
// character code (line drawing, glyphs, NUL) as a blank, trailing blanks removed.
std::vector<std::string> screenLines(const console::Screen& screen, int row1, int col1, int row2,
                                     int col2);

// The lines, each ending in "\n", then a form feed and a line end.
std::string plainPage(const std::vector<std::string>& lines);

// A rectangle of the screen given by its first and last row and column.
struct ScreenArea {
    int row1;
    int col1;
    int row2;
    int col2;
};

// A page of what the screen shows: the title's text without its leading blanks, an empty
// line, then the lines of the body.
std::string titledScreenPage(const console::Screen& screen, ScreenArea title, ScreenArea body);

inline constexpr std::string_view kPrintFailedText = "   Print Failed...      ";

// Shows kPrintFailedText at (row, col) in blinking bright white on black with the
// error sound for a second, then puts back what was there.
void reportPrintFailure(console::Console& con, int row, int col);

// The printer step with the base given (0, or 1 over a blue screen), then the page. A job
// the printer refuses is reported at row 24, column 47. Returns the printer step's answer
// (nothing after F10).
std::optional<PrintAnswer> printPage(console::Console& con, std::string_view page, int base = 0);

}  // namespace linesmith::reports
