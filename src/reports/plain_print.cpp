/*
 * Reads rectangles of the console screen back as text, joins the lines into one page and sends a
 * page to the printer. titledScreenPage builds its page with screenLines and plainPage, while
 * printPage takes a finished page, runs printerPrompt first and sends the page only when the
 * answer is Print. A refused job goes to reportPrintFailure, which borrows part of one row for its
 * message and then restores it.
 */
#include "reports/plain_print.h"

#include "console/console.h"
#include "reports/betting_summary.h"  // kFormFeed

namespace linesmith::reports {

namespace {
constexpr int kFailureRow = 24;
constexpr int kFailureCol = 47;
constexpr int kFailureTicks = 18;
}  // namespace

std::vector<std::string> screenLines(const console::Screen& screen, int row1, int col1, int row2,
                                     int col2) {
    std::vector<std::string> lines;
    for (int row = row1; row <= row2; ++row) {
        std::string line;
        for (int col = col1; col <= col2; ++col) {
            const int ch = screen.readChar(row, col);
            line.push_back(ch >= 32 && ch < 127 ? static_cast<char>(ch) : ' ');
        }
        // For a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole line is
        // erased and an empty line is kept in its place.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string plainPage(const std::vector<std::string>& lines) {
    std::string page;
    for (const std::string& line : lines) {
        page += line;
        page += '\n';
    }
    page += kFormFeed;
    page += '\n';
    return page;
}

std::string titledScreenPage(const console::Screen& screen, ScreenArea title, ScreenArea body) {
    std::vector<std::string> lines =
        screenLines(screen, title.row1, title.col1, title.row2, title.col2);
    for (std::string& line : lines) {
        // A blank title row gives npos as the count, which empties the line.
        line.erase(0, line.find_first_not_of(' '));
    }
    lines.emplace_back();
    for (std::string& line : screenLines(screen, body.row1, body.col1, body.row2, body.col2)) {
        lines.push_back(std::move(line));
    }
    return plainPage(lines);
}

void reportPrintFailure(console::Console& con, int row, int col) {
    // The text is 24 characters long, so at column 47 the saved area ends at column 70.
    const int lastCol = col + static_cast<int>(kPrintFailedText.size()) - 1;
    con.mouseHide();
    con.saveRect(row, col, row, lastCol);
    con.locate(row, col);
    const int fg = con.screen().foreground();
    const int bg = con.screen().background();
    con.setColor(console::attr::kErrorLabel);
    con.writeText(kPrintFailedText);
    con.screen().setColor(fg, bg);  // the caller's colours, whatever they were
    con.mouseShow();
    con.errorBeep();
    con.waitTicks(kFailureTicks);
    con.mouseHide();
    con.restoreRect(row, col, row, lastCol);
    con.mouseShow();
}

std::optional<PrintAnswer> printPage(console::Console& con, std::string_view page, int base) {
    const std::optional<PrintAnswer> answer = printerPrompt(con, base);
    // The answer stays Print when the job is refused; the failure is only shown on screen.
    if (answer == PrintAnswer::Print && !con.services().print(page)) {
        reportPrintFailure(con, kFailureRow, kFailureCol);
    }
    return answer;
}

}  // namespace linesmith::reports
