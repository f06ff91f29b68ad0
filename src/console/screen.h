// The 80x25 text screen: cells, cursor output and the direct cell operations.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "console/attr.h"
#include "console/backend.h"

namespace linesmith::console {

// Line styles of drawFrame; any other value draws the whole frame with that character.
namespace frame {
inline constexpr int kSingle = 1;
inline constexpr int kDouble = 2;
inline constexpr int kDoubleHorizontal = 3;
inline constexpr int kDoubleVertical = 4;
}  // namespace frame

// The shared save buffer: 300 cells in two regions.
inline constexpr int kSaveBufferCells = 300;
inline constexpr int kPopupRegion = 0;     // cells 0-155: pop-up windows
inline constexpr int kKeypadRegion = 156;  // cells 156-299: the area under the keypad
using SaveBuffer = std::array<Cell, kSaveBufferCells>;

// The screen model. Rows and columns are 1-based. Rectangles and writes that
// leave the screen are clipped: nothing outside the 25x80 cells is touched.
class Screen {
  public:
    Screen();

    const Frame& frame() const { return frame_; }
    Frame& frame() { return frame_; }

    // --- cursor output ---
    // Either coordinate may be left out (it keeps its value); visible 1 shows
    // the block cursor, 0 hides it.
    void locate(std::optional<int> row, std::optional<int> col,
                std::optional<int> visible = std::nullopt);
    void setColor(int fg, int bg);
    // The colours of a role.
    void setColor(Role role) {
        const int a = attributeOf(role);
        setColor(foregroundOf(a), backgroundOf(a));
    }
    int foreground() const { return fg_; }
    int background() const { return bg_; }
    int currentAttribute() const { return attribute(fg_, bg_); }
    // Writes at the cursor in the current colours; the cursor ends behind the
    // last character. A write past column 80 continues on the next row; past
    // the last cell of row 25 characters are dropped.
    void writeText(std::string_view text);
    // The same, then the cursor goes to column 1 of the next row (it stays on row 25).
    void writeLine(std::string_view text);
    // A number at the cursor: blank or minus, the number, a blank (" 1 ", "-3 ", " .5 ").
    void writeNumber(double value);
    void clearScreen();
    int cursorRow() const { return frame_.cursorRow; }
    int cursorColumn() const { return frame_.cursorCol; }
    bool cursorVisible() const { return frame_.cursorVisible; }
    // The character code in a cell; 0 outside the screen.
    int readChar(int row, int col) const;
    // The attribute of a cell; 0 outside the screen.
    int readAttr(int row, int col) const;

    // --- direct cell operations (the cursor never moves) ---
    void drawFrame(int row1, int col1, int row2, int col2, int style, int attr);
    void fillRect(int row1, int col1, int row2, int col2, int attr);
    void recolorRect(int row1, int col1, int row2, int col2, int attr);
    // Writes consecutive cells from the cursor, wrapping past column 80.
    void fastWrite(std::string_view text, int attr);
    // The same in a role's colours.
    void drawFrame(int row1, int col1, int row2, int col2, int style, Role role) {
        drawFrame(row1, col1, row2, col2, style, attributeOf(role));
    }
    void fillRect(int row1, int col1, int row2, int col2, Role role) {
        fillRect(row1, col1, row2, col2, attributeOf(role));
    }
    void recolorRect(int row1, int col1, int row2, int col2, Role role) {
        recolorRect(row1, col1, row2, col2, attributeOf(role));
    }
    void fastWrite(std::string_view text, Role role) { fastWrite(text, attributeOf(role)); }
    // Copies the rectangle's cells row by row into the shared save buffer from
    // cell `offset` on (kPopupRegion or kKeypadRegion), and back. Cells beyond
    // the buffer's end are neither saved nor restored.
    void saveRect(int row1, int col1, int row2, int col2, int offset = kPopupRegion);
    void restoreRect(int row1, int col1, int row2, int col2, int offset = kPopupRegion);
    const SaveBuffer& saveBuffer() const { return save_; }

    // One cell written directly with an attribute (or the keep marker); outside the screen nothing.
    void putCell(int row, int col, int ch, int attr);
    void putCell(int row, int col, int ch, Role role) { putCell(row, col, ch, attributeOf(role)); }

  private:
    static bool onScreen(int row, int col) {
        return row >= 1 && row <= kRows && col >= 1 && col <= kCols;
    }
    void putAtCursor(unsigned char ch);

    Frame frame_;
    int fg_ = color::kLightGrey;
    int bg_ = color::kBlack;
    SaveBuffer save_{};
};

}  // namespace linesmith::console
