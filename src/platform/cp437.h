#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace linesmith::platform {

// The character set of the 80x25 screen: each cell holds a CP437 code, and the
// terminal shows it as the Unicode character that the PC's ROM font drew.
// Code 0 shows as a blank, as it did on the PC.
char32_t cp437ToUnicode(std::uint8_t code);

// The reverse map, for characters typed on the keyboard: the CP437 code of a
// Unicode character, or nothing when the character set has none.
std::optional<std::uint8_t> unicodeToCp437(char32_t ch);

// UTF-8 bytes of a code point (invalid code points become U+FFFD).
std::string utf8Encode(char32_t ch);

}  // namespace linesmith::platform
