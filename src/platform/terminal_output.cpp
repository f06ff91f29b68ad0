#include "platform/terminal_output.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "console/attr.h"
#include "platform/cp437.h"

namespace linesmith::platform {
namespace {

using console::Cell;
using console::kCols;
using console::kRows;

// Unchanged cells between two changed ones in a row are rewritten rather than
// jumped over when that is no longer than the motion; past this many, never.
constexpr int kMaxRewrite = 6;

// The cells of a frame as they are to be shown: with the mouse's text pointer on its cell.
class ShownCells {
  public:
    explicit ShownCells(const console::Frame& frame) : frame_(frame) {
        if (frame.pointerVisible && frame.pointerRow >= 1 && frame.pointerRow <= kRows &&
            frame.pointerCol >= 1 && frame.pointerCol <= kCols) {
            pointer_ = (frame.pointerRow - 1) * kCols + frame.pointerCol - 1;
        }
    }
    Cell operator[](int index) const {
        Cell cell = frame_.cells[static_cast<std::size_t>(index)];
        if (index == pointer_) {
            cell.attr = pointerAttribute(cell.attr, frame_.pointerFg, frame_.pointerBg);
        }
        return cell;
    }

  private:
    const console::Frame& frame_;
    int pointer_ = -1;
};

}  // namespace

ScreenWriter::ScreenWriter(TerminalStrings strings, ColorDepth depth, bool normalIsBlock)
    : s_(std::move(strings)), depth_(depth), normalIsBlock_(normalIsBlock) {}

const ScreenWriter::Style& ScreenWriter::styleOf(std::uint8_t attr) const {
    // Worked out at first use: a screen uses a few of the 256.
    if (!styleWorkedOut_[attr]) {
        const CellLook look = lookOf(depth_, attr);
        Style& style = styles_[attr];
        if (depth_ != ColorDepth::None) {
            const PairColors pc = pairColors(depth_, look.pair);
            style.fg = terminalColor(depth_, pc.foreground);
            style.bg = terminalColor(depth_, pc.background);
        }
        style.bold = look.bold;
        style.blink = look.blink;
        style.reverse = look.reverse;
        styleWorkedOut_[attr] = true;
    }
    return styles_[attr];
}

const std::string& ScreenWriter::glyphText(std::uint8_t ch) const {
    std::string& glyph = glyphs_[ch];
    if (glyph.empty()) {
        glyph = utf8Encode(cp437ToUnicode(ch));
    }
    return glyph;
}

void ScreenWriter::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    top_ = std::max(0, (rows_ - kRows) / 2);
    left_ = std::max(0, (cols_ - kCols) / 2);
    needFull_ = true;
    posKnown_ = false;  // the terminal may have moved or rewrapped the cursor
}

void ScreenWriter::forget() {
    needFull_ = true;
    posKnown_ = false;
    styleKnown_ = false;
    shownShape_ = -1;
}

const std::string& ScreenWriter::glyphOf(Cell cell) const {
    // Without colours, text in its own background colour would show: it is hidden.
    const console::AttributeParts parts = console::decodeAttribute(cell.attr);
    if (depth_ == ColorDepth::None && (parts.fg & 7) == parts.bg) {
        return glyphText(' ');
    }
    return glyphText(cell.ch);
}

void ScreenWriter::moveTo(std::string& out, int row, int col) {
    if (posKnown_ && row == row_ && col == col_) {
        return;
    }
    std::string best = s_.cursorAddress(row, col);
    if (posKnown_ && row == row_) {
        auto consider = [&best](std::string candidate) {
            if (!candidate.empty() && candidate.size() < best.size()) {
                best = std::move(candidate);
            }
        };
        if (s_.columnAddress) {
            consider(s_.columnAddress(col));
        }
        if (col > col_ && s_.cursorRight) {
            consider(s_.cursorRight(col - col_));
        }
        const auto back = static_cast<std::size_t>(col_ - col);
        if (col < col_ && !s_.cursorLeft.empty() && back * s_.cursorLeft.size() < best.size()) {
            std::string steps;
            for (std::size_t i = 0; i < back; ++i) {
                steps += s_.cursorLeft;
            }
            consider(std::move(steps));
        }
    }
    out += best;
    posKnown_ = true;
    row_ = row;
    col_ = col;
}

void ScreenWriter::setStyle(std::string& out, const Style& style) {
    if (styleKnown_ && style == style_) {
        return;
    }
    // A mode is switched off only by the reset, which takes the colours with it.
    if (!styleKnown_ || (style_.bold && !style.bold) || (style_.blink && !style.blink) ||
        (style_.reverse && !style.reverse)) {
        out += s_.reset;
        style_ = Style{};
        styleKnown_ = true;
    }
    if (style.bold && !style_.bold) {
        out += s_.bold;
    }
    if (style.blink && !style_.blink) {
        out += s_.blink;
    }
    if (style.reverse && !style_.reverse) {
        out += s_.reverse;
    }
    if (style.fg != style_.fg && style.fg >= 0 && s_.foreground) {
        out += s_.foreground(style.fg);
    }
    if (style.bg != style_.bg && style.bg >= 0 && s_.background) {
        out += s_.background(style.bg);
    }
    style_ = style;
}

