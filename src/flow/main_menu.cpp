// The main menu, the Data Section and the section introductions.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/widgets.h"
#include "console/window.h"
#include "flow/flow.h"
#include "flow/menu_texts.h"
#include "flow/week_rules.h"

namespace linesmith::flow {

namespace {

using console::Console;
namespace attr = console::attr;
namespace glyph = console::glyph;
namespace color = console::color;

// A menu item: its label, and the label's columns greyed out when it cannot be chosen.
struct MenuItem {
    std::string_view label;
    int dimFirst = 0;
    int dimLast = 0;
};
inline constexpr std::array<MenuItem, 4> kMainItems{{{"      Data Section       ", 34, 51},
                                                     {" Game Selection Section  ", 32, 53},
                                                     {"   Run This Weeks Games  ", 34, 53},
                                                     {"   The Week In Review    ", 34, 51}}};
inline constexpr std::array<MenuItem, 3> kDataItems{{{"       Data Entry        ", 0, 0},
                                                     {"  Teams vs. The Spread   ", 0, 0},
                                                     {"     Team Schedules      ", 0, 0}}};
// The main menu's panel from row 2, its items from row 3; the Data Section's from 7 and 8.
inline constexpr int kMainPanelTop = 2;
inline constexpr int kMainFirstItemRow = 3;
inline constexpr int kDataPanelTop = 7;
inline constexpr int kDataFirstItemRow = 8;
// The notices before game selection: up to three lines centred on the screen, the key
// below them.
inline constexpr std::array<int, 3> kNoticeRows{8, console::place::kQuestionRow, 13};
inline constexpr int kNoticeKeyRow = 17;
inline constexpr int kNoticeKeyCol = 32;
enum MainItem { kDataSectionItem, kGameSelectionItem, kRerunItem, kReviewItem };
// 22 characters, filling columns 28 to 49 inside the title frame at 27 and 50.
inline constexpr std::string_view kDataTitle = "    Data   Section    ";

inline constexpr int kMenuFlashTicks = 5;

// The layout of the two function-key menus: a red panel down to row 22 and items five
// rows apart, each a key box (" F1  ") and a label box beside it.
constexpr int kItemSpacing = 5;
constexpr console::Box panelBox(int top) {
    return {top, 16, 22, 61};
}
constexpr console::Box keyBox(int row) {
    return {row, 19, row + 2, 25};
}
constexpr console::Box labelBox(int row) {
    return {row, 30, row + 2, 56};
}
constexpr console::Box kDataTitleBox{2, 27, 4, 50};

// The first row of item i of a menu whose items start at `firstRow`.
constexpr int itemRow(int firstRow, int i) {
    return firstRow + kItemSpacing * i;
}
// The click areas of a menu's items: the inside of each key box, F1 onwards.
template <std::size_t N>
std::array<console::Hotspot, N> menuHotspots(int firstRow) {
    std::array<console::Hotspot, N> records{};
    for (std::size_t i = 0; i < N; ++i) {
        const int row = itemRow(firstRow, static_cast<int>(i));
        records[i] =
            console::hotspotOf(keyBox(row).inside(), console::scan::kF1 + static_cast<int>(i));
    }
    return records;
}

// The red panel of a menu from `top` to row 22 with its shadow.
void drawPanel(Console& con, int top) {
    console::Window(panelBox(top), attr::kPanel).filled(attr::kPanel).draw(con);
}

// Item `number` with its first row: the key frame " F1  " and the label frame, each with
// its shadow.
void drawItem(Console& con, int row, int number, std::string_view label) {
    const console::Box key = keyBox(row);
    const console::Box text = labelBox(row);
    console::Window(key, attr::kMenuKeyFrame, console::frame::kDouble).draw(con);
    console::Window(text, attr::kMenuKeyFrame, console::frame::kDouble).draw(con);
    con.setColor(attr::kMenuBackground);
    con.writeAt(key.top + 1, key.left + 1, " F" + std::to_string(number) + "  ");
    con.writeAt(text.top + 1, text.left + 1, label);
}

console::HotspotRange menuRange(int count) {
    console::HotspotRange range;
    range.table = console::HotspotTableId::Main;
    range.count = count;
    // The menu loops compare key names only, so a hotspot's code has to be turned into one here.
    range.convert = [](int code) { return console::functionMenuKeyForCode(code); };
    range.highlight = attr::kNameStrip;
    range.normal = attr::kMenuKeyFrame;
    range.ticks = kMenuFlashTicks;
    return range;
}

}  // namespace

Next mainMenu(Session& s, const Sections& sections) {
    Console& con = s.console;
    const league::WeekContext& ctx = s.model.context;
    con.mouseHide();
    con.setColor(attr::kMenuBackground);
    con.clearScreen();
    drawPanel(con, kMainPanelTop);
    for (int i = 0; i < static_cast<int>(kMainItems.size()); ++i) {
        drawItem(con, itemRow(kMainFirstItemRow, i), i + 1,
                 kMainItems[static_cast<size_t>(i)].label);
    }
    const bool afterLastWeek = ctx.week == league::kAfterLastWeek;
    // The stored games run again only in their own week: another week would read its own
    // count of games, past the stored ones, and store them as its own.
    const bool rerunOffered =
        !afterLastWeek && ctx.reviewState == league::kUnreviewedGames && ctx.week == ctx.storedWeek;
    std::vector<MainItem> dims;
    if (ctx.reviewState == league::kNothingToReview) {
        dims.push_back(kReviewItem);
    }
    if (!rerunOffered) {
        dims.push_back(kRerunItem);
    }
    if (afterLastWeek) {
        dims.push_back(kDataSectionItem);
        dims.push_back(kGameSelectionItem);
    }
    for (const MainItem i : dims) {
        const MenuItem& item = kMainItems[static_cast<size_t>(i)];
        const int row = labelBox(itemRow(kMainFirstItemRow, i)).top + 1;
        con.recolorRect(row, item.dimFirst, row, item.dimLast, attr::kDisabledItem);
    }
    if (s.mouse) {
        con.loadHotspots(console::HotspotTableId::Main,
                         menuHotspots<kMainItems.size()>(kMainFirstItemRow));
    }
    const console::HotspotRange range = menuRange(4);
    while (true) {
        const std::string key = con.waitKey(range, s.mouse).key;
        if (key == console::kF10) {
            return Next::Quit;
        }
        if (key == console::kF1 && !afterLastWeek) {
            return Next::DataSection;
        }
        if (key == console::kF2 && !afterLastWeek && sections.gameSelection) {
            return Next::GameSelection;
        }
        if (key == console::kF3 && rerunOffered && sections.rerun) {
            return Next::Rerun;
        }
        if (key == console::kF4 && ctx.reviewState != league::kNothingToReview && sections.review) {
            return Next::Review;
        }
        con.errorBeep();
    }
}

std::optional<Next> guardStoredWeek(Session& s) {
    Console& con = s.console;
    const league::WeekContext& ctx = s.model.context;
    const int reviewed = ctx.weekTally.reviewed;
    const int notReviewed = std::max(ctx.storedWeekGames - reviewed, 0);
    const bool sameWeek = ctx.week == ctx.storedWeek;
    const bool begun = sameWeek && ctx.reviewState != league::kNothingToReview && reviewed > 0;
    const bool replaces = !sameWeek && ctx.reviewState == league::kUnreviewedGames;
    if (!begun && !replaces) {
        return std::nullopt;
    }
    const std::string week = std::to_string(ctx.storedWeek);
    con.mouseHide();
    con.setColor(attr::kNormal);
    con.clearScreen();
    if (replaces) {
        // The settled games of that week go into the season when the new week is stored.
        console::writeCentred(con, kNoticeRows[0],
                              "Week " + week + " Has " + std::to_string(notReviewed) + " Game" +
                                  (notReviewed == 1 ? "" : "s") + " Not Reviewed");
        console::writeCentred(con, kNoticeRows[1], "Replace Them ?");
        const std::optional<char> answer = console::yesNo(con, s.mouse, 'N');
        if (!answer) {
            return Next::Quit;
        }
        if (*answer == 'Y') {
            return std::nullopt;
        }
        return Next::MainMenu;
    }
    // Selecting the games again would store the settled ones as new.
    if (notReviewed > 0) {
        console::writeCentred(con, kNoticeRows[0], "The Review Of Week # " + week + " Has Begun.");
        console::writeCentred(con, kNoticeRows[1], "Run This Weeks Games Changes");
        console::writeCentred(con, kNoticeRows[2], "The Games Not Yet Reviewed.");
    } else {
        console::writeCentred(con, kNoticeRows[0], "Week # " + week + " Has Been Reviewed.");
        console::writeCentred(con, kNoticeRows[1], "Its Games Stay As They Were Stored.");
    }
    con.locate(kNoticeKeyRow, kNoticeKeyCol);
    con.writeText(std::string(glyph::kEnterKey) + " = Main Menu");
    for (;;) {
        const std::string key = con.waitKey().key;
        if (key == console::kF10) {
            return Next::Quit;
        }
        if (key == console::kEnter || key == console::kEsc) {
            return Next::MainMenu;
        }
        con.errorBeep();
    }
}

Next dataSection(Session& s, const Sections& sections) {
    Console& con = s.console;
    con.mouseHide();
    con.setColor(attr::kMenuBackground);
    con.clearScreen();
    drawPanel(con, kDataPanelTop);
    console::Window(kDataTitleBox, attr::kSectionTitleFrame, console::frame::kDouble).draw(con);
    con.setColor(attr::kSectionTitleFrame);
    con.writeAt(kDataTitleBox.top + 1, kDataTitleBox.left + 1, kDataTitle);
    for (int i = 0; i < static_cast<int>(kDataItems.size()); ++i) {
        drawItem(con, itemRow(kDataFirstItemRow, i), i + 1,
                 kDataItems[static_cast<size_t>(i)].label);
    }
    if (s.mouse) {
        con.loadHotspots(console::HotspotTableId::Main,
                         menuHotspots<kDataItems.size()>(kDataFirstItemRow));
    }
    console::HotspotRange range = menuRange(3);
    range.rightClickEsc = true;
    while (true) {
        const std::string key = con.waitKey(range, s.mouse).key;
        if (key == console::kF10) {
            return Next::Quit;
        }
        if (key == console::kEsc) {
            return Next::MainMenu;
        }
        if (key == console::kF1 && sections.dataEntry) {
            return Next::DataEntry;
        }
        if (key == console::kF2 && sections.chart) {
            return Next::Chart;
        }
        if (key == console::kF3 && sections.schedules) {
            return Next::Schedules;
        }
        con.errorBeep();
    }
}

}  // namespace linesmith::flow
