// The screen writer checked through a small terminal model: whatever it sends,
// the modelled terminal must show every frame exactly, and a clock second must
// cost no more than its digits, one address and the cursor's save and restore.
#include "platform/terminal_output.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"

namespace linesmith::platform {
namespace {

using console::Cell;
using console::Frame;
using console::kCols;
using console::kRows;

// The body carries its own final letter, so "K" gives a complete three-byte sequence.
std::string csi(const std::string& body) {
    return "\x1b[" + body;
}

// xterm's strings, and a terminal that wraps late (am, xenl) as xterm and tmux do; with
// `repeat`, the repeat of the last character (rep) too.
TerminalStrings xtermStrings(bool withSaveRestore = true, bool repeat = false) {
    TerminalStrings s;
    // The writer counts rows and columns from zero and the terminal from one, so row 22, column 74
    // becomes "23;75H".
    s.cursorAddress = [](int r, int c) {
        return csi(std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H");
    };
    s.columnAddress = [](int c) { return csi(std::to_string(c + 1) + "G"); };
    s.cursorRight = [](int n) { return csi(std::to_string(n) + "C"); };
    s.cursorLeft = "\b";
    if (withSaveRestore) {
        // The literal is split because a hex escape takes in every hex digit after it; joined, the
        // 7 would become part of the escape.
        s.saveCursor =
            "\x1b"
            "7";
        s.restoreCursor =
            "\x1b"
            "8";
    }
    s.foreground = [](int c) { return csi("38;5;" + std::to_string(c) + "m"); };
    s.background = [](int c) { return csi("48;5;" + std::to_string(c) + "m"); };
    s.reset = csi("m");
    s.bold = csi("1m");
    s.blink = csi("5m");
    s.reverse = csi("7m");
    s.clear = csi("H") + csi("2J");
    s.clearToEndOfLine = csi("K");
    if (repeat) {
        s.repeatLast = [](int n) { return csi(std::to_string(n) + "b"); };
    }
    s.hideCursor = csi("?25l");
    s.normalCursor = csi("?25h");
    s.autoMargins = true;
    s.newlineGlitch = true;
    return s;
}

// The pen of the terminal, or the colours and modes one cell was written in. Colours are palette
// indexes, and -1 stands for the terminal's default, which is what a reset brings back.
struct Look {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    friend bool operator==(const Look&, const Look&) = default;
};

// Just enough of a terminal to follow what the writer sends.
class TerminalModel {
  public:
    TerminalModel(int rows, int cols)
        : rows_(rows), cols_(cols), glyphs_(rows * cols, " "), looks_(rows * cols) {}

    // Consumes one batch of writer output, with cursor, pen and cells carried over from the
    // batches before. A sequence may not be split between two calls. A failed assertion returns at
    // once and leaves the rest of the batch unread, so callers have to look for a fatal failure.
    void feed(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            const unsigned char c = static_cast<unsigned char>(bytes[i]);
            if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '7') {
                // Position and pen are saved together, so a restore brings back the colours that
                // were set at the time of the save as well as the place.
                saved_ = {row_, col_, look_};
                i += 2;
            } else if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '8') {
                row_ = saved_.row;
                col_ = saved_.col;
                look_ = saved_.look;
                pendingWrap_ = false;
                i += 2;
            } else if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                std::size_t end = i + 2;
                // Parameter bytes such as digits, semicolons and the question mark all sort below
                // '@', so the first byte from '@' to '~' is the final one that names the function.
                while (end < bytes.size() && !(bytes[end] >= '@' && bytes[end] <= '~')) {
                    ++end;
                }
                ASSERT_LT(end, bytes.size()) << "an unfinished sequence";
                control(bytes.substr(i + 2, end - i - 2), bytes[end]);
                i = end + 1;
            } else if (c == '\b') {
                col_ = std::max(0, col_ - 1);
                pendingWrap_ = false;
                ++i;
            } else {
                ASSERT_GE(c, 0x20) << "a control character " << int(c);
                // The lead byte gives the length of the UTF-8 character. The double line starts
                // with 0xE2, which is below 0xF0, so three bytes are taken as one glyph.
                const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                print(bytes.substr(i, length));
                i += length;
            }
        }
    }

    const std::string& glyph(int row, int col) const { return glyphs_[row * cols_ + col]; }
    const Look& look(int row, int col) const { return looks_[row * cols_ + col]; }
    int row() const { return row_; }
    int col() const { return col_; }
    bool cursorVisible() const { return cursorVisible_; }
    bool scrolled() const { return scrolled_; }

  private:
    // Writes one glyph at the cursor in the current pen. A write in the last column leaves the
    // cursor there, and only the next glyph moves to the following row. The bottom right corner
    // can therefore be filled without scrolling, while one glyph more sets scrolled_. The cells
    // are not moved in that case, because any scroll already fails the check.
    void print(const std::string& glyph) {
        if (pendingWrap_) {
            pendingWrap_ = false;
            col_ = 0;
            if (++row_ >= rows_) {
                row_ = rows_ - 1;
                scrolled_ = true;
            }
        }
        glyphs_[row_ * cols_ + col_] = glyph;
        looks_[row_ * cols_ + col_] = look_;
        last_ = glyph;
        if (col_ == cols_ - 1) {
            pendingWrap_ = true;
        } else {
            ++col_;
        }
    }

    // Carries out one sequence, given its parameters and final letter. "23;75" is read as 23 and
    // 75, "?25" as 25, and an empty string as no numbers at all, which the cases below tell apart
    // from an explicit value.
    void control(const std::string& params, char final) {
        std::vector<int> n;
        std::size_t at = 0;
        const bool privateMode = !params.empty() && params[0] == '?';
        std::string body = privateMode ? params.substr(1) : params;
        while (at <= body.size() && !body.empty()) {
            std::size_t semi = body.find(';', at);
            n.push_back(std::stoi(body.substr(at, semi - at)));
            if (semi == std::string::npos) {
                break;
            }
            at = semi + 1;
        }
        // Every sequence but the repeat cancels a waiting wrap. A writer that set a colour after
        // the last column and counted on wrapping would overwrite that column here, and the frame
        // comparison would show it.
        pendingWrap_ = pendingWrap_ && final == 'b';
        if (final != 'b') {
            last_.clear();  // what a repeat repeats is only the character just written
        }
        switch (final) {
            case 'H':
                // A missing parameter counts as 1, so a bare "H" goes to the top left corner.
                row_ = (n.size() > 0 ? n[0] : 1) - 1;
                col_ = (n.size() > 1 ? n[1] : 1) - 1;
                break;
            case 'G':
                col_ = n.at(0) - 1;
                break;
            case 'C':
                col_ = std::min(cols_ - 1, col_ + n.at(0));
                break;
            case 'J':
                // The whole screen is blanked whatever the parameter is. Cells take the background
                // of the pen at that moment, so the writer has to set its colour before it clears.
                for (std::size_t i = 0; i < glyphs_.size(); ++i) {
                    glyphs_[i] = " ";
                    looks_[i] = Look{-1, look_.bg};
                }
                break;
            case 'K':  // to the end of the line, in the background colour (bce)
                // The cursor stays where it is, and the cell under it is erased too.
                for (int c = col_; c < cols_; ++c) {
                    glyphs_[row_ * cols_ + c] = " ";
                    looks_[row_ * cols_ + c] = Look{-1, look_.bg};
                }
                break;
            case 'b':  // the last character written, again
                ASSERT_FALSE(last_.empty()) << "a repeat with nothing to repeat";
                // The count excludes the character already written: a dash followed by a repeat of
                // 19 makes 20 dashes. Going through print keeps the wrapping rules the same.
                for (int i = 0; i < n.at(0); ++i) {
                    print(last_);
                }
                break;
            case 'h':
            case 'l':
                // The mode number is not looked at, since showing and hiding the cursor are the
                // only modes in xtermStrings.
                cursorVisible_ = final == 'h';
                break;
            case 'm':
                // A bare "m" is the full reset: both colours go back to the default and bold,
                // blink and reverse go off.
                if (n.empty()) {
                    look_ = Look{};
                }
                for (std::size_t i = 0; i < n.size(); ++i) {
                    if (n[i] == 0) {
                        look_ = Look{};
                    } else if (n[i] == 1) {
                        look_.bold = true;
                    } else if (n[i] == 5) {
                        look_.blink = true;
                    } else if (n[i] == 7) {
                        look_.reverse = true;
                    } else if ((n[i] == 38 || n[i] == 48) && i + 2 < n.size()) {
                        (n[i] == 38 ? look_.fg : look_.bg) = n[i + 2];
                        // Steps over the 5 and the colour index. In "38;5;248" the 5 would
                        // otherwise be taken for blink.
                        i += 2;
                    }
                }
                break;
            default:
                FAIL() << "unexpected sequence " << params << final;
        }
    }

    int rows_;
    int cols_;
    std::vector<std::string> glyphs_;
    std::vector<Look> looks_;
    int row_ = 0;
    int col_ = 0;
    // True from a write in the last column until the next glyph or a cursor movement; col_ stays
    // on the last column meanwhile.
    bool pendingWrap_ = false;
    // Empty whenever a repeat would have nothing valid to repeat.
    std::string last_;
    Look look_;
    // There is one slot, so a second save replaces the first. Before any save it holds the top
    // left corner and the default pen.
    struct Saved {
        int row = 0;
        int col = 0;
        Look look;
    } saved_;
    bool cursorVisible_ = true;
    // Stays set once raised, so a scroll in an earlier frame cannot go unnoticed later.
    bool scrolled_ = false;
};

