#include "handicap/week_plays.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/console.h"
#include "console/menu_bar.h"
#include "console/window.h"

namespace linesmith::handicap {

namespace color = console::color;
namespace attr = console::attr;

namespace {

using console::Console;

constexpr int kBarRow = console::place::kBarRow;
constexpr int kPromptRow = 23;
constexpr int kEchoColumn = 36;
constexpr int kFeedbackTicks = 4;
const std::string kStars(60, '*');
// The plays screen: the row of stars, the last-game line and the count line, then a line
// per play from kFirstPlayRow (the team, its spread or "Pick 'em", the opponent), good
// luck below the last and the stars again.
constexpr int kStarsRow = 1;
constexpr int kStarsCol = 10;
constexpr int kLastGameRow = 2;
constexpr int kLastGameCol = 25;
constexpr int kCountRow = 4;
constexpr int kCountCol = 18;
constexpr int kFirstPlayRow = 6;
constexpr int kPlayTeamCol = 21;
constexpr int kPickEmCol = 31;
constexpr int kOpponentCol = 41;
constexpr int kGoodLuckCol = 56;

// A key of the bar shown as clicked: bright white on blue, then black on white.
void flashKey(Console& con, int code) {
    playsMenuBar().flash(con, code, kFeedbackTicks, attr::kNameStrip);
}

}  // namespace

// Record 1, a " B " key at column 17, is not drawn and never tested, but the table is
// loaded whole: the keys the screen tests are records 2 to 4.
const console::MenuBar& playsMenuBar() {
    static const console::MenuBar bar(
        kBarRow, console::bar_colors::kHandicap,
        {{17, " B ", "", 'B', false},
         {52, " C ", " Continue ", 'C'},
         {34, " P ", " Print Plays ", 'P'},
         {67, "F10", " Quit ", console::kMenuBarF10}},
        console::bar_colors::handicapPrompt(kPromptRow, 10, "Please enter your choice "));
    return bar;
}

Next showPlays(Session& session) {
    Console& con = session.console;
    const auto& model = session.model;
    con.clearScreen();
    con.setColor(attr::kNormal);
    con.writeAt(kStarsRow, kStarsCol, kStars);
    con.writeAt(kLastGameRow, kLastGameCol, "That's The Last Game ... ");
    con.writeAt(kCountRow, kCountCol, "There Are ");
    con.writeNumber(model.plays.count);
    con.writeText(" Plays For Week #");
    con.writeNumber(model.context.week);
    con.writeText(".  They Are:");
    int row = kFirstPlayRow;
    const int plays = std::clamp(model.plays.count, 0, league::kGameSlots);
    for (int i = 1; i <= plays; ++i, ++row) {
        const league::PlayEntry& play = model.plays.entries[static_cast<std::size_t>(i)];
        con.writeAt(row, kPlayTeamCol, play.team);
        if (play.spread != 0) {
            con.writeText(play.spread > 0 ? "   +" : "   -");
            con.writeNumber(std::fabs(play.spread));
        } else {
            con.writeAt(row, kPickEmCol, "Pick 'em");
        }
        con.writeAt(row, kOpponentCol, "vs. " + play.opponent);
    }
    con.writeAt(row + 1, kGoodLuckCol, "GOOD LUCK!!");
    con.writeAt(row + 2, kStarsCol, kStars);

    playsMenuBar().draw(con);
    playsMenuBar().drawPrompt(con, " P ");

    const bool mouse = session.mouse;
    if (mouse) {
        con.loadHotspots(console::HotspotTableId::Main, playsMenuBar().hotspots());
    }
    // Records 2 to 4: "C", "P" and F10.
    console::HotspotRange range;
    range.table = console::HotspotTableId::Main;
    range.first = 2;
    range.count = 3;
    range.convert = console::menuBarKeyForCode;
    range.highlight = attr::kMenuFlash;
    range.normal = attr::kNameStrip;
    range.ticks = kFeedbackTicks;
    std::string echoKey;
    for (;;) {
        const console::KeyPress press = con.waitKey(range, session.mouse);
        const std::string& key = press.key;
        if (key == console::kF10 || console::isKey(key, 'c')) {
            return Next::Quit;
        }
        if (console::isKey(key, 'p') || key == console::kEnter) {
            echoKey = key == console::kEnter ? "" : key;
            break;
        }
        con.errorBeep();
    }

    // The print step: from here on the keys flash as they are taken, typed or clicked.
    range.highlight.reset();
    for (;;) {
        con.locate(kPromptRow, kEchoColumn);
        con.setColor(attr::kNameStrip);
        con.writeText(echoKey);
        con.setColor(attr::kNormal);
        con.waitTicks(kFeedbackTicks);
        if (session.printBettingSummary) {
            if (session.printBettingSummary(session) == Next::Quit) {
                return Next::Quit;
            }
            if (mouse) {
                con.loadHotspots(console::HotspotTableId::Main, playsMenuBar().hotspots());
            }
        }
        playsMenuBar().drawPrompt(con, " C ");
        for (;;) {
            const console::KeyPress press = con.waitKey(range, session.mouse);
            if (press.key == console::kF10) {
                flashKey(con, console::kMenuBarF10);
                return Next::Quit;
            }
            if (console::isKey(press.key, 'c') || press.key == console::kEnter) {
                flashKey(con, 'C');
                return Next::Quit;
            }
            if (console::isKey(press.key, 'p')) {
                flashKey(con, 'P');
                echoKey = press.key;
                break;
            }
            con.errorBeep();
        }
    }
}

}  // namespace linesmith::handicap
