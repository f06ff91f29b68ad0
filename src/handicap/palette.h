// The menu-bar style of the handicapping screens; their colours are named in console/attr.h.
#pragma once

#include <string>
#include <utility>

#include "console/menu_bar.h"
#include "console/screen.h"

namespace linesmith::handicap::palette {

using namespace console::color;

// The menu bars: keys black on white, their meanings cyan on black.
inline constexpr console::MenuBarColors kMenuBar{kBlack, kLightGrey, kCyan, kBlack, kCyan, kBlack};
// A menu bar's prompt line: cyan on black, then light grey on black.
inline console::MenuPrompt menuPrompt(int row, int col, std::string text) {
    return {row, col, std::move(text), kCyan, kBlack, kLightGrey, kBlack};
}

}  // namespace linesmith::handicap::palette