// Derives the wanted look through the platform's own colour functions, so the comparison tests
// what the writer sends and not the colour tables themselves. At 256 colours, attribute 0x1F comes
// out as 231 on 19.
Look expectedLook(ColorDepth depth, std::uint8_t attr) {
    const CellLook look = lookOf(depth, attr);
    const PairColors pc = pairColors(depth, look.pair);
    return {terminalColor(depth, pc.foreground), terminalColor(depth, pc.background), look.bold,
            look.blink, look.reverse};
}

// A blank shows only the colour it is painted in.
bool sameLook(const Look& shown, const Look& wanted, bool blank) {
    if (!blank) {
        return shown == wanted;
    }
    // Reverse swaps the colours, so the foreground is then what fills the cell. An erased cell has
    // foreground -1, yet on background 19 it matches a wanted blank of 231 on 19. Bold and blink
    // make no difference to a blank.
    const auto paint = [](const Look& l) { return l.reverse ? l.fg : l.bg; };
    return paint(shown) == paint(wanted);
}

// The modelled terminal shows the frame (pointer included), black around it.
void expectShows(const TerminalModel& t, const Frame& f, int top, int left, int rows, int cols,
                 const std::string& when) {
    // Built once, because the random session compares every cell in 1,200 frames. The looks are
    // those of 256 colours, so the writer under test has to use that depth.
    static const auto [glyphs, looks] = [] {
        std::pair<std::array<std::string, 256>, std::array<Look, 256>> tables;
        for (int i = 0; i < 256; ++i) {
            tables.first[i] = utf8Encode(cp437ToUnicode(static_cast<std::uint8_t>(i)));
            tables.second[i] = expectedLook(ColorDepth::TwoFiftySix, static_cast<std::uint8_t>(i));
        }
        return tables;
    }();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // The model counts from zero and a frame from one. With top 2 and left 10, model cell
            // (2, 10) is frame cell (1, 1).
            const bool inside = r >= top && r < top + kRows && c >= left && c < left + kCols;
            Cell cell{32, 0};
            if (inside) {
                cell = f.at(r - top + 1, c - left + 1);
                if (f.pointerVisible && r - top + 1 == f.pointerRow &&
                    c - left + 1 == f.pointerCol) {
                    // The pointer changes only the colours of its cell; the character under it
                    // must still be there.
                    cell.attr = pointerAttribute(cell.attr, f.pointerFg, f.pointerBg);
                }
            }
            if (t.glyph(r, c) != glyphs[cell.ch]) {
                FAIL() << when << " at " << r << "," << c << ": " << t.glyph(r, c) << " for "
                       << glyphs[cell.ch];
            }
            // Outside the frame the glyph has already been found blank, so only the background is
            // left to compare. An erased margin has no particular foreground.
            if (inside ? !sameLook(t.look(r, c), looks[cell.attr], glyphs[cell.ch] == " ")
                       : t.look(r, c).bg != looks[0].bg) {
                FAIL() << when << " at " << r << "," << c << ": wrong colours";
            }
        }
    }
    ASSERT_EQ(t.cursorVisible(), f.cursorVisible) << when;
    // A hidden cursor may be left anywhere, so its position counts only while it is shown.
    if (f.cursorVisible) {
        EXPECT_EQ(t.row(), top + f.cursorRow - 1) << when;
        EXPECT_EQ(t.col(), left + f.cursorCol - 1) << when;
    }
    ASSERT_FALSE(t.scrolled()) << when;
}

