// CP437 characters the flow screens draw with.
#pragma once

#include <string_view>

namespace linesmith::flow::glyph {

// The Enter-key glyph: a left triangle, a line and a corner.
inline constexpr std::string_view kEnterKey = "\x11\xC4\xD9";

}  // namespace linesmith::flow::glyph