void ScreenWriter::put(std::string& out, int row, int col, const std::string& glyph,
                       const Style& style) {
    const bool lastCell = row == rows_ - 1 && col == cols_ - 1;
    if (lastCell && s_.autoMargins && !s_.newlineGlitch && s_.autoMarginsOff.empty()) {
        return;  // the terminal would scroll: that cell stays as it is
    }
    moveTo(out, row, col);
    setStyle(out, style);
    if (lastCell && s_.autoMargins && !s_.newlineGlitch) {
        out += s_.autoMarginsOff;
        out += glyph;
        out += s_.autoMarginsOn;
    } else {
        out += glyph;
    }
    col_ += 1;
    if (col_ >= cols_) {
        posKnown_ = false;  // at the margin, where terminals differ
    }
}

bool ScreenWriter::looksCleared(const std::string& glyph, const Style& style) const {
    return s_.backColorErase && glyph == " " && !style.reverse && style.bg == styleOf(0).bg;
}

int ScreenWriter::putRun(std::string& out, int row, int col, int count, int alike,
                         const std::string& glyph, const Style& style) {
    const std::size_t written = glyph.size() * static_cast<std::size_t>(count);
    // Erasing paints the background alone: blanks to the end of the terminal's row, or
    // of the screen's when the margin beside it is black too.
    if (col - left_ + alike == kCols && s_.backColorErase && !s_.clearToEndOfLine.empty() &&
        glyph == " " && !style.reverse && (left_ + kCols == cols_ || style.bg == styleOf(0).bg) &&
        s_.clearToEndOfLine.size() < written) {
        moveTo(out, row, col);
        setStyle(out, style);
        out += s_.clearToEndOfLine;
        return alike;  // the cursor stays where it is
    }
    // The terminal's last cell is left to put, which knows how not to scroll.
    if (row == rows_ - 1 && col + count >= cols_) {
        count = cols_ - 1 - col;
    }
    // Terminals differ on repeating a character of several bytes: only one of one is.
    if (!s_.repeatLast || count < 2 || glyph.size() != 1) {
        return 0;
    }
    const std::string repeat = s_.repeatLast(count - 1);
    if (repeat.empty() || glyph.size() + repeat.size() >= written) {
        return 0;
    }
    moveTo(out, row, col);
    setStyle(out, style);
    out += glyph;
    out += repeat;
    col_ += count;
    if (col_ >= cols_) {
        posKnown_ = false;  // at the margin, where terminals differ
    }
    return count;
}

void ScreenWriter::setShape(std::string& out, int shape) {
    if (shape == shownShape_) {
        return;
    }
    if (shape == 0) {
        out += s_.hideCursor;
    } else if (shape == 2 && !s_.veryVisibleCursor.empty()) {
        out += s_.veryVisibleCursor;
    } else {
        out += s_.normalCursor;
    }
    shownShape_ = shape;
}

void ScreenWriter::paintOutside(std::string& out) {
    // Clearing painted the terminal's own background: the margins are black too.
    if (s_.backColorErase || (rows_ == kRows && cols_ == kCols)) {
        return;
    }
    const Style& black = styleOf(0);
    for (int row = 0; row < rows_; ++row) {
        const bool inside = row >= top_ && row < top_ + kRows;
        for (int col = 0; col < cols_; ++col) {
            if (inside && col == left_) {
                col += kCols - 1;
                continue;
            }
            put(out, row, col, glyphText(' '), black);
        }
    }
}

std::string ScreenWriter::tooSmall() {
    std::string out;
    setShape(out, 0);
    setStyle(out, styleOf(0));
    out += s_.clear;
    posKnown_ = true;
    row_ = 0;
    col_ = 0;
    const std::string lines[] = {
        "Linesmith needs a terminal of 80 columns and 25 rows.",
        "This one has " + std::to_string(cols_) + " columns and " + std::to_string(rows_) +
            " rows.",
        "Please make it larger.",
    };
    for (int i = 0; i < 3 && i < rows_; ++i) {
        const std::string& line = lines[i];
        for (int col = 0; col < cols_ && col < static_cast<int>(line.size()); ++col) {
            put(out, i, col, std::string(1, line[static_cast<std::size_t>(col)]), styleOf(7));
        }
    }
    return out;
}