TEST(ScreenWriter, ModelledTerminalShowsEveryFrameOfARandomSession) {
    struct Case {
        int rows;
        int cols;
        bool backColorErase;
        bool saveRestore;
        bool repeat;
    };
    for (const Case& c : {Case{25, 80, true, true, false}, Case{30, 100, false, true, false},
                          Case{25, 81, true, false, false}, Case{25, 80, true, true, true},
                          Case{27, 84, true, true, true}, Case{26, 80, false, false, true}}) {
        const std::string name = std::to_string(c.cols) + "x" + std::to_string(c.rows) +
                                 (c.backColorErase ? " bce" : "") + (c.repeat ? " rep" : "");
        TerminalStrings strings = xtermStrings(c.saveRestore, c.repeat);
        strings.backColorErase = c.backColorErase;
        ScreenWriter writer(strings, ColorDepth::TwoFiftySix, true);
        writer.resize(c.rows, c.cols);
        TerminalModel term(c.rows, c.cols);
        // The fixed seed gives the same sequence on each run, so the case name and step number in
        // a failure message are enough to reproduce it.
        std::mt19937 random(7);
        Frame frame;
        // Runs of one colour, as screens have, so that writes through unchanged
        // cells are tried both in their colours and in others.
        for (std::size_t i = 0; i < frame.cells.size(); ++i) {
            // The test for every eighth cell comes first and is true for cell 0, so the cell
            // before it is never looked up there.
            const auto attr =
                i % 8 == 0 || random() % 3 == 0 ? random() % 256 : frame.cells[i - 1].attr;
            frame.cells[i] = {static_cast<std::uint8_t>(random() % 256),
                              static_cast<std::uint8_t>(attr)};
        }
        for (int step = 0; step < 200; ++step) {
            // A few cells change near one another, mostly in the colours they had.
            const int changes = static_cast<int>(random() % 6);
            const int around = static_cast<int>(random() % (kRows * kCols));
            for (int i = 0; i < changes; ++i) {
                // The offset of up to nine cells could pass the end of the frame, so it is capped
                // at the last cell.
                const int at =
                    std::min(kRows * kCols - 1, around + static_cast<int>(random() % 10));
                const std::uint8_t attr = random() % 3 == 0
                                              ? static_cast<std::uint8_t>(random() % 256)
                                              : frame.cells[static_cast<std::size_t>(at)].attr;
                frame.cells[static_cast<std::size_t>(at)] = {
                    static_cast<std::uint8_t>(random() % 256), attr};
            }
            if (random() % 3 == 0) {
                // A run of one cell, as windows, lines and cleared fields are: blanks
                // mostly, to the end of a row as often as not, in black or in colour.
                const int row = 1 + static_cast<int>(random() % kRows);
                const int first = 1 + static_cast<int>(random() % kCols);
                const int last = random() % 2 == 0
                                     ? kCols
                                     : std::min(kCols, first + static_cast<int>(random() % 30));
                const Cell cell{static_cast<std::uint8_t>(random() % 3 == 0 ? random() % 256 : 32),
                                static_cast<std::uint8_t>(random() % 2 == 0 ? 0 : random() % 256)};
                for (int col = first; col <= last; ++col) {
                    frame.at(row, col) = cell;
                }
            }
            if (random() % 4 == 0) {
                frame.cursorVisible = random() % 3 != 0;
                frame.cursorRow = 1 + static_cast<int>(random() % kRows);
                // The column can be one past the right edge, a position the writer has to accept.
                frame.cursorCol = 1 + static_cast<int>(random() % (kCols + 1));
            }
            if (random() % 5 == 0) {
                frame.pointerVisible = random() % 2 == 0;
                frame.pointerRow = 1 + static_cast<int>(random() % kRows);
                frame.pointerCol = 1 + static_cast<int>(random() % kCols);
            }
            // The model sees nothing but these bytes, and the same model serves all 200 steps. A
            // cell the writer wrongly takes as up to date therefore stays wrong on the model and
            // is found.
            term.feed(writer.present(frame));
            Frame shown = frame;
            // A cursor one past the edge is expected in the last column; the frame given to the
            // writer keeps the original value.
            shown.cursorCol = std::min(shown.cursorCol, kCols);
            expectShows(term, shown, writer.top(), writer.left(), c.rows, c.cols,
                        name + " step " + std::to_string(step));
            // A fatal assertion inside a helper leaves only that helper. Without this check the
            // loop would go on with a model that no longer matches and bury the first failure.
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
        EXPECT_EQ(writer.present(frame), "") << "an unchanged frame sends nothing";
    }
}

// Builds a screen in one colour with the clock on row 23 from column 68, so the last digit of the
// seconds falls in column 75. The cursor waits far from the clock and in other colours, which
// makes each clock update travel there and back.
Frame clockScreen(const std::string& clock) {
    Frame f;
    for (Cell& cell : f.cells) {
        cell = {32, 0x17};
    }
    for (std::size_t i = 0; i < clock.size(); ++i) {
        f.at(23, 68 + static_cast<int>(i)) = {static_cast<std::uint8_t>(clock[i]), 0x0F};
    }
    f.at(6, 30) = {'[', 0x1E};  // the field the cursor waits in, in other colours
    f.cursorVisible = true;
    f.cursorRow = 6;
    f.cursorCol = 39;
    return f;
}

TEST(ScreenWriter, ClockSecondCostsItsDigitsOneAddressAndTheCursorsSaveAndRestore) {
    ScreenWriter writer(xtermStrings(), ColorDepth::TwoFiftySix, true);
    writer.resize(25, 80);
    writer.present(clockScreen("10:59:57 am"));
    writer.present(clockScreen("10:59:58 am"));  // the clock's colours saved with the cursor
    // Only the 9 in column 75 is new. No colour is sent, because the pen already has the clock's
    // colours after the previous update.
    EXPECT_EQ(writer.present(clockScreen("10:59:59 am")),
              "\x1b"
              "7"
              "\x1b[23;75H9\x1b"
              "8");
    // Unchanged cells between changed ones in the same colours are written through.
    EXPECT_EQ(writer.present(clockScreen("11:00:00 am")),
              "\x1b"
              "7"
              "\x1b[23;69H1:00:00\x1b"
              "8");

    // Without a shown cursor nothing needs restoring.
    Frame hidden = clockScreen("11:00:00 am");
    hidden.cursorVisible = false;
    // Takes up the change to a hidden cursor, so that the next output holds nothing but the
    // changed digit.
    writer.present(hidden);
    hidden.at(23, 75) = {'1', 0x0F};
    EXPECT_EQ(writer.present(hidden), "\x1b[23;75H1");
    // Beside the last write on the same row: no motion at all.
    hidden.at(23, 76) = {'2', 0x0F};
    EXPECT_EQ(writer.present(hidden), "2");
}

// Where the terminal clears in the background colour and repeats characters, a screen is
// cleared in black, a run of blanks to the end of a row is erased, and a run of one
// character is written once and repeated; black blanks cost nothing.
TEST(ScreenWriter, FirstFrameErasesAndRepeatsRunsOfOneCell) {
    Frame f;
    for (Cell& cell : f.cells) {
        cell = {32, 0x00};
    }
    for (int col = 1; col <= kCols; ++col) {
        f.at(1, col) = {32, 0x1F};
        f.at(3, col) = {32, 0x1F};
    }
    f.at(1, 1) = {'T', 0x1F};
    for (int col = 1; col <= 20; ++col) {
        f.at(3, col) = {'-', 0x1F};
        f.at(2, col) = {205, 0x1F};  // a double line: not every terminal repeats UTF-8
    }
    f.at(25, 80) = {'x', 0x07};
    // Attribute 0x1F as the writer sends it, foreground before background.
    const std::string blue = csi("38;5;231m") + csi("48;5;19m");
    // Black is set before the clear, because the clear fills the screen with the current
    // background.
    const std::string start =
        csi("?25l") + csi("m") + csi("38;5;16m") + csi("48;5;16m") + csi("H") + csi("2J");

    TerminalStrings strings = xtermStrings(true, true);
    strings.backColorErase = true;
    ScreenWriter writer(strings, ColorDepth::TwoFiftySix, true);
    writer.resize(25, 80);
    std::string line;
    for (int col = 0; col < 20; ++col) {
        line += "═";
    }
    // Row 1 is a T with 79 blanks erased after it. Row 2 is written out in full, and its black
    // remainder was already cleared. Row 3 is a dash, 19 repeats and an erase from column 21.
    // Colours are sent again only for the corner, the first cell that is not in blue.
    EXPECT_EQ(writer.present(f), start + blue + "T" + csi("K") + csi("2;1H") + line + csi("3;1H") +
                                     "-" + csi("19b") + csi("K") + csi("25;80H") +
                                     csi("38;5;248m") + csi("48;5;16m") + "x");

    // Without the repeat, the line is written out; without erasing in the background
    // colour, every cell is.
    strings.repeatLast = nullptr;
    ScreenWriter noRepeat(strings, ColorDepth::TwoFiftySix, true);
    noRepeat.resize(25, 80);
    EXPECT_NE(noRepeat.present(f).find(csi("3;1H") + std::string(20, '-') + csi("K")),
              std::string::npos);
    strings.backColorErase = false;
    ScreenWriter noErase(strings, ColorDepth::TwoFiftySix, true);
    noErase.resize(25, 80);
    // Without either shortcut each of the 2,000 cells takes at least one byte, and the opening
    // sequences come on top.
    EXPECT_GT(noErase.present(f).size(), 25u * 80u);

    // An update erases or repeats only where that is shorter than the changed cells.
    writer.present(f);
    f.at(1, 80) = {'!', 0x1F};
    // The colours are sent again because the corner cell, in grey on black, was the last one
    // written.
    EXPECT_EQ(writer.present(f), csi("1;80H") + blue + "!");
    f.at(1, 80) = {32, 0x1F};
    f.at(1, 50) = {'y', 0x1F};
    f.at(1, 51) = {'y', 0x1F};
    // One more y is a single byte and a repeat sequence is four, so both are written. The blank in
    // column 80 is likewise shorter than an erase, and the column address is shorter than a full
    // one on the same row.
    EXPECT_EQ(writer.present(f), csi("1;50H") + "yy" + csi("80G") + " ");
    for (int col = 50; col <= 54; ++col) {
        f.at(1, col) = {'y', 0x1F};
    }
    writer.present(f);
    for (int col = 50; col <= 80; ++col) {
        f.at(1, col) = {32, 0x1F};
    }
    // Five cells change, from column 50 to 54, as the rest of the row is blank already. Five
    // spaces are longer than the three-byte erase. This writer was made before the strings were
    // altered and is still expected to erase.
    EXPECT_EQ(writer.present(f), csi("50G") + csi("K"));
}

TEST(ScreenWriter, ModesAreSwitchedOffByAResetAndColorsSetAgain) {
    ScreenWriter writer(xtermStrings(), ColorDepth::TwoFiftySix, true);
    writer.resize(25, 80);
    Frame f;
    for (Cell& cell : f.cells) {
        cell = {32, 0x07};
    }
    writer.present(f);
    f.at(1, 1) = {'B', 0x87};  // blinking light grey on black
    // Only blink is added, since light grey on black is already the pen's colour pair.
    EXPECT_EQ(writer.present(f), "\x1b[1;1H\x1b[5mB");
    f.at(1, 1) = {'B', 0x07};
    // The strings offer no way to end blink alone. The reset that ends it also drops the colours,
    // so both have to follow before the character.
    EXPECT_EQ(writer.present(f), "\b\x1b[m\x1b[38;5;248m\x1b[48;5;16mB");  // back one column
}

TEST(ScreenWriter, TooSmallTerminalShowsTheRequestUntilItGrows) {
    ScreenWriter writer(xtermStrings(), ColorDepth::TwoFiftySix, true);
    writer.resize(20, 60);
    TerminalModel small(20, 60);
    small.feed(writer.present(clockScreen("10:00:00 am")));
    std::string line;
    for (int c = 0; c < 60; ++c) {
        line += small.glyph(1, c);
    }
    // The second row gives the terminal's actual size, and the sentence is 36 characters long.
    EXPECT_EQ(line.substr(0, 36), "This one has 60 columns and 20 rows.");
    EXPECT_FALSE(small.cursorVisible());
    // The clock has moved on, but the request on the screen is the same, so nothing is sent.
    EXPECT_EQ(writer.present(clockScreen("10:00:01 am")), "");

    writer.resize(25, 80);
    // A new, blank model stands in for the resized terminal, so the writer has to send the
    // complete screen here and not just the differences.
    TerminalModel grown(25, 80);
    grown.feed(writer.present(clockScreen("10:00:02 am")));
    // The terminal is exactly as large as the frame, so the frame starts at row 0 and column 0
    // with no margin.
    expectShows(grown, clockScreen("10:00:02 am"), 0, 0, 25, 80, "grown");
}

}  // namespace
}  // namespace linesmith::platform
