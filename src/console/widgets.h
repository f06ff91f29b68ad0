// The shared prompts and drawings: numeric entry with its keypad, the Yes/No
// selector, the section introduction, the team grid, the matchup boxes, the
// work-area clearing and the team-name case.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/number_format.h"

namespace linesmith::console {

// Every shared prompt gives back its answer, or nothing when the user pressed F10 in it:
// the caller then takes the quit path (a section returns Next::Quit). `mouse` says whether
// a mouse is present, so that the prompt loads and tests its hotspots.

// Numeric entry at (row, startCol); the caller has put the cursor there. Digits
// (and with signAndPoint a leading "-" and one ".") are typed in light grey on
// `bg`, after which the colours are set to fg on bg. At most maxLen - 1
// characters: one more beeps and starts an empty entry. Returns the text at
// Enter, nothing at F10. With a mouse and the keypad shown, clicks on it count as keys.
std::optional<std::string> numberEntry(Console& con, int row, int startCol, int maxLen, int fg,
                                       int bg, bool signAndPoint, bool mouse);

// The keypad area a caller saves (into kKeypadRegion) before showKeypad.
inline constexpr int kKeypadTop = 11;
inline constexpr int kKeypadLeft = 67;
inline constexpr int kKeypadBottom = 21;
inline constexpr int kKeypadRight = 79;
// Draws the on-screen keypad in bright white on red at rows 11-21, columns
// 67-79 and loads KeypadHotspots into the main table.
void showKeypad(Console& con);

// A numeric field with the keypad shown beside it when there is a mouse (the area under
// the keypad saved and restored). The cursor is put at (row, col) first; the field is typed
// in light grey on `bg`, and light grey on black is left in force. Returns the text typed,
// or nothing after F10.
std::optional<std::string> typeNumber(Console& con, int row, int col, int maxLen, int bg,
                                      bool signAndPoint, bool mouse);

// The Yes/No selector: 'Y' or 'N', starting at `start`; nothing after F10.
std::optional<char> yesNo(Console& con, bool mouse, char start = 'Y');

// The section introduction window: kEnter or kEsc; nothing after F10. The title is 32
// characters, the lines 44.
std::optional<std::string> sectionIntro(Console& con, bool mouse, std::string_view title,
                                        const std::array<std::string_view, 3>& lines);

// A store that failed, over rows 10-15: the title, the reason (cut to two lines) and the
// choice of trying again (Enter) or giving up (Esc). True to try again, false to give up,
// nothing after F10. The screen under it is put back.
std::optional<bool> offerRetry(Console& con, std::string_view title, std::string_view reason);

// Runs `store` until it succeeds or the user gives up on it: a Failure it throws is shown
// with offerRetry, and giving up (Esc or F10) lets the failure go on to the caller. Nothing
// the user entered is lost while they free the disk or mend the file and try again.
template <class Failure, class Store>
void storeOrGiveUp(Console& con, std::string_view title, Store&& store) {
    for (;;) {
        try {
            store();
            return;
        } catch (const Failure& failure) {
            if (!offerRetry(con, title, failure.what()).value_or(false)) {
                throw;
            }
        }
    }
}

// storeOrGiveUp for a change that can fail after it took effect: a Failure for which
// `kept(failure)` is true is shown under `keptTitle`, trying again repeats what is left of
// the change, and giving up carries on with the change kept.
template <class Failure, class Store, class Kept>
void storeOrGiveUp(Console& con, std::string_view title, std::string_view keptTitle, Store&& store,
                   Kept&& kept) {
    for (;;) {
        try {
            store();
            return;
        } catch (const Failure& failure) {
            const bool done = kept(failure);
            if (!offerRetry(con, done ? keptTitle : title, failure.what()).value_or(false)) {
                if (done) {
                    return;
                }
                throw;
            }
        }
    }
}

// The 28-team letter grid from `row`, each team's blank in its colour on black
// (colors[0] and names[0] are team 1). `row` ends at the last grid row (start + 12).
// Teams beyond the shorter of the two spans are not drawn.
void drawTeamGrid(Console& con, int& row, std::span<const int> colors,
                  std::span<const std::string_view> names);
void drawTeamGrid(Console& con, int& row, std::span<const int> colors,
                  std::span<const std::string> names);

// The key that leaves a team grid or the game list, at (row, col): "F10" blinking black on
// light grey, then " Exit LSM" in cyan on black, which stays in force.
void drawExitKey(Console& con, int row, int col);

// The two name fields of a matchup with "- AT -" between them.
void drawMatchupBoxes(Console& con);
// Blanks the analysis work area.
void clearWorkArea(Console& con);

// A team name with its first character kept and the rest in lower case.
void titleCase(std::string& name);

}  // namespace linesmith::console
