// Windows as the screens draw them: a box, its frame and line style, the inside blanked in
// a colour, the black shadow beside and below it, and a title. A screen names its boxes
// once in its layout and draws them, and its click areas, from there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/attr.h"
#include "console/input.h"
#include "console/screen.h"

namespace linesmith::console {

class Console;

// A rectangle of cells, rows and columns counted from 1, both corners included.
struct Box {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    // The cells inside the frame.
    constexpr Box inside() const { return {top + 1, left + 1, bottom - 1, right - 1}; }
    constexpr bool contains(int row, int col) const {
        return row >= top && row <= bottom && col >= left && col <= right;
    }
    constexpr int width() const { return right - left + 1; }
    constexpr int height() const { return bottom - top + 1; }
    friend constexpr bool operator==(const Box&, const Box&) = default;
};

// Something a screen draws that a click may hit: its box and the code the click gives.
// A screen's layout holds these, and both the drawing and the click areas come from them:
// a new clickable box is one more ClickBox in the layout, drawn at its box, with
// hotspotsOf(layout) loaded into a table and the table's range waited on (Console::waitKey),
// which then reads a click on the box as its code.
struct ClickBox {
    Box box;
    int code = 0;
};

// The click area of a box.
constexpr Hotspot hotspotOf(const Box& box, int code) {
    return {static_cast<std::int16_t>(box.top), static_cast<std::int16_t>(box.left),
            static_cast<std::int16_t>(box.bottom), static_cast<std::int16_t>(box.right),
            static_cast<std::int16_t>(code)};
}
template <std::size_t N>
constexpr std::array<Hotspot, N> hotspotsOf(const std::array<ClickBox, N>& boxes) {
    std::array<Hotspot, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = hotspotOf(boxes[i].box, boxes[i].code);
    }
    return out;
}

// The black shadow a box casts: the two columns beside its right edge from its second row
// to its last, and the row below it from its third column to two past its right edge.
void drawShadow(Console& con, const Box& box);
// The same cells darkened instead: what is under the shadow stays readable in dark grey.
void drawGreyShadow(Console& con, const Box& box);

// A title written into a window after it is drawn, in the attribute given; the colours
// stay set to it and the cursor ends behind it.
struct WindowTitle {
    int row = 0;  // counted from the box's top row
    int col = 0;  // counted from the screen's first column
    std::string_view text;
    Role attr = attr::kNormal;
};

// A window: its box, the frame's attribute and line style, and by choice the inside
// blanked in an attribute before the frame is drawn, no shadow, and a title:
//   Window(box, attr::kPanel).filled(attr::kPanel).draw(con);
class Window {
  public:
    constexpr Window(Box box, Role frame, int style = frame::kSingle)
        : box_(box), frame_(frame), style_(style) {}
    constexpr Window& filled(Role inside) {
        fill_ = inside;
        return *this;
    }
    constexpr Window& withoutShadow() {
        shadow_ = Shadow::None;
        return *this;
    }
    constexpr Window& withGreyShadow() {
        shadow_ = Shadow::Grey;
        return *this;
    }
    constexpr Window& titled(const WindowTitle& title) {
        title_ = title;
        return *this;
    }
    constexpr const Box& box() const { return box_; }

    // Fill, frame, shadow, then the title.
    void draw(Console& con) const;

  private:
    Box box_;
    Role frame_;
    int style_;
    std::optional<Role> fill_;
    enum class Shadow { Black, Grey, None };
    Shadow shadow_ = Shadow::Black;
    std::optional<WindowTitle> title_;
};

// The places several screens share.
namespace place {
// The banner box along the top of the team and game screens; its text starts at
// kBannerTextCol of its middle row.
inline constexpr Box kBanner{1, 17, 3, 59};
inline constexpr int kBannerTextCol = 19;
// The boxes along the bottom of the team screens: the prompt, and the live clock beside it.
inline constexpr Box kPromptBox{22, 15, 24, 62};
inline constexpr Box kClockBox{22, 66, 24, 80};
// Where the live clock writes its 11 cells.
inline constexpr int kClockRow = kClockBox.top + 1;
inline constexpr int kClockCol = kClockBox.left + 2;
// The name fields of a matchup, visitor and home.
inline constexpr Box kVisitorNameBox{21, 18, 23, 31};
inline constexpr Box kHomeNameBox{21, 48, 23, 61};
// The row of the key bars.
inline constexpr int kBarRow = 25;
// The column a centred line is centred on, and the row of a question asked on a cleared
// screen before the Yes/No box.
inline constexpr int kCentreCol = 41;
inline constexpr int kQuestionRow = 11;
}  // namespace place

}  // namespace linesmith::console
