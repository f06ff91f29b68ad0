#include "reports/report_bar.h"

#include "console/console.h"
#include "reports/plain_print.h"

namespace linesmith::reports {

namespace color = console::color;

void writeAt(console::Console& con, int row, int col, std::string_view text, int fg, int bg) {
    con.locate(row, col);
    con.setColor(fg, bg);
    con.writeText(text);
}

void drawReportBar(console::Console& con, const ReportBar& bar, int background) {
    writeAt(con, kBarRow, bar.first.col, bar.first.key, color::kBlack + color::kBlink,
            color::kBrightWhite);
    con.setColor(color::kBrightWhite, color::kBlack);
    con.writeText(bar.first.label);
    for (const BarKey* key : {&bar.print, &bar.cont, &bar.quit}) {
        writeAt(con, kBarRow, key->col, key->key, color::kBlack, color::kBrightWhite);
        con.setColor(color::kBrightWhite, color::kBlack);
        con.writeText(key->label);
    }
    con.setColor(color::kLightGrey, background);
}

void flashBarKey(console::Console& con, const BarKey& key, int ticks) {
    con.recolorRect(kBarRow, key.col, kBarRow, key.lastCol(), console::attr::kMenuFlash);
    con.waitTicks(ticks);
}

BarAction sharedBarKey(console::Console& con, std::string_view key, const ReportBar& bar,
                       int printFlashTicks, const std::function<std::string()>& page) {
    if (key == console::kF10) {
        flashBarKey(con, bar.quit, 1);
        return BarAction::Quit;
    }
    if (key == console::kEsc) {
        return BarAction::Leave;
    }
    if (console::isKey(key, 'C')) {
        flashBarKey(con, bar.cont, 1);
        return BarAction::Leave;
    }
    if (console::isKey(key, 'P')) {
        flashBarKey(con, bar.print, printFlashTicks);
        return printPage(con, page()) == PrintAnswer::Quit ? BarAction::Quit : BarAction::Printed;
    }
    return BarAction::None;
}

}  // namespace linesmith::reports
