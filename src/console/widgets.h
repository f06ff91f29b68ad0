// The shared prompts and drawings: numeric entry with its keypad, the Yes/No
// selector, the section introduction, the team grid, the matchup boxes, the
// work-area clearing and the team-name case.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "console/console.h"
#include "console/hotspots.h"
#include "console/keys.h"
#include "console/number_format.h"
#include "console/window.h"

namespace linesmith::console {

// Every shared prompt gives back its answer, or nothing when the user pressed F10 in it:
// the caller then takes the quit path (a section returns Next::Quit). `mouse` says whether
// a mouse is present, so that the prompt loads and tests its hotspots.

// Numeric entry at (row, startCol); the caller has put the cursor there. Digits
// (and with signAndPoint a leading "-" and one ".") are typed in the `typed` role,
// after which the colours are set to the `after` role. At most maxLen - 1
// characters: one more beeps and starts an empty entry. Returns the text at
// Enter, nothing at F10. With a mouse and the keypad shown, clicks on it count as keys.
std::optional<std::string> numberEntry(Console& con, int row, int startCol, int maxLen, Role typed,
                                       Role after, bool signAndPoint, bool mouse);

// The keypad area a caller saves (into kKeypadRegion) before showKeypad.
inline constexpr int kKeypadTop = 11;
inline constexpr int kKeypadLeft = 67;
inline constexpr int kKeypadBottom = 21;
inline constexpr int kKeypadRight = 79;

// The keypad's keys as the keypad draws them: rows of three keys three cells wide, four
// columns apart, on every other row from the second; on the last of them Backspace and
// the wide Enter key. A click on a key is that key.
constexpr Box keypadKeyBox(int row, int col, int width = 3) {
    const int top = kKeypadTop + 1 + 2 * row;
    const int left = kKeypadLeft + 1 + 4 * col;
    return {top, left, top, left + width - 1};
}
inline constexpr std::array<ClickBox, 14> kKeypadKeys{{
    {keypadKeyBox(0, 0), '1'},
    {keypadKeyBox(0, 1), '2'},
    {keypadKeyBox(0, 2), '3'},
    {keypadKeyBox(1, 0), '4'},
    {keypadKeyBox(1, 1), '5'},
    {keypadKeyBox(1, 2), '6'},
    {keypadKeyBox(2, 0), '7'},
    {keypadKeyBox(2, 1), '8'},
    {keypadKeyBox(2, 2), '9'},
    {keypadKeyBox(3, 1), '0'},
    {keypadKeyBox(3, 0), '-'},
    {keypadKeyBox(3, 2), '.'},
    {keypadKeyBox(4, 1, 7), kEnterChar},
    {keypadKeyBox(4, 0), kBackspaceChar},
}};
inline constexpr std::array<Hotspot, 14> KeypadHotspots = hotspotsOf(kKeypadKeys);
// Draws the on-screen keypad in bright white on red at rows 11-21, columns
// 67-79 and loads KeypadHotspots into the main table.
void showKeypad(Console& con);

// A numeric field with the keypad shown beside it when there is a mouse (the area under
// the keypad saved and restored). The cursor is put at (row, col) first; the field is typed
// in the `field` role, and the normal colours are left in force. Returns the text typed,
// or nothing after F10.
std::optional<std::string> typeNumber(Console& con, int row, int col, int maxLen, Role field,
                                      bool signAndPoint, bool mouse);

// The Yes/No selector's layout: its box and its two answers, each clickable.
inline constexpr Box kYesNoBox{18, 36, 22, 43};
inline constexpr std::array<ClickBox, 2> kYesNoAnswers{
    {{{kYesNoBox.top + 1, kYesNoBox.left + 1, kYesNoBox.top + 1, kYesNoBox.right - 1}, 'Y'},
     {{kYesNoBox.bottom - 1, kYesNoBox.left + 1, kYesNoBox.bottom - 1, kYesNoBox.right - 1}, 'N'}}};
inline constexpr std::array<Hotspot, 2> YesNoHotspots = hotspotsOf(kYesNoAnswers);

// `text` centred on place::kCentreCol of `row`, in the colours in force.
void writeCentred(Console& con, int row, std::string_view text);

// The Yes/No selector: 'Y' or 'N', starting at `start`; nothing after F10.
std::optional<char> yesNo(Console& con, bool mouse, char start = 'Y');

// The section introduction's Press field: a click on it is Enter.
inline constexpr ClickBox kIntroPressField{{20, 48, 22, 61}, kEnterChar};
inline constexpr std::array<Hotspot, 1> SectionIntroHotspots{
    hotspotOf(kIntroPressField.box, kIntroPressField.code)};

// The section introduction window: kEnter or kEsc; nothing after F10. The title is 32
// characters, the lines 44.
std::optional<std::string> sectionIntro(Console& con, bool mouse, std::string_view title,
                                        const std::array<std::string_view, 3>& lines);

// A store that failed, over rows 10-15: the title, the reason (cut to two lines) and the
// choice of trying again (Enter) or giving up (Esc, whose meaning is shown beside its key).
// True to try again, false to give up, nothing after F10. The screen under it is put back.
inline constexpr std::string_view kGiveUp = " Give Up";
// Esc after a failure that came once the change was kept: the run goes on with it.
inline constexpr std::string_view kGoOn = " Go On";
std::optional<bool> offerRetry(Console& con, std::string_view title, std::string_view reason,
                               std::string_view escMeaning = kGiveUp);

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
                con.noteGivenUp(title);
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
            if (!offerRetry(con, done ? keptTitle : title, failure.what(), done ? kGoOn : kGiveUp)
                     .value_or(false)) {
                if (done) {
                    return;
                }
                con.noteGivenUp(title);
                throw;
            }
        }
    }
}

