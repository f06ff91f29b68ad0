/*
 * Draws the shared prompts and team pictures on the Console and runs the key loops behind them. A
 * prompt paints itself, then waits for keys in a loop: a key it knows edits, moves or answers,
 * another one beeps, and F10 ends it with an empty optional. Mouse clicks come through the same
 * wait, matched against hotspot tables in Input that outlive a call: the keypad uses the main
 * table, the Yes/No box and the section introduction the second, and playoffAdjust rewrites the
 * list table. Cursor position and current colour are shared state too, so the order of locate,
 * setColor and write calls matters. The keypad must be drawn before numberEntry starts, because
 * numberEntry looks for its records once, on entry.
 */
#include "console/widgets.h"

#include <algorithm>

#include "console/glyphs.h"
#include "console/services.h"
#include "console/window.h"

namespace linesmith::console {
namespace {

// Whether the main table holds the keypad's records (the caller showed it).
bool keypadLoaded(const Console& con) {
    // The cast is there only to reach the table through a const Console; nothing is changed.
    const HotspotTable& t = const_cast<Console&>(con).input().table(HotspotTableId::Main);
    // Checked first so that record(n) below stays within the table. A longer table still passes if
    // it begins with the keypad's records.
    if (t.size() < static_cast<int>(KeypadHotspots.size())) {
        return false;
    }
    for (int n = 1; n <= static_cast<int>(KeypadHotspots.size()); ++n) {
        // Records count from 1 and the array from 0. One differing record means another screen
        // owns the table.
        if (!(t.record(n) == KeypadHotspots[static_cast<std::size_t>(n - 1)])) {
            return false;
        }
    }
    return true;
}

// The analysis work area, blanked between games: the cells the matchup, its figures and
// its prompts took.
constexpr std::array<Box, 3> kWorkArea{{{4, 3, 20, 70}, {21, 36, 22, 43}, {24, 24, 25, 52}}};
// The section introduction: the red window, the title box in it, the first of its three
// lines (two rows apart).
constexpr Box kIntroBox{4, 16, 17, 61};
constexpr Box kIntroTitleBox{6, 22, 8, 55};
constexpr int kIntroFirstLineRow = 11;

// The "- AT -" between the matchup's name fields.
constexpr int kAtCol = 37;

// The length test keeps out an empty key, which has no key[0], and longer keys that happen to
// begin with a digit.
bool isDigit(std::string_view key) {
    return key.size() == 1 && key[0] >= '0' && key[0] <= '9';
}

// When a prompt returns, its caller's screen is showing again: a press made
// on the prompt (its button perhaps still held) does not act there too.
class HandBack {
  public:
    // Declared first in a prompt, it runs beginScreen on every way out, F10 included. It is not
    // copyable, so that happens once per prompt.
    explicit HandBack(Console& con) : con_(con) {}
    HandBack(const HandBack&) = delete;
    HandBack& operator=(const HandBack&) = delete;
    ~HandBack() { con_.input().beginScreen(); }

