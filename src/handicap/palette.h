// Colours and attributes of the handicapping screens, named once.
#pragma once

#include <string>
#include <utility>

#include "console/menu_bar.h"
#include "console/screen.h"

namespace linesmith::handicap::palette {

using namespace console::color;

inline constexpr int kFrameBrown = 6;  // the banner frame and the matchup boxes
inline constexpr int kNameStrip = console::attr::kNameStrip;          // black on white: names, keys
inline constexpr int kBlinkingDefault = console::attr::kBlinkingKey;  // the default key of a prompt
inline constexpr int kMenuFlash = console::attr::kMenuFlash;       // a clicked menu key, at first
inline constexpr int kBetWindow = console::attr::kMenuBackground;  // white on blue
inline constexpr int kPickFrame = 7;      // the double frame around the pick
inline constexpr int kClickedNames = 15;  // a clicked game's names, bright white
// The menu bars: keys black on white, their meanings cyan on black.
inline constexpr console::MenuBarColors kMenuBar{kBlack, kLightGrey, kCyan, kBlack, kCyan, kBlack};
// A menu bar's prompt line: cyan on black, then light grey on black.
inline console::MenuPrompt menuPrompt(int row, int col, std::string text) {
    return {row, col, std::move(text), kCyan, kBlack, kLightGrey, kBlack};
}

}  // namespace linesmith::handicap::palette