// storeOrGiveUp for a change made once and then run until it is done: `prepare` makes it at
// the first try (a failure there is offered again too), and each try runs what is left of
// it (`run()`). A failure that says it `stored()` came after the change took effect.
template <class Failure, class Prepare>
void runChangeOrGiveUp(Console& con, std::string_view title, std::string_view keptTitle,
                       Prepare&& prepare) {
    std::optional<std::invoke_result_t<Prepare&>> change;
    storeOrGiveUp<Failure>(
        con, title, keptTitle,
        [&] {
            if (!change) {
                change.emplace(prepare());
            }
            change->run();
        },
        [](const Failure& failure) { return failure.stored(); });
}

// The team grid's layout from its first row: team t's label (" A ") in columns 6-8, 24-26,
// 42-44 or 60-62 of row firstRow + 2 * ((t - 1) / 4), its name after it; the F10 key 14
// rows below the first, in columns 6-8. Records 1-28 of a grid's click areas are the team
// labels, record 29 the F10 key.
inline constexpr int kGridExitOffset = 14;
constexpr Box teamLabelBox(int firstRow, int team) {
    const int row = firstRow + 2 * ((team - 1) / 4);
    const int col = 6 + 18 * ((team - 1) % 4);
    return {row, col, row, col + 2};
}
constexpr Box gridExitBox(int firstRow) {
    return {firstRow + kGridExitOffset, 6, firstRow + kGridExitOffset, 8};
}
constexpr std::array<Hotspot, kGridRecords> teamGridHotspots(int firstRow) {
    std::array<Hotspot, kGridRecords> t{};
    for (int team = 1; team <= kGridTeams; ++team) {
        t[static_cast<std::size_t>(team - 1)] = hotspotOf(teamLabelBox(firstRow, team), team);
    }
    t[kGridTeams] = hotspotOf(gridExitBox(firstRow), kGridRecords);
    return t;
}
// The grid of the team picker in play-off weeks, and of the data section and the team
// schedules.
inline constexpr int kPlayoffGridRow = 4;
inline constexpr int kDataGridRow = 6;
inline constexpr std::array<Hotspot, kGridRecords> PickerGridHotspots =
    teamGridHotspots(kPlayoffGridRow);
inline constexpr std::array<Hotspot, kGridRecords> ScheduleGridHotspots =
    teamGridHotspots(kDataGridRow);

// The playoff adjustment at the end of the data section after week 17. The
// list table holds ScheduleGridHotspots; teamStatus holds the 28 teams' states
// (team 1 first). A team still selectable (non-zero) becomes inert and 0; a
// team done (0) becomes clickable two rows higher and 3. Record 29 moves to
// the play-off grid's F10 key. Without a mouse only teamStatus changes.
void playoffAdjust(Input& input, std::span<int> teamStatus, bool mousePresent);

// The 28-team letter grid from `row`, each team's name in the colour of its state in the
// model (states[0] and names[0] are team 1: teamStateRole). `row` ends at the last grid row (start
// + 12). Teams beyond the shorter of the two spans are not drawn.
void drawTeamGrid(Console& con, int& row, std::span<const int> states,
                  std::span<const std::string_view> names);
void drawTeamGrid(Console& con, int& row, std::span<const int> states,
                  std::span<const std::string> names);

// The key that leaves a team grid or the game list, at (row, col): "F10" blinking black on
// light grey, then " Exit LSM" in cyan on black, which stays in force.
void drawExitKey(Console& con, int row, int col);

// The two name fields of a matchup with "- AT -" between them.
void drawMatchupBoxes(Console& con);
// Blanks the analysis work area.
void clearWorkArea(Console& con);

}  // namespace linesmith::console