  private:
    Console& con_;
};

}  // namespace

// Builds the text one key at a time and keeps the field on the screen in step with it. Enter on an
// untouched field returns an empty string, which callers must tell apart from the empty optional
// of F10.
std::optional<std::string> numberEntry(Console& con, int row, int startCol, int maxLen, Role typed,
                                       Role after, bool signAndPoint, bool mouse) {
    const HandBack handBack(con);
    // The field is maxLen - 1 cells wide. The max stops a maxLen of 0 from becoming a huge
    // unsigned length.
    const std::string clearing(static_cast<std::size_t>(std::max(maxLen - 1, 0)), ' ');
    HotspotRange keypad;
    keypad.table = HotspotTableId::Main;
    // A count of 0 keeps clicks from being matched against records another screen left in the main
    // table.
    keypad.count = keypadLoaded(con) ? static_cast<int>(KeypadHotspots.size()) : 0;
    keypad.highlight = attr::kNameStrip;
    keypad.normal = attr::kBrightPanel;
    keypad.ticks = 5;

    std::string text;
    int point = 0;  // the point's position in the text (1-based), 0 when none was typed
    for (;;) {
        const std::string key = con.waitKey(keypad, mouse).key;
        // The length before this key takes effect; the tests below all use this older value.
        const int count = static_cast<int>(text.size());
        if (key == kF10) {
            return std::nullopt;
        }
        if (key == kEnter) {
            return text;
        }
        if (key == kBackspace) {
            if (count == 0) {
                con.errorBeep();
                continue;
            }
            // For "3.5" the point is at 2. Removing the 5 has count 3 and leaves it; removing "."
            // has count 2, which matches, so a new point may be typed.
            if (count == point) {
                point = 0;  // the character being removed is the point
            }
            text.pop_back();
            // The last character typed stands at startCol + count - 1. The cursor is left there
            // for the next key.
            con.locate(row, startCol + count - 1);
            con.fastWrite(" ", attr::kKeep);
            continue;
        }
        bool accept = false;
        // A sign is taken only as the first character, so "-" after any other character beeps.
        if (signAndPoint && key == "-" && count == 0) {
            accept = true;
        } else if (signAndPoint && key == "." && point == 0) {
            accept = true;
            // The point will be character count + 1 once it is appended below.
            point = count + 1;
        } else if (isDigit(key)) {
            if (count == 0) {
                // The digit is written further down without another locate, so this relies on
                // fastWrite leaving the cursor at the start of the field.
                con.fastWrite(clearing, attr::kKeep);  // wipe what the field showed
            }
            accept = true;
        }
        if (!accept) {
            con.errorBeep();
            continue;
        }
        // With maxLen 4, "123" is accepted; a further "4" has count 3, 3 + 1 reaches 4, and the
        // whole entry is dropped, the new key included.
        if (count + 1 >= maxLen) {
            // One character too many: the entry starts over on an empty field.
            con.errorBeep();
            con.locate(row, startCol);
            con.fastWrite(clearing, attr::kKeep);
            // The point goes with the text; a stale position would make the next "." beep.
            point = 0;
            text.clear();
            continue;
        }
        text += key;
        // Only the new character gets the typed colour; the after colour is back in force before
        // the next wait.
        con.setColor(typed);
        con.writeText(key);
        con.setColor(after);
    }
}

// Eleven lines of 13 cells fill rows 11-21 and columns 67-79. The picture must agree with
// keypadKeyBox: key row r is lines[1 + 2 * r], so the Enter row, r = 4, is lines[9] on screen row
// 20.
void showKeypad(Console& con) {
    using namespace glyph;
    const std::string divider = boxLine(
        kDoubleEdgeRight,
        {{kHorizontal, 3, kCross}, {kHorizontal, 3, kCross}, {kHorizontal, 3, kDoubleEdgeLeft}});
    // Three labels of three cells and four uprights make the 13 cells. The std::string around the
    // first label makes the + signs join text, not add to pointers.
    const auto keys = [](const char* a, const char* b, const char* c) {
        return kDoubleVertical + std::string(a) + kVertical + b + kVertical + c + kDoubleVertical;
    };
    const std::string lines[11] = {
        boxLine(kDoubleTopLeft, {{kDoubleHorizontal, 3, kDoubleTeeDown},
                                 {kDoubleHorizontal, 3, kDoubleTeeDown},
                                 {kDoubleHorizontal, 3, kDoubleTopRight}}),
        keys(" 1 ", " 2 ", " 3 "),
        divider,
        keys(" 4 ", " 5 ", " 6 "),
        divider,
        keys(" 7 ", " 8 ", " 9 "),
        divider,
        keys(" - ", " 0 ", " . "),
        boxLine(kDoubleEdgeRight, {{kHorizontal, 3, kCross},
                                   {kHorizontal, 3, kTeeUp},
                                   {kHorizontal, 3, kDoubleEdgeLeft}}),
        kDoubleVertical + std::string{kLeftTriangle, kHorizontal, ' ', kVertical, ' ', ' '} +
            std::string(kEnterKey) + "  " + kDoubleVertical,
        boxLine(kDoubleBottomLeft,
                {{kDoubleHorizontal, 3, kDoubleTeeUp}, {kDoubleHorizontal, 7, kDoubleBottomRight}}),
    };
    con.setColor(attr::kBrightPanel);
    for (int i = 0; i < 11; ++i) {
        con.locate(kKeypadTop + i, kKeypadLeft);
        con.writeText(lines[i]);
    }
    // These are the records keypadLoaded looks for, so from here on numberEntry accepts clicks.
    con.loadHotspots(HotspotTableId::Main, KeypadHotspots);
    con.setColor(attr::kNormal);
}

// Wraps numberEntry with the keypad. Only the screen cells are put back afterwards: the main table
// still holds the keypad's records, so a caller with its own clickable areas there has to load
// them again.
std::optional<std::string> typeNumber(Console& con, int row, int col, int maxLen, Role field,
                                      bool signAndPoint, bool mouse) {
    if (mouse) {
        con.saveRect(kKeypadTop, kKeypadLeft, kKeypadBottom, kKeypadRight, kKeypadRegion);
        showKeypad(con);
    }
    // Must follow showKeypad, which moves the cursor and changes the colour; numberEntry expects
    // the cursor at the field's start.
    con.locate(row, col);
    con.setColor(field);
    std::optional<std::string> text =
        numberEntry(con, row, col, maxLen, field, field, signAndPoint, mouse);
    if (mouse) {
        con.restoreRect(kKeypadTop, kKeypadLeft, kKeypadBottom, kKeypadRight, kKeypadRegion);
    }
    con.setColor(attr::kNormal);
    return text;
}

namespace {

// Both texts are six cells wide and exactly fill columns 37-42 between the sides of the box.
constexpr std::string_view kYesText = "  YES ";
constexpr std::string_view kNoText = "  NO  ";
// How to answer, on the two rows below the box.
constexpr int kYesNoHelpRow = 24;
constexpr int kYesNoHelpCol = 24;

// Rewrites both answers each time, so that just one of them is in the choice colour.
void showChoice(Console& con, bool yes) {
    const Box& yesBox = kYesNoAnswers[0].box;
    const Box& noBox = kYesNoAnswers[1].box;
    con.writeAt(yesBox.top, yesBox.left, kYesText, yes ? attr::kChoice : attr::kNormal);
    con.writeAt(noBox.top, noBox.left, kNoText, yes ? attr::kNormal : attr::kChoice);
    con.setColor(attr::kNormal);
}

}  // namespace

// Integer division puts an odd length's middle character on the centre column: 5 characters start
// 2 columns to its left, 6 start 3 to its left.
void writeCentred(Console& con, int row, std::string_view text) {
    con.locate(row, place::kCentreCol - static_cast<int>(text.size()) / 2);
    con.writeText(text);
}

// Arrow keys move the choice and Enter takes it, while a click does both at once. The answer kept
// here is what is returned; the colours on screen only follow it.
std::optional<char> yesNo(Console& con, bool mouse, char start) {
    const HandBack handBack(con);
    if (mouse) {
        con.loadHotspots(HotspotTableId::Second, YesNoHotspots);
        con.mouseHide();
    }
    Window(kYesNoBox, attr::kYesNoFrame, frame::kDouble).withoutShadow().draw(con);
    // The divider on row 20 separates YES on row 19 from NO on row 21. Its tee pieces overwrite
    // the frame's sides, so it has to come after the window is drawn.
    con.writeAt(kYesNoBox.top + 2, kYesNoBox.left,
                glyph::boxLine(glyph::kDoubleTeeRight, glyph::kDoubleHorizontal,
                               kYesNoBox.width() - 2, glyph::kDoubleTeeLeft),
                attr::kYesNoFrame);
    con.writeAt(
        kYesNoHelpRow, kYesNoHelpCol,
        std::string("Use (") + glyph::kArrowUp + " " + glyph::kArrowDown + ") To Change  Yes / No",
        attr::kHelpText);
    con.locate(kYesNoHelpRow + 1, kYesNoHelpCol);
    con.writeText("      ( " + std::string(glyph::kEnterKey) + " ) To Select");

    // Any start other than a capital 'N' begins on YES.
    char answer = start == 'N' ? 'N' : 'Y';
    showChoice(con, answer == 'Y');
    con.mouseShow();
    HotspotRange range;
    range.table = HotspotTableId::Second;
    range.count = static_cast<int>(YesNoHotspots.size());
    for (;;) {
        const KeyPress press = con.waitKey(range, mouse);
        std::string key = press.key;
        // Record 0 means the press was not a click on an answer; 1 and 2 follow the order of
        // kYesNoAnswers.
        if (press.record != 0) {
            // A click answers at once: the YES field goes back to normal and
            // the clicked one flashes.
            answer = press.record == 1 ? 'Y' : 'N';
            // Turning the click into Enter sends it through the return below.
            key = std::string(kEnter);
            const Box& yes = kYesNoAnswers[0].box;
            // YES is reset before the clicked field is coloured, so a click on YES still ends
            // highlighted.
            con.recolorRect(yes.top, yes.left, yes.bottom, yes.right, attr::kNormal);
            const Box& hit = kYesNoAnswers[static_cast<std::size_t>(press.record - 1)].box;
            con.recolorRect(hit.top, hit.left, hit.bottom, hit.right, attr::kNameStrip);
        }
        if (key == kF10) {
            return std::nullopt;
        }
        // With two answers, up and down both simply switch to the other one.
        if (key == kUp || key == kDown) {
            if (answer == 'N') {
                answer = 'Y';
                showChoice(con, true);
                con.mouseShow();
            } else {
                answer = 'N';
                showChoice(con, false);
            }
            continue;
        }
        if (key == kEnter) {
            return answer;
        }
        con.errorBeep();
    }
}

// Saves the cells under its window, shows the error, and waits for Enter, Esc or F10. Those three
// leave the loop by break, not return, so that the screen and the mouse pointer are restored on
// the way out.
std::optional<bool> offerRetry(Console& con, std::string_view title, std::string_view reason,
                               std::string_view escMeaning) {
    // The window fills the whole save buffer: nothing else is saved while a store runs.
    constexpr int kTop = 10;
    constexpr int kLeft = 16;
    constexpr int kBottom = 15;
    constexpr int kRight = 65;
    // 65 - 16 - 3 gives 46 cells: text starts at column 18 and ends by column 63, leaving a blank
    // before the frame at 65.
    constexpr std::size_t kWidth = kRight - kLeft - 3;
    // 6 rows of 50 columns need 300 cells; enlarging the window beyond the save buffer stops the
    // build here.
    static_assert((kBottom - kTop + 1) * (kRight - kLeft + 1) <= kSaveBufferCells);
    con.mouseHide();
    con.saveRect(kTop, kLeft, kBottom, kRight);
    con.fillRect(kTop, kLeft, kBottom, kRight, attr::kPanel);
    con.drawFrame(kTop, kLeft, kBottom, kRight, frame::kDouble, attr::kPanel);
    // The reason's start, and its end (what went wrong) when it is longer than two lines,
    // broken between words (or path parts) so that no word is split across the two.
    std::string_view first = reason;
    std::string_view second;
    if (reason.size() > kWidth) {
        // The search includes position 46, so a first line of exactly 46 characters followed by a
        // space is kept whole.
        std::size_t cut = reason.rfind(' ', kWidth);
        // With no space to break at, or only one at the very start, which would leave the first
        // line empty, the text is cut at the full width.
        if (cut == std::string_view::npos || cut == 0) {
            cut = kWidth;
        }
        first = reason.substr(0, cut);
        second = reason.substr(cut);
        // If nothing but spaces is left, find_first_not_of gives npos and the min reduces that to
        // the whole length, so the second line becomes empty.
        second.remove_prefix(std::min(second.find_first_not_of(' '), second.size()));
    }
    // Of a long remainder the last 46 characters are kept. If the first space or slash among them
    // is at index 3, the line starts at index 4 and shows 42 characters.
    if (second.size() > kWidth) {
        second = second.substr(second.size() - kWidth);
        const std::size_t start = second.find_first_of(" /");
        // A separator that is the last character is left alone, since cutting after it would empty
        // the line.
        if (start != std::string_view::npos && start + 1 < second.size()) {
            second = second.substr(start + 1);
        }
    }
    con.locate(kTop + 1, kLeft + 2);
    con.setColor(attr::kErrorOnPanel);
    con.writeText("ERROR:");
    con.setColor(attr::kBrightPanel);
    // "ERROR:" and the space take 7 of the 46 cells, so the title is cut at 39 characters.
    con.writeText(" " + std::string(title.substr(0, kWidth - 7)));
    con.setColor(attr::kPanel);
    con.locate(kTop + 2, kLeft + 2);
    con.writeText(first);
    con.locate(kTop + 3, kLeft + 2);
    con.writeText(second);
    const auto key = [&con](int col, std::string_view name, std::string_view meaning) {
        con.locate(kBottom - 1, col);
        con.setColor(attr::kNameStrip);
        con.writeText(name);
        con.setColor(attr::kPanel);
        con.writeText(meaning);
    };
    key(kLeft + 6, " Enter ", " Try Again");
    key(kLeft + 30, " Esc ", escMeaning);
    con.setColor(attr::kNormal);
    // Stays empty on F10, which is how callers tell quitting from giving up.
    std::optional<bool> again;
    for (;;) {
        const std::string pressed = con.waitKey().key;
        if (pressed == kF10) {
            break;
        }
        if (pressed == kEsc || pressed == kEnter) {
            again = pressed == kEnter;
            break;
        }
        con.errorBeep();
    }
    con.restoreRect(kTop, kLeft, kBottom, kRight);
    con.mouseShow();
    return again;
}

// Clears the whole screen and saves nothing, so the caller has to redraw its own screen
// afterwards. The returned key tells going on (Enter) from going back (Esc).
std::optional<std::string> sectionIntro(Console& con, bool mouse, std::string_view title,
                                        const std::array<std::string_view, 3>& lines) {
    const HandBack handBack(con);
    if (mouse) {
        con.input().table(HotspotTableId::Second).assign(SectionIntroHotspots);
    }
    con.mouseHide();
    con.setColor(attr::kMenuBackground);
    con.clearScreen();

    Window(kIntroBox, attr::kPanel).filled(attr::kPanel).draw(con);
    Window(kIntroTitleBox, attr::kIntroTitleFrame, frame::kDouble)
        .titled({1, kIntroTitleBox.left + 1, title, attr::kMenuBackground})
        .draw(con);
    con.setColor(attr::kPanel);
    for (int i = 0; i < 3; ++i) {
        // The lines land on rows 11, 13 and 15. The window has 44 cells between its sides, so a
        // longer line would run over the frame.
        con.writeAt(kIntroFirstLineRow + 2 * i, kIntroBox.left + 1,
                    lines[static_cast<std::size_t>(i)]);
    }

    const Box& pressBox = kIntroPressField.box;
    Window(pressBox, attr::kPanel).draw(con);
    con.writeAt(pressBox.top + 1, pressBox.left + 1,
                " Press  " + std::string(glyph::kEnterKey) + " ");
    con.setColor(attr::kNormal);
    con.mouseShow();

    HotspotRange range;
    range.table = HotspotTableId::Second;
    range.count = 1;
    // Lets the right button act as Esc, so the introduction can be left by mouse without a field
    // for it.
    range.rightClickEsc = true;
    for (;;) {
        const std::string key = con.waitKey(range, mouse).key;
        if (key == kF10) {
            return std::nullopt;
        }
        if (key == kEsc) {
            return key;
        }
        // A click on the Press field arrives as Enter too, so key and click both flash the field
        // for 5 ticks before returning.
        if (key == kEnter) {
            con.recolorRect(pressBox.top, pressBox.left, pressBox.bottom, pressBox.right,
                            attr::kNameStrip);
            con.waitTicks(5);
            con.recolorRect(pressBox.top, pressBox.left, pressBox.bottom, pressBox.right,
                            attr::kPanel);
            return key;
        }
        con.errorBeep();
    }
}

namespace {

// A template so that names held as strings and as views share one body; the two drawTeamGrid
// overloads only pass their arguments on.
template <typename Name>
void drawGrid(Console& con, int& row, std::span<const int> states, std::span<const Name> names) {
    con.mouseHide();
    // The shortest of the states, the names and the grid's size bounds the loop, so neither span
    // is read past its end.
    const int teams =
        static_cast<int>(std::min({states.size(), names.size(), std::size_t{kGridTeams}}));
    for (int team = 1; team <= teams; ++team) {
        const Box label = teamLabelBox(row, team);
        con.writeAt(label.top, label.left, std::string{' ', teamLetter(team), ' '},
                    attr::kNameStrip);
        con.setColor(teamStateRole(states[static_cast<std::size_t>(team - 1)]));
        // The blank and the name continue from where the label's write left the cursor: label in
        // columns 6-8, blank in 9, name from 10.
        con.writeText(" ");
        con.writeLine(names[static_cast<std::size_t>(team - 1)]);
    }
    con.mouseShow();
    // Added only after the loop, which uses the first row for each label. 28 teams in fours make 7
    // rows two apart, so the last is 12 below the first; the step is the same when fewer teams are
    // drawn.
    row += 12;
}

}  // namespace

void drawTeamGrid(Console& con, int& row, std::span<const int> states,
                  std::span<const std::string_view> names) {
    drawGrid(con, row, states, names);
}

void drawTeamGrid(Console& con, int& row, std::span<const int> states,
                  std::span<const std::string> names) {
    drawGrid(con, row, states, names);
}

void drawExitKey(Console& con, int row, int col) {
    con.locate(row, col);
    con.setColor(attr::kBlinkingKey);
    con.writeText("F10");
    con.setColor(attr::kKeyMeaning);
    con.writeText(" Exit LSM");
}

void drawMatchupBoxes(Console& con) {
    con.mouseHide();
    for (const Box& box : {place::kVisitorNameBox, place::kHomeNameBox}) {
        Window(box, attr::kBannerFrame).withoutShadow().draw(con);
        const Box strip = box.inside();
        // One cell inside the frame stays uncoloured at each end of the strip.
        con.fillRect(strip.top, strip.left + 1, strip.bottom, strip.right - 1, attr::kNameStrip);
    }
    con.locate(place::kVisitorNameBox.bottom, kAtCol);
    con.setColor(attr::kKeyMeaning);
    con.writeLine("- AT -");
    con.mouseShow();
}

void clearWorkArea(Console& con) {
    con.mouseHide();
    for (const Box& area : kWorkArea) {
        con.fillRect(area.top, area.left, area.bottom, area.right, attr::kBlank);
    }
    con.mouseShow();
}

// Swaps the two groups of teams in place, so it must run once per adjustment: a second call would
// swap them back and move rows up again.
void playoffAdjust(Input& input, std::span<int> teamStatus, bool mousePresent) {
    HotspotTable& list = input.table(HotspotTableId::List);
    // Record 29 is written at the end, so a shorter table is left untouched and only the states
    // change.
    const bool adjustTable = mousePresent && list.size() >= kGridRecords;
    const int teams = std::min(static_cast<int>(teamStatus.size()), kGridTeams);
    for (int team = 1; team <= teams; ++team) {
        int& status = teamStatus[static_cast<std::size_t>(team - 1)];
        if (status != 0) {
            if (adjustTable) {
                list.record(team).code = 0;
            }
            status = 0;
        } else {
            if (adjustTable) {
                Hotspot& h = list.record(team);
                h.code = static_cast<std::int16_t>(team);
                // The data grid starts on row 6 and the play-off grid on row 4. Team 5's label
                // moves from row 8 to 6, where teamLabelBox(4, 5) puts it; its columns are the
                // same in both grids.
                h.row1 = static_cast<std::int16_t>(h.row1 - 2);
                h.row2 = h.row1;
            }
            status = 3;
        }
    }
    if (adjustTable) {
        // Works out to row 4 + 14 = 18. Only the rows are changed, as the key's columns are the
        // same in both grids.
        const Box exit = gridExitBox(kPlayoffGridRow);
        list.record(kGridRecords).row1 = static_cast<std::int16_t>(exit.top);
        list.record(kGridRecords).row2 = static_cast<std::int16_t>(exit.bottom);
    }
}

}  // namespace linesmith::console