std::string ScreenWriter::present(const console::Frame& frame) {
    if (!fits()) {
        std::string out;
        if (needFull_) {
            out = tooSmall();
            needFull_ = false;
            tooSmallShown_ = true;
        }
        return out;
    }
    const ShownCells wanted(frame);
    const bool full = needFull_ || tooSmallShown_;
    needFull_ = false;
    tooSmallShown_ = false;

    const int shape = frame.cursorVisible ? (normalIsBlock_ ? 1 : 2) : 0;
    const int cursorRow = top_ + std::clamp(frame.cursorRow, 1, kRows) - 1;
    const int cursorCol = left_ + std::clamp(frame.cursorCol, 1, kCols) - 1;
    // A cursor that stays where it is shown is saved and restored around the cells
    // (four bytes) rather than addressed again.
    const bool keepCursor = !full && shape != 0 && shownShape_ == shape && posKnown_ &&
                            row_ == cursorRow_ && col_ == cursorCol_ && cursorRow == cursorRow_ &&
                            cursorCol == cursorCol_ && !s_.saveCursor.empty() &&
                            !s_.restoreCursor.empty();
    std::string out;
    if (shape == 0) {
        setShape(out, 0);  // hidden before the cells change under it
    }
    if (keepCursor) {
        // ESC 8 brings back the rendition of ESC 7: saving it in the colours of the
        // first changed cell spares setting them again there every time (a clock's).
        for (int i = 0; i < kRows * kCols; ++i) {
            if (!(wanted[i] == shown_[static_cast<std::size_t>(i)])) {
                setStyle(out, styleOf(wanted[i].attr));
                break;
            }
        }
    }
    const bool savedStyleKnown = styleKnown_;
    const Style savedStyle = style_;
    std::string cells;
    if (full) {
        setStyle(cells, styleOf(0));
        cells += s_.clear;
        posKnown_ = true;
        row_ = 0;
        col_ = 0;
        paintOutside(cells);
    }
    std::optional<Cell> cleared;  // a cell that the clear shows as it is
    for (int r = 0; r < kRows; ++r) {
        int declinedUntil = 0;
        for (int c = 0; c < kCols; ++c) {
            const Cell cell = wanted[r * kCols + c];
            Cell& shown = shown_[static_cast<std::size_t>(r * kCols + c)];
            if (!full && cell == shown) {
                continue;
            }
            shown = cell;
            if (full && cleared && cell == *cleared) {
                continue;  // as the last cell the clear showed
            }
            const int row = top_ + r;
            const int col = left_ + c;
            const Style& style = styleOf(cell.attr);
            const std::string& glyph = glyphOf(cell);
            if (full && looksCleared(glyph, style)) {
                cleared = cell;
                continue;  // the clear showed it
            }
            const int gap = col - col_;
            if (posKnown_ && styleKnown_ && style == style_ && row == row_ && gap > 0 &&
                gap <= kMaxRewrite && col_ >= left_) {
                // The unchanged cells up to this one, when they are in this style too
                // and cost no more than the motion.
                std::string rewrite;
                bool same = true;
                for (int g = col_ - left_; g < c && same; ++g) {
                    const Cell between = shown_[static_cast<std::size_t>(r * kCols + g)];
                    same = styleOf(between.attr) == style;
                    rewrite += glyphOf(between);
                }
                std::string motion;
                moveTo(motion, row, col);
                if (same && rewrite.size() <= motion.size()) {
                    cells += rewrite;
                } else {
                    cells += motion;
                }
            }
            // The cells alike from here on; of an update, up to the last one that changed.
            // What did not pay for a run does not for the rest of it either.
            if (c >= declinedUntil) {
                int run = 1;
                int changedRun = 1;
                while (c + run < kCols && wanted[r * kCols + c + run] == cell) {
                    ++run;
                    if (full ||
                        !(shown_[static_cast<std::size_t>(r * kCols + c + run - 1)] == cell)) {
                        changedRun = run;
                    }
                }
                if (const int done =
                        run >= 2 ? putRun(cells, row, col, changedRun, run, glyph, style) : 0;
                    done > 0) {
                    for (int i = 1; i < done; ++i) {
                        shown_[static_cast<std::size_t>(r * kCols + c + i)] = cell;
                    }
                    c += done - 1;
                    continue;
                }
                declinedUntil = c + run;
            }
            put(cells, row, col, glyph, style);
        }
    }

    if (keepCursor && !cells.empty()) {
        out += s_.saveCursor;
        out += cells;
        out += s_.restoreCursor;
        // ESC 8 puts back the position and the rendition of ESC 7.
        posKnown_ = true;
        row_ = cursorRow;
        col_ = cursorCol;
        styleKnown_ = savedStyleKnown;
        style_ = savedStyle;
    } else {
        out += cells;
        if (shape != 0) {
            moveTo(out, cursorRow, cursorCol);
        }
    }
    if (shape != 0) {
        setShape(out, shape);
        cursorRow_ = cursorRow;
        cursorCol_ = cursorCol;
    }
    return out;
}

}  // namespace linesmith::platform
