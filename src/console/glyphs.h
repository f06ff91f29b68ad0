// The CP437 characters the screens draw boxes and keys with, named once, and
// the box lines made of them.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace linesmith::console::glyph {

// Keys and marks.
inline constexpr char kLeftTriangle = '\x11';
inline constexpr char kArrowUp = '\x18';
inline constexpr char kArrowDown = '\x19';
inline constexpr char kMediumShade = '\xB1';
inline constexpr char kSmallSquare = '\xFE';

// Single lines.
inline constexpr char kHorizontal = '\xC4';
inline constexpr char kVertical = '\xB3';
inline constexpr char kBottomRight = '\xD9';
inline constexpr char kCross = '\xC5';
inline constexpr char kTeeUp = '\xC1';  // a horizontal with a line going up

// Double lines.
inline constexpr char kDoubleHorizontal = '\xCD';
inline constexpr char kDoubleVertical = '\xBA';
inline constexpr char kDoubleTopLeft = '\xC9';
inline constexpr char kDoubleTopRight = '\xBB';
inline constexpr char kDoubleBottomLeft = '\xC8';
inline constexpr char kDoubleBottomRight = '\xBC';
inline constexpr char kDoubleTeeRight = '\xCC';  // the left edge, a double line going right
inline constexpr char kDoubleTeeLeft = '\xB9';   // the right edge, a double line going left

// Double and single lines meeting.
inline constexpr char kDoubleTeeDown = '\xD1';    // a double horizontal, a single line down
inline constexpr char kDoubleTeeUp = '\xCF';      // a double horizontal, a single line up
inline constexpr char kDoubleEdgeRight = '\xC7';  // a double left edge, a single line right
inline constexpr char kDoubleEdgeLeft = '\xB6';   // a double right edge, a single line left

// The Enter key: a left triangle, a line and a corner.
inline constexpr char kEnterKeyText[] = {kLeftTriangle, kHorizontal, kBottomRight, '\0'};
inline constexpr std::string_view kEnterKey{kEnterKeyText, 3};

// A run of one character in a box line, closed by another (a junction or the right edge).
struct BoxSpan {
    char fill;
    int count;
    char end;
};

// A box line: its left edge, then each span.
inline std::string boxLine(char left, std::initializer_list<BoxSpan> spans) {
    std::string line(1, left);
    for (const BoxSpan& span : spans) {
        line.append(static_cast<std::size_t>(span.count > 0 ? span.count : 0), span.fill);
        line += span.end;
    }
    return line;
}

// A box line of one span: `left`, `count` times `fill`, `right`.
inline std::string boxLine(char left, char fill, int count, char right) {
    return boxLine(left, {{fill, count, right}});
}

}  // namespace linesmith::console::glyph
