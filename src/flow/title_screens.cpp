// The title screen that opens every run and the exit screen of the orderly quit.
#include <array>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/input.h"
#include "console/window.h"
#include "flow/flow.h"

namespace linesmith::flow {

namespace {

using console::Console;
namespace attr = console::attr;
namespace glyph = console::glyph;
namespace color = console::color;

inline constexpr std::string_view kTitle = "Linesmith 1991";
inline constexpr std::string_view kChampionship = "SUPER BOWL XXV";
// The divider across the championship box: its frame sides replaced by T pieces.
const std::string kChampionshipDivider =
    glyph::boxLine(glyph::kDoubleEdgeRight, glyph::kHorizontal, 26, glyph::kDoubleEdgeLeft);
inline constexpr std::string_view kLoser = "Buffalo Bills       19";
inline constexpr std::string_view kWinner = "New York Giants     20";
inline constexpr std::string_view kLoading = "Loading Data...";

inline constexpr std::string_view kFarewell = "We Hope You Enjoyed Linesmith 1991.";
inline constexpr std::string_view kThankYou = "Thank You.";
inline constexpr std::string_view kEndButton = " End Linesmith";

// The fanfare: frequency in hertz and duration in ticks.
struct Note {
    int hz;
    int ticks;
};
inline constexpr Note kFanfare[] = {{400, 4}, {470, 4}, {600, 4}, {700, 8}, {600, 5}, {700, 10}};

inline constexpr int kTitlePause = 18;
inline constexpr int kBoxPause = 9;

// The title screen's boxes: the title bar and the last championship game, and where
// "Loading Data..." stands; the exit screen's farewell window.
constexpr console::Box kTitleBox{2, 25, 4, 57};
constexpr console::Box kChampionshipBox{18, 12, 23, 39};
constexpr int kLoadingRow = 20;
constexpr int kLoadingCol = 50;
constexpr console::Box kFarewellBox{2, 11, 16, 70};
// The exit screen's button, " ◄─┘ " before its label: a click on it is Enter.
constexpr console::ClickBox kExitButton{{23, 12, 23, 16}, console::kEnterChar};
inline constexpr int kButtonFlashTicks = 5;

// A text centred in a field of the given width, blank-padded on both sides.
std::string centred(std::string_view text, int width) {
    const int left = (width - static_cast<int>(text.size())) / 2;
    std::string out(static_cast<size_t>(left), ' ');
    out += text;
    out.resize(static_cast<size_t>(width), ' ');
    return out;
}

}  // namespace

void titleScreen(Console& con, bool silenceFanfare, bool pauses) {
    con.setColor(attr::kMenuBackground);
    con.clearScreen();

    // Title bar inside a frame, with its shadow.
    con.setColor(attr::kPanel);
    con.writeAt(kTitleBox.top + 1, kTitleBox.left + 1, centred(kTitle, kTitleBox.inside().width()));
    console::Window(kTitleBox, attr::kPanel).draw(con);

    if (!silenceFanfare) {
        for (const Note& n : kFanfare) {
            con.tone(n.hz, n.ticks);
        }
    }
    con.waitTicks(pauses ? kTitlePause : 0);

    // The last championship game.
    console::Window(kChampionshipBox, attr::kNameStrip, console::frame::kDouble)
        .filled(attr::kNameStrip)
        .draw(con);
    con.setColor(attr::kNameStrip);
    const int first = kChampionshipBox.top + 1;
    con.writeAt(first, kChampionshipBox.left + 7, kChampionship);
    con.writeAt(first + 1, kChampionshipBox.left, kChampionshipDivider);
    con.writeAt(first + 2, kChampionshipBox.left + 3, kLoser);
    con.writeAt(first + 3, kChampionshipBox.left + 3, kWinner);
    con.waitTicks(pauses ? kBoxPause : 0);

    con.setColor(attr::kMenuBackground);
    con.writeAt(kLoadingRow, kLoadingCol, kLoading);
    con.setColor(attr::kNormal);
    con.waitTicks(pauses ? kTitlePause : 0);
    // Keys pressed while the title showed must not reach the next screen.
    con.flushKeys();
}

void exitScreen(Console& con, bool mouse) {
    con.setColor(attr::kMenuBackground);
    con.mouseHide();
    con.clearScreen();

    console::Window(kFarewellBox, attr::kPanel, console::frame::kDouble)
        .filled(attr::kPanel)
        .draw(con);
    con.setColor(attr::kPanel);
    con.writeAt(kFarewellBox.top + 1, kFarewellBox.left + 5, kFarewell);
    con.writeAt(kFarewellBox.bottom - 1, kFarewellBox.left + 46, kThankYou);
    con.locate(std::nullopt, std::nullopt, 0);

    // The button: the Enter-key glyph in blue on white, then its label.
    const console::Box& button = kExitButton.box;
    con.locate(button.top, button.left);
    con.setColor(attr::kButtonGlyph);
    con.writeText(" ");
    con.writeText(glyph::kEnterKey);
    con.writeText(" ");
    con.setColor(attr::kMenuBackground);
    con.writeText(kEndButton);
    con.mouseShow();

    console::HotspotRange range;
    if (mouse) {
        con.loadHotspots(console::HotspotTableId::Second,
                         std::array{console::hotspotOf(button, kExitButton.code)});
        range.table = console::HotspotTableId::Second;
        range.count = 1;
    }
    while (!con.terminateRequested()) {
        console::KeyPress press = con.waitKey(range, mouse);
        if (con.terminateRequested()) {
            break;
        }
        if (press.key == console::kEnter) {
            con.recolorRect(button.top, button.left, button.bottom, button.right, attr::kPanel);
            con.waitTicks(kButtonFlashTicks);
            con.recolorRect(button.top, button.left, button.bottom, button.right, attr::kNameStrip);
            return;
        }
        con.errorBeep();
    }
}

}  // namespace linesmith::flow
