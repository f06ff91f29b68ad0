// Colours and attributes of the handicapping screens, named once.
#pragma once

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

}  // namespace linesmith::handicap::palette
