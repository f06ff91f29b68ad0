/*
 * Builds the report screens' menu bar and handles the keys they have in common. A key it does not
 * know comes back as None, and the screen then deals with it itself.
 */
#include "reports/report_bar.h"

#include <utility>

#include "console/console.h"
#include "console/hotspots.h"
#include "reports/plain_print.h"

namespace linesmith::reports {

console::MenuBar reportBar(std::vector<console::MenuBarEntry> entries, console::Role after) {
    if (!entries.empty()) {
        entries.front().blinking = true;
    }
    return console::MenuBar(kBarRow, console::bar_colors::report(after), std::move(entries));
}

BarAction sharedBarKey(console::Console& con, std::string_view key, const console::MenuBar& bar,
                       int printFlashTicks, const std::function<std::string()>& page) {
    if (key == console::kF10) {
        bar.flash(con, console::kMenuBarF10, 1);
        return BarAction::Quit;
    }
    if (key == console::kEsc) {
        return BarAction::Leave;
    }
    if (console::isKey(key, 'C')) {
        bar.flash(con, 'C', 1);
        return BarAction::Leave;
    }
    if (console::isKey(key, 'P')) {
        bar.flash(con, 'P', printFlashTicks);
        // Esc in the printer step is still an answer, so it gives Printed too; only the empty
        // optional left by F10 gives Quit.
        return printPage(con, page()) ? BarAction::Printed : BarAction::Quit;
    }
    return BarAction::None;
}

}  // namespace linesmith::reports
