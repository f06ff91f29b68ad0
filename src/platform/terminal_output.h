#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "console/backend.h"
#include "platform/terminal_palette.h"

namespace linesmith::platform {

// The control strings of one terminal that the screen writer uses, taken from its
// terminfo entry. An empty string or function is one the terminal does not have.
// Rows and columns are 0-based terminal positions.
struct TerminalStrings {
    std::function<std::string(int row, int col)> cursorAddress;  // cup (required)
    std::function<std::string(int col)> columnAddress;           // hpa
    std::function<std::string(int count)> cursorRight;           // cuf
    std::string cursorLeft;                                      // cub1
    // DEC save and restore cursor (ESC 7 / ESC 8), which keep the rendition too.
    std::string saveCursor;
    std::string restoreCursor;
    std::function<std::string(int color)> foreground;  // setaf
    std::function<std::string(int color)> background;  // setab
    std::string reset;                                 // sgr0
    std::string bold;
    std::string blink;
    std::string reverse;
    std::string clear;             // clears the screen and homes the cursor
    std::string clearToEndOfLine;  // el
    // rep without its character: repeats the one just written `count` more times.
    std::function<std::string(int count)> repeatLast;
    std::string hideCursor;
    std::string normalCursor;
    std::string veryVisibleCursor;
    std::string autoMarginsOff;   // rmam
    std::string autoMarginsOn;    // smam
    bool autoMargins = false;     // am: writing the last column wraps
    bool newlineGlitch = false;   // xenl: ...only when the next character comes
    bool backColorErase = false;  // bce: clearing paints the current background
};

// Turns frames into the fewest bytes that bring the terminal up to date.
//
// It keeps what the terminal shows (cells, cursor, rendition and position) and
// sends only the cells that changed, each run reached by the shortest motion (or
// by rewriting a few unchanged cells in the same colours), colours changed only
// where they differ, and no reset at the end of a frame. A frame that changes
// cells away from a shown cursor saves the cursor and restores it afterwards, so
// a clock second costs its changed digits, one cursor address and four bytes.
// Where clearing paints the background colour, a whole screen is cleared in black and
// only what is not black blanks is written, a run of blanks to the end of a row is
// erased, and where the terminal repeats characters, a run of one cell (of a one-byte
// character) is written once and repeated.
class ScreenWriter {
  public:
    // `normalIsBlock`: the terminal's normal cursor was made a block, so a shown
    // cursor uses it rather than the "very visible" one.
    ScreenWriter(TerminalStrings strings, ColorDepth depth, bool normalIsBlock);

    // The terminal's size; the next frame is drawn whole, centred when larger than
    // the screen, or replaced by a request to enlarge it when smaller.
    void resize(int rows, int cols);
    // Something else wrote to the terminal: nothing of what it shows is known.
    void forget();
    // The cursor was hidden by the caller (at start-up).
    void cursorHidden() { shownShape_ = 0; }

    // The bytes that show the frame.
    std::string present(const console::Frame& frame);

    bool fits() const { return rows_ >= console::kRows && cols_ >= console::kCols; }
    int top() const { return top_; }
    int left() const { return left_; }

  private:
    // A rendition: terminal colour numbers (-1: the terminal's default) and modes.
    struct Style {
        int fg = -1;
        int bg = -1;
        bool bold = false;
        bool blink = false;
        bool reverse = false;
        friend bool operator==(const Style&, const Style&) = default;
    };

    std::string tooSmall();
    void paintOutside(std::string& out);
    void moveTo(std::string& out, int row, int col);
    void setStyle(std::string& out, const Style& style);
    void put(std::string& out, int row, int col, const std::string& glyph, const Style& style);
    // Writes `count` cells alike from (row, col) on by a repeat, or by an erase when the
    // `alike` cells from there reach the end of the screen's row, where that is shorter.
    // Returns the cells it wrote (0: none, nothing sent).
    int putRun(std::string& out, int row, int col, int count, int alike, const std::string& glyph,
               const Style& style);
    // A cell that a clear in black shows as it is.
    bool looksCleared(const std::string& glyph, const Style& style) const;
    void setShape(std::string& out, int shape);
    const std::string& glyphOf(console::Cell cell) const;

    TerminalStrings s_;
    ColorDepth depth_;
    bool normalIsBlock_;
    const Style& styleOf(std::uint8_t attr) const;
    const std::string& glyphText(std::uint8_t ch) const;  // UTF-8
    mutable std::array<Style, 256> styles_{};             // by attribute byte, once known
    mutable std::array<bool, 256> styleWorkedOut_{};
    mutable std::array<std::string, 256> glyphs_{};  // by CP437 code, once known
    std::array<console::Cell, console::kRows * console::kCols> shown_{};
    int rows_ = 0;
    int cols_ = 0;
    int top_ = 0;  // where row 1, column 1 is on the terminal
    int left_ = 0;
    bool needFull_ = true;
    bool tooSmallShown_ = false;

    // The terminal's state as far as it is known.
    bool posKnown_ = false;
    int row_ = 0;
    int col_ = 0;
    bool styleKnown_ = false;
    Style style_;
    int shownShape_ = -1;  // 0 hidden, 1 normal, 2 very visible; -1 unknown
    int cursorRow_ = -1;   // where the shown cursor was put (terminal position)
    int cursorCol_ = -1;
};

}  // namespace linesmith::platform
