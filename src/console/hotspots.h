// The built-in hotspot tables the screens load, and the conversion of a
// clicked code into the key it stands for. The menu bars make their own tables from the
// keys they draw (console/menu_bar.h).
#pragma once

#include <array>
#include <span>
#include <string>

#include "console/input.h"

namespace linesmith::console {

// Week and date selection: the date lines; a click reports the line's position 1-4.
inline constexpr std::array<Hotspot, 4> WeekListHotspots{
    {{9, 69, 9, 78, -1}, {11, 69, 11, 78, -1}, {13, 69, 13, 78, -1}, {15, 69, 15, 78, -1}}};
// The vig choice: 1 = 0 %, 2 = 10 %, 3 = Esc.
inline constexpr std::array<Hotspot, 3> VigHotspots{
    {{24, 44, 24, 46, 1}, {24, 50, 24, 52, 2}, {10, 41, 10, 46, 3}}};
// Main menu: F1-F4 (codes 59-62).
inline constexpr std::array<Hotspot, 4> MainMenuHotspots{{{4, 20, 4, 24, scan::kF1},
                                                          {9, 20, 9, 24, scan::kF2},
                                                          {14, 20, 14, 24, scan::kF3},
                                                          {19, 20, 19, 24, scan::kF4}}};
// Data section menu: F1-F3.
inline constexpr std::array<Hotspot, 3> DataMenuHotspots{
    {{9, 20, 9, 24, scan::kF1}, {14, 20, 14, 24, scan::kF2}, {19, 20, 19, 24, scan::kF3}}};
// The numeric keypad: "1"-"9", "0", "-", ".", Enter, Backspace.
inline constexpr std::array<Hotspot, 14> KeypadHotspots{{{12, 68, 12, 70, '1'},
                                                         {12, 72, 12, 74, '2'},
                                                         {12, 76, 12, 78, '3'},
                                                         {14, 68, 14, 70, '4'},
                                                         {14, 72, 14, 74, '5'},
                                                         {14, 76, 14, 78, '6'},
                                                         {16, 68, 16, 70, '7'},
                                                         {16, 72, 16, 74, '8'},
                                                         {16, 76, 16, 78, '9'},
                                                         {18, 72, 18, 74, '0'},
                                                         {18, 68, 18, 70, '-'},
                                                         {18, 76, 18, 78, '.'},
                                                         {20, 72, 20, 78, kEnterChar},
                                                         {20, 68, 20, 70, kBackspaceChar}}};
// Bet window: "1", "2", and "C" (the third is loaded only when cancel is offered).
inline constexpr std::array<Hotspot, 3> BetHotspots{
    {{17, 19, 17, 29, '1'}, {18, 19, 18, 29, '2'}, {19, 9, 19, 11, 'C'}}};
// Score confirmation: "Y", "N", "S".
inline constexpr std::array<Hotspot, 3> ScoresCorrectHotspots{
    {{14, 44, 14, 46, 'Y'}, {14, 48, 14, 49, 'N'}, {14, 51, 14, 54, 'S'}}};
// Yes/No selector: "Y", "N".
inline constexpr std::array<Hotspot, 2> YesNoHotspots{
    {{19, 37, 19, 42, 'Y'}, {21, 37, 21, 42, 'N'}}};
// Exit screen: Enter.
inline constexpr std::array<Hotspot, 1> ExitHotspots{{{23, 12, 23, 16, kEnterChar}}};
// The section introduction's Press field: Enter.
inline constexpr std::array<Hotspot, 1> SectionIntroHotspots{{{20, 48, 22, 61, kEnterChar}}};

inline constexpr int kGridTeams = 28;
inline constexpr int kGridRecords = 29;     // the 28 teams and the F10 label
inline constexpr int kGridExitOffset = 14;  // the F10 label's row below the grid's first row

// A team grid whose first row is `firstRow`: records 1-28 are the teams in
// reading order over the labels in columns 6-8, 24-26, 42-44, 60-62 of rows
// firstRow, firstRow + 2, ..., firstRow + 12; record 29 is the F10 label at
// row firstRow + 14, columns 6-8.
constexpr std::array<Hotspot, kGridRecords> teamGridHotspots(int firstRow) {
    std::array<Hotspot, kGridRecords> t{};
    for (int team = 1; team <= kGridTeams; ++team) {
        const int row = firstRow + 2 * ((team - 1) / 4);
        const int col = 6 + 18 * ((team - 1) % 4);
        t[static_cast<std::size_t>(team - 1)] =
            Hotspot{static_cast<std::int16_t>(row), static_cast<std::int16_t>(col),
                    static_cast<std::int16_t>(row), static_cast<std::int16_t>(col + 2),
                    static_cast<std::int16_t>(team)};
    }
    const auto f10Row = static_cast<std::int16_t>(firstRow + kGridExitOffset);
    t[kGridTeams] = Hotspot{f10Row, 6, f10Row, 8, kGridRecords};
    return t;
}
// The team picker in playoff weeks (grid from row 4).
inline constexpr std::array<Hotspot, kGridRecords> PickerGridHotspots = teamGridHotspots(4);
// The team picker in the data section and the team schedules (grid from row 6).
inline constexpr std::array<Hotspot, kGridRecords> ScheduleGridHotspots = teamGridHotspots(6);

// The game list: up to 14 games and the record after the last game (F10).
inline constexpr std::array<Hotspot, 15> GameListHotspots{{{4, 6, 4, 8, 1},
                                                           {4, 42, 4, 44, 2},
                                                           {6, 6, 6, 8, 3},
                                                           {6, 42, 6, 44, 4},
                                                           {8, 6, 8, 8, 5},
                                                           {8, 42, 8, 44, 6},
                                                           {10, 6, 10, 8, 7},
                                                           {10, 42, 10, 44, 8},
                                                           {12, 6, 12, 8, 9},
                                                           {12, 42, 12, 44, 10},
                                                           {14, 6, 14, 8, 11},
                                                           {14, 42, 14, 44, 12},
                                                           {16, 6, 16, 8, 13},
                                                           {16, 42, 16, 44, 14},
                                                           {18, 6, 18, 8, 15}}};

// Code conversion. A code 1-255 is the one-character key with that code;
// 0 and codes outside 1-255 give an empty text.
std::string keyForCode(int code);
// On the menu bars code 11 (kMenuBarF10) is F10.
std::string menuBarKeyForCode(int code);
// On the two function-key menus codes 59-62 are F1-F4.
std::string functionMenuKeyForCode(int code);
// On the team grids 1-26 are "A"-"Z", 27 and 28 are "1" and "2", 29 is F10.
std::string gridKeyForCode(int code);
// On the game list 1..games are "A" onwards and games + 1 is F10.
std::string gameListKeyForCode(int code, int games);
// The team letter of team 1-28 ("A"-"Z", "1", "2"); 0 outside.
char teamLetter(int team);
// The team 1-28 of a letter key (either case), 0 for any other key.
int teamForKey(std::string_view key);

// The playoff adjustment at the end of the data section after week 17. The
// list table holds ScheduleGridHotspots; teamStatus holds the 28 teams' states
// (team 1 first). A team still selectable (non-zero) becomes inert and 0; a
// team done (0) becomes clickable two rows higher and 3. Record 29 moves to
// row 18. Without a mouse only teamStatus changes.
void playoffAdjust(Input& input, std::span<int> teamStatus, bool mousePresent);

}  // namespace linesmith::console
