// The conversion of a clicked code into the key it stands for. The click areas themselves
// come from the layouts of the screens and widgets that draw them (console/window.h's
// ClickBox; the menu bars make theirs from the keys they draw, console/menu_bar.h).
#pragma once

#include <span>
#include <string>

#include "console/input.h"

namespace linesmith::console {

// Codes of the team grids: 1-28 the teams, 29 the F10 key.
inline constexpr int kGridTeams = 28;
inline constexpr int kGridRecords = 29;  // the 28 teams and the F10 label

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

}  // namespace linesmith::console
