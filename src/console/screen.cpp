/*
 * Keeps the 25x80 cells and the cursor in frame_ and changes them along two paths. Cursor output
 * goes through putAtCursor, which uses the current colours and moves the cursor; the direct
 * operations take their own attribute and leave the cursor where it is. Saving and restoring share
 * one cell walk, so both count buffer slots alike.
 */
#include "console/screen.h"

#include <algorithm>

#include "console/number_format.h"

namespace linesmith::console {
namespace {

struct FrameChars {
    unsigned char horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

FrameChars frameChars(int style) {
    switch (style) {
        case frame::kSingle:
            return {196, 179, 218, 191, 192, 217};
        case frame::kDouble:
            return {205, 186, 201, 187, 200, 188};
        case frame::kDoubleHorizontal:
            return {205, 179, 213, 184, 212, 190};
        case frame::kDoubleVertical:
            return {196, 186, 214, 183, 211, 189};
        default: {
            // Only the low byte of such a style counts, and codes 1-4 cannot serve as a frame
            // character since they select line styles.
            const auto c = static_cast<unsigned char>(style & 0xFF);
            return {c, c, c, c, c, c};
        }
    }
}

}  // namespace

Screen::Screen() {
    // fg_ and bg_ already have their defaults here, so the first blanks get light grey on black.
    clearScreen();
}

void Screen::locate(std::optional<int> row, std::optional<int> col, std::optional<int> visible) {
    if (row) {
        frame_.cursorRow = std::clamp(*row, 1, kRows);
    }
    if (col) {
        frame_.cursorCol = std::clamp(*col, 1, kCols);
    }
    if (visible) {
        frame_.cursorVisible = *visible != 0;
    }
}

void Screen::setColor(int fg, int bg) {
    fg_ = fg;
    bg_ = bg;
}

void Screen::putAtCursor(unsigned char ch) {
    // Column 81 means the row is full; the wrap waits until another character comes. Text that
    // ends exactly in column 80 leaves the cursor on its own row, and writeLine then moves down
    // one row, not two.
    if (frame_.cursorCol > kCols) {
        if (frame_.cursorRow >= kRows) {
            return;  // past the last cell of the screen
        }
        ++frame_.cursorRow;
        frame_.cursorCol = 1;
    }
    Cell& cell = frame_.at(frame_.cursorRow, frame_.cursorCol);
    cell.ch = ch;
    cell.attr = static_cast<std::uint8_t>(currentAttribute());
    ++frame_.cursorCol;
}

void Screen::writeText(std::string_view text) {
    for (char c : text) {
        putAtCursor(static_cast<unsigned char>(c));
    }
}

void Screen::writeLine(std::string_view text) {
    writeText(text);
    if (frame_.cursorRow < kRows) {
        ++frame_.cursorRow;
    }
    frame_.cursorCol = 1;
}

void Screen::writeNumber(double value) {
    writeText(screenNumber(value));
}

void Screen::clearScreen() {
    // Blanks take the current colours, so a caller sets those before clearing.
    const Cell blank{32, static_cast<std::uint8_t>(currentAttribute())};
    frame_.cells.fill(blank);
    frame_.cursorRow = 1;
    frame_.cursorCol = 1;
}

int Screen::readChar(int row, int col) const {
    return onScreen(row, col) ? frame_.at(row, col).ch : 0;
}

int Screen::readAttr(int row, int col) const {
    return onScreen(row, col) ? frame_.at(row, col).attr : 0;
}

void Screen::putCell(int row, int col, int ch, int attr) {
    if (!onScreen(row, col)) {
        return;
    }
    Cell& cell = frame_.at(row, col);
    cell.ch = static_cast<std::uint8_t>(ch);
    // With the keep marker only the character changes and the cell's old colours stay.
    if (!isKeepAttribute(attr)) {
        cell.attr = static_cast<std::uint8_t>(attr);
    }
}

// putCell clips each cell, so a frame partly off the screen loses just the parts outside. The
// inside is left as it was.
void Screen::drawFrame(int row1, int col1, int row2, int col2, int style, int attr) {
    const FrameChars f = frameChars(style);
    putCell(row1, col1, f.topLeft, attr);
    for (int c = col1 + 1; c <= col2 - 1; ++c) {
        putCell(row1, c, f.horizontal, attr);
    }
    putCell(row1, col2, f.topRight, attr);
    for (int r = row1 + 1; r <= row2 - 1; ++r) {
        putCell(r, col1, f.vertical, attr);
        putCell(r, col2, f.vertical, attr);
    }
    putCell(row2, col1, f.bottomLeft, attr);
    for (int c = col1 + 1; c <= col2 - 1; ++c) {
        putCell(row2, c, f.horizontal, attr);
    }
    putCell(row2, col2, f.bottomRight, attr);
}

void Screen::fillRect(int row1, int col1, int row2, int col2, int attr) {
    for (int r = std::max(row1, 1); r <= std::min(row2, kRows); ++r) {
        for (int c = std::max(col1, 1); c <= std::min(col2, kCols); ++c) {
            putCell(r, c, 32, attr);
        }
    }
}

void Screen::recolorRect(int row1, int col1, int row2, int col2, int attr) {
    for (int r = std::max(row1, 1); r <= std::min(row2, kRows); ++r) {
        for (int c = std::max(col1, 1); c <= std::min(col2, kCols); ++c) {
            // No keep-marker test here, unlike putCell: attr is stored as it is and has to be a
            // real attribute.
            frame_.at(r, c).attr = static_cast<std::uint8_t>(attr);
        }
    }
}

void Screen::fastWrite(std::string_view text, int attr) {
    // Copies of the cursor are advanced, so the cursor itself stays; a start in column 81 moves to
    // the next row first.
    int row = frame_.cursorRow;
    int col = frame_.cursorCol;
    for (char c : text) {
        if (col > kCols) {
            ++row;
            col = 1;
        }
        if (row > kRows) {
            return;
        }
        putCell(row, col, static_cast<unsigned char>(c), attr);
        ++col;
    }
}

// Cells outside the screen are skipped but keep their place in the buffer,
// so a save and a restore of the same rectangle always line up; cells past
// the buffer's end are not kept.
namespace {

template <typename CopyCell>
void forEachSaved(int row1, int col1, int row2, int col2, int offset, CopyCell copy) {
    if (offset < 0) {
        return;
    }
    int i = offset;
    // i advances for cells off the screen too. For rows 1-2, columns 79-82 at offset 0, slots 0
    // and 1 are copied while 2 and 3 keep their old content, and row 2 starts at slot 4.
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c, ++i) {
            if (i >= kSaveBufferCells) {
                return;
            }
            if (r >= 1 && r <= kRows && c >= 1 && c <= kCols) {
                copy(r, c, static_cast<std::size_t>(i));
            }
        }
    }
}

}  // namespace

void Screen::saveRect(int row1, int col1, int row2, int col2, int offset) {
    forEachSaved(row1, col1, row2, col2, offset,
                 [this](int r, int c, std::size_t i) { save_[i] = frame_.at(r, c); });
}

// Needs the rectangle and offset of the matching saveRect, with no other save over the same slots
// in between.
void Screen::restoreRect(int row1, int col1, int row2, int col2, int offset) {
    forEachSaved(row1, col1, row2, col2, offset,
                 [this](int r, int c, std::size_t i) { frame_.at(r, c) = save_[i]; });
}

}  // namespace linesmith::console
