// The title screen that opens every run and the exit screen of the orderly quit.
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/input.h"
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

void titleScreen(Console& con, bool silenceFanfare) {
    con.setColor(color::kLightGrey, color::kBlue);
    con.clearScreen();

    // Title bar, columns 26-56 of row 3 inside a frame, with its shadow.
    con.locate(3, 26);
    con.setColor(color::kLightGrey, color::kRed);
    con.writeText(centred(kTitle, 31));
    con.drawFrame(2, 25, 4, 57, console::frame::kSingle, attr::kPanel);
    con.fillRect(3, 58, 4, 59, attr::kShadow);
    con.fillRect(5, 27, 5, 59, attr::kShadow);

    if (!silenceFanfare) {
        for (const Note& n : kFanfare) {
            con.tone(n.hz, n.ticks);
        }
    }
    con.waitTicks(kTitlePause);

    // The last championship game.
    con.drawFrame(18, 12, 23, 39, console::frame::kDouble, attr::kNameStrip);
    con.fillRect(19, 13, 22, 38, attr::kNameStrip);
    con.fillRect(19, 40, 23, 41, attr::kShadow);
    con.fillRect(24, 14, 24, 41, attr::kShadow);
    con.setColor(color::kBlack, color::kLightGrey);
    con.locate(19, 19);
    con.writeText(kChampionship);
    con.locate(20, 12);
    con.writeText(kChampionshipDivider);
    con.locate(21, 15);
    con.writeText(kLoser);
    con.locate(22, 15);
    con.writeText(kWinner);
    con.waitTicks(kBoxPause);

    con.locate(20, 50);
    con.setColor(color::kLightGrey, color::kBlue);
    con.writeText(kLoading);
    con.setColor(color::kLightGrey, color::kBlack);
    con.waitTicks(kTitlePause);
    // Keys pressed while the title showed must not reach the next screen.
    con.flushKeys();
}

void exitScreen(Console& con, bool mouse) {
    con.setColor(color::kLightGrey, color::kBlue);
    con.mouseHide();
    con.clearScreen();

    con.fillRect(3, 12, 15, 69, attr::kPanel);
    con.setColor(color::kLightGrey, color::kRed);
    con.locate(3, 16);
    con.writeText(kFarewell);
    con.locate(15, 57);
    con.writeText(kThankYou);
    con.drawFrame(2, 11, 16, 70, console::frame::kDouble, attr::kPanel);
    con.fillRect(3, 71, 16, 72, attr::kShadow);
    con.fillRect(17, 13, 17, 72, attr::kShadow);
    con.locate(std::nullopt, std::nullopt, 0);

    // The button: the Enter-key glyph in blue on white, then its label.
    con.locate(23, 12);
    con.setColor(color::kBlue, color::kLightGrey);
    con.writeText(" ");
    con.writeText(glyph::kEnterKey);
    con.writeText(" ");
    con.setColor(color::kLightGrey, color::kBlue);
    con.writeText(kEndButton);
    con.mouseShow();

    console::HotspotRange range;
    if (mouse) {
        con.loadHotspots(console::HotspotTableId::Second, console::ExitHotspots);
        range.table = console::HotspotTableId::Second;
        range.count = static_cast<int>(console::ExitHotspots.size());
    }
    while (!con.terminateRequested()) {
        console::KeyPress press = con.waitKey(range, mouse);
        if (con.terminateRequested()) {
            break;
        }
        if (press.key == console::kEnter) {
            con.recolorRect(23, 12, 23, 16, attr::kPanel);
            con.waitTicks(kButtonFlashTicks);
            con.recolorRect(23, 12, 23, 16, attr::kNameStrip);
            return;
        }
        con.errorBeep();
    }
}

}  // namespace linesmith::flow
