/*
 * Shows the teams' spread records, past seasons and current, one conference to a page, and runs
 * the screen's key loop. runSpreadChart copies the current records from the league file once,
 * draws the window, then calls drawPage and drawBar for the conference held in its local variable
 * shown. Each key goes to sharedBarKey first; Enter, which that leaves alone, flips shown and
 * draws page and bar again. drawPage does not clear the window, so its text must cover whatever
 * the previous page left in the same cells.
 */
#include "reports/spread_chart.h"

#include <algorithm>
#include <array>
#include <vector>

#include "console/console.h"
#include "console/window.h"
#include "league/league_file.h"
#include "league/model.h"
#include "league/season_files.h"
#include "league/teams.h"
#include "reports/plain_print.h"
#include "reports/report_bar.h"
#include "session/session.h"

namespace linesmith::reports {

namespace {

using console::Console;
using console::kEnterChar;
namespace attr = console::attr;
namespace color = console::color;

// The chart's blue window: the title in its top line, the conference and its underline,
// the heading and its rule, then a row per team.
constexpr console::Box kWindow{1, 16, 22, 64};
constexpr int kTitleCol = 28;
constexpr int kConferenceRow = 3;
constexpr int kConferenceCol = 38;
constexpr int kHeadingRow = 5;
constexpr int kHeadingCol = 21;
constexpr int kFirstTeamRow = 7;
constexpr int kTeamCol = 19;
constexpr int kTeamsPerConference = 14;
// The first letter of the conference the Enter key offers.
constexpr int kOfferedLetterCol = 32;

std::string_view conferenceName(league::Conference c) {
    return c == league::Conference::Nfc ? "NFC" : "AFC";
}
league::Conference other(league::Conference c) {
    return c == league::Conference::Nfc ? league::Conference::Afc : league::Conference::Nfc;
}

// A team's row runs from column 19 to the frame's inner edge, column 63.
constexpr std::size_t kRowWidth = kWindow.inside().right - kTeamCol + 1;

void drawPage(Console& con, const league::LeagueModel& model,
              const std::array<std::string, league::kTeamCount + 1>& current,
              league::Conference shown) {
    con.mouseHide();
    con.writeAt(kWindow.top, kTitleCol, kChartTitle, attr::kReportHighlight);
    con.writeAt(kConferenceRow, kConferenceCol, conferenceName(shown), attr::kReportHighlight);
    con.writeAt(kConferenceRow + 1, kConferenceCol, "---", attr::kReportHighlight);
    con.writeAt(kHeadingRow, kHeadingCol, kChartHeading, attr::kReportText);
    con.writeAt(kHeadingRow + 1, kHeadingCol, kChartRule, attr::kReportText);

    const auto history = league::spreadHistory();
    // The history holds the NFC's 14 entries first, then the AFC's: position 1 is index 0 on the
    // NFC page and index 14 on the AFC page.
    const int first = shown == league::Conference::Nfc ? 0 : kTeamsPerConference;
    for (int position = 1; position <= kTeamsPerConference; ++position) {
        const league::HistoryEntry& entry = history[static_cast<std::size_t>(first + position - 1)];
        // An entry without a valid team number takes slot 0, which is never filled, so its current
        // record prints as nothing.
        const std::string& record = league::isTeamNumber(entry.team)
                                        ? current[static_cast<std::size_t>(entry.team)]
                                        : current[0];
        std::string line = league::titleCase(model.names.teamName(entry.team));
        line += ' ';
        line += chartRecords(entry, record);
        // Blanks to the frame's inner edge wipe the tail of a longer record on the other page.
        line.resize(std::max<std::size_t>(line.size(), kRowWidth), ' ');
        con.writeAt(kFirstTeamRow + position - 1, kTeamCol, line, attr::kReportText);
    }
    con.mouseShow();
}

void drawBar(Console& con, league::Conference shown) {
    chartMenuBar(shown).draw(con);
    con.mouseShow();
}

// The page on screen as plain text: the title between its bars, then the conference and
// the table.
std::string chartPage(const Console& con) {
    // The body ends at row 20 because the 14 team rows start at row 7, and at column 63 to leave
    // out the window's frame. Only the conference on screen is printed.
    return titledScreenPage(con.screen(), {1, 30, 1, 49}, {3, 19, 20, 63});
}

}  // namespace

// The bar offers the other conference on its Enter key.
console::MenuBar chartMenuBar(league::Conference shown) {
    // The Enter entry has to stay first, as reportBar makes the front entry the blinking one.
    return reportBar({{22, " " + std::string(console::glyph::kEnterKey) + " ",
                       " For " + std::string(conferenceName(other(shown))), kEnterChar},
                      {37, " P ", " Print Chart ", 'P'},
                      {54, " C ", " Continue LSM ", 'C'},
                      {72, "F10", " Quit", console::kMenuBarF10}},
                     attr::kReportText);
}

std::string chartRecords(const league::HistoryEntry& entry, std::string_view currentRecord) {
    std::string text;
    for (const league::SeasonSpreadRecord& season : entry.seasons) {
        // One blank fewer makes up for a two-digit number, which keeps the columns in line: "
        // 9-7-0  " and " 10-6-0  " are both nine characters.
        text += season.wins >= 10 || season.losses >= 10 ? " " : "  ";
        text += std::to_string(season.wins) + "-" + std::to_string(season.losses) + "-" +
                std::to_string(season.ties);
        text += "  ";
    }
    const std::size_t firstDash = currentRecord.find('-');
    const std::size_t secondDash =
        firstDash == std::string_view::npos ? firstDash : currentRecord.find('-', firstDash + 1);
    // The current record is stored as text, so its width is judged by the second dash: index 3 in
    // "9-7-0" gives two blanks, index 4 in "10-6-0" or "6-10-0" gives one. Text without two dashes
    // also gets two.
    text += secondDash == 4 ? " " : "  ";
    // The stored text may be padded with blanks or NULs. The explicit length 2 keeps the NUL in
    // the search set, where a plain literal would end before it. A record of padding alone adds
    // nothing.
    const std::size_t end = currentRecord.find_last_not_of(std::string_view(" \0", 2));
    text += currentRecord.substr(0, end == std::string_view::npos ? 0 : end + 1);
    return text;
}

Next runSpreadChart(Session& session) {
    Console& con = session.console;
    // Indexed by team number from 1, hence the extra element; slot 0 stays empty for drawPage to
    // fall back on.
    std::array<std::string, league::kTeamCount + 1> current;
    {
        league::LeagueFile file = session.files().openLeague();
        for (int team = 1; team <= league::kTeamCount; ++team) {
            current[static_cast<std::size_t>(team)] = file.readTeam(team).spreadRecord;
        }
    }

    if (session.mouse) {
        // Loaded once, from the NFC bar, and not again when the page changes: the two bars differ
        // only in the conference name, which has three letters in both.
        con.loadHotspots(console::HotspotTableId::Second,
                         chartMenuBar(league::Conference::Nfc).hotspots(), 4);
    }
    con.mouseHide();
    con.setColor(attr::kNormal);
    con.clearScreen();
    league::Conference shown = league::Conference::Nfc;
    console::Window(kWindow, attr::kBlueWindowFrame, console::frame::kDouble)
        .filled(attr::kReportText)
        .withoutShadow()
        .draw(con);
    con.mouseShow();
    drawPage(con, session.model, current, shown);
    drawBar(con, shown);

    console::HotspotRange bar;
    bar.table = console::HotspotTableId::Second;
    // Matches the four hotspots loaded above, one for each key of the bar.
    bar.count = 4;
    bar.convert = console::menuBarKeyForCode;

    for (;;) {
        const std::string key = con.waitKey(bar, session.mouse).key;
        // The bar is built anew for each key so that a flash shows the label now on screen. The
        // page is read from the screen only if P is pressed, before the printer window can cover
        // any of it.
        switch (sharedBarKey(con, key, chartMenuBar(shown), 5, [&con] { return chartPage(con); })) {
            case BarAction::Quit:
                return Next::Quit;
            case BarAction::Leave:
                return Next::DataSection;
            case BarAction::Printed:
                drawBar(con, shown);
                continue;
            // This break leaves only the switch, so the key goes on to the Enter test below.
            case BarAction::None:
                break;
        }
        if (key == console::kEnter) {
            chartMenuBar(shown).flash(con, kEnterChar, 1);
            con.locate(kBarRow, kOfferedLetterCol);
            con.setColor(attr::kBrightText);
            // Shows at once the first letter of the conference Enter will offer next, which is the
            // one being left. With the NFC page up the bar reads "For AFC"; an N is written here,
            // and drawBar completes "For NFC" after the new page is drawn.
            con.writeText(conferenceName(shown).substr(0, 1));
            shown = other(shown);
            drawPage(con, session.model, current, shown);
            drawBar(con, shown);
            continue;
        }
        con.errorBeep();
    }
}

}  // namespace linesmith::reports
