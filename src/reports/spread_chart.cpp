#include "reports/spread_chart.h"

#include <array>
#include <vector>

#include "console/console.h"
#include "flow/session.h"
#include "league/league_file.h"
#include "league/model.h"
#include "league/teams.h"
#include "platform/posix_file.h"
#include "reports/plain_print.h"
#include "reports/printer_prompt.h"

namespace linesmith::reports {

namespace {

using console::Console;
namespace color = console::color;

constexpr int kBarRow = 25;
constexpr int kFirstTeamRow = 7;
constexpr int kTeamsPerConference = 14;
constexpr int kMenuFlash = console::attr::kMenuFlash;
constexpr std::string_view kEnterGlyph = "\x11\xC4\xD9";

struct BarKey {
    int col;
    int lastCol;
};
constexpr BarKey kEnterKey{22, 26};
constexpr BarKey kPrintKey{37, 39};
constexpr BarKey kContinueKey{54, 56};
constexpr BarKey kQuitKey{72, 74};
// The first letter of the conference the Enter key offers.
constexpr int kOfferedLetterCol = 32;

std::string_view conferenceName(league::Conference c) {
    return c == league::Conference::nfc ? "NFC" : "AFC";
}
league::Conference other(league::Conference c) {
    return c == league::Conference::nfc ? league::Conference::afc : league::Conference::nfc;
}

void flashKey(Console& con, const BarKey& key, int ticks) {
    con.recolorRect(kBarRow, key.col, kBarRow, key.lastCol, kMenuFlash);
    con.waitTicks(ticks);
}

void writeAt(Console& con, int row, int col, std::string_view text) {
    con.locate(row, col);
    con.writeText(text);
}

void drawPage(Console& con, const league::LeagueModel& model,
              const std::array<std::string, league::kTeamCount + 1>& current,
              league::Conference shown) {
    con.mouseHide();
    con.setColor(color::kBrightWhite, color::kBlue);
    writeAt(con, 1, 28, kChartTitle);
    writeAt(con, 3, 38, conferenceName(shown));
    writeAt(con, 4, 38, "---");
    con.setColor(color::kLightGrey, color::kBlue);
    writeAt(con, 5, 21, kChartHeading);
    writeAt(con, 6, 21, kChartRule);

    const auto history = league::spreadHistory();
    const int first = shown == league::Conference::nfc ? 0 : kTeamsPerConference;
    for (int position = 1; position <= kTeamsPerConference; ++position) {
        const league::HistoryEntry& entry = history[static_cast<std::size_t>(first + position - 1)];
        const std::string& record = league::isTeamNumber(entry.team)
                                        ? current[static_cast<std::size_t>(entry.team)]
                                        : current[0];
        std::string line = league::titleCase(model.names.teamName(entry.team));
        line += ' ';
        line += chartRecords(entry, record);
        writeAt(con, kFirstTeamRow + position - 1, 19, line);
    }
    con.mouseShow();
}

void drawBar(Console& con, league::Conference shown) {
    con.locate(kBarRow, kEnterKey.col);
    con.setColor(color::kBlack + color::kBlink, color::kBrightWhite);
    con.writeText(" ");
    con.writeText(kEnterGlyph);
    con.writeText(" ");
    con.setColor(color::kBrightWhite, color::kBlack);
    con.writeText(" For ");
    con.writeText(conferenceName(other(shown)));
    const std::array<std::pair<BarKey, std::array<std::string_view, 2>>, 3> keys{{
        {kPrintKey, {" P ", " Print Chart "}},
        {kContinueKey, {" C ", " Continue LSM "}},
        {kQuitKey, {"F10", " Quit"}},
    }};
    for (const auto& [key, texts] : keys) {
        con.locate(kBarRow, key.col);
        con.setColor(color::kBlack, color::kBrightWhite);
        con.writeText(texts[0]);
        con.setColor(color::kBrightWhite, color::kBlack);
        con.writeText(texts[1]);
    }
    con.setColor(color::kLightGrey, color::kBlue);
    con.mouseShow();
}

// The page on screen as plain text: the title between its bars, then the conference and
// the table.
std::string chartPage(const Console& con) {
    std::vector<std::string> lines = screenLines(con.screen(), 1, 30, 1, 49);
    lines.emplace_back();
    for (std::string& line : screenLines(con.screen(), 3, 19, 20, 63)) {
        lines.push_back(std::move(line));
    }
    return plainPage(lines);
}

}  // namespace

std::string chartRecords(const league::HistoryEntry& entry, std::string_view currentRecord) {
    std::string text;
    for (const league::SeasonSpreadRecord& season : entry.seasons) {
        text += season.wins >= 10 || season.losses >= 10 ? " " : "  ";
        text += std::to_string(season.wins) + "-" + std::to_string(season.losses) + "-" +
                std::to_string(season.ties);
        text += "  ";
    }
    const std::size_t firstDash = currentRecord.find('-');
    const std::size_t secondDash =
        firstDash == std::string_view::npos ? firstDash : currentRecord.find('-', firstDash + 1);
    text += secondDash == 4 ? " " : "  ";
    const std::size_t end = currentRecord.find_last_not_of(std::string_view(" \0", 2));
    text += currentRecord.substr(0, end == std::string_view::npos ? 0 : end + 1);
    return text;
}

Next runSpreadChart(Session& session) {
    Console& con = session.console;
    std::array<std::string, league::kTeamCount + 1> current;
    {
        league::LeagueFile file = platform::openLeagueFile(session.folder);
        for (int team = 1; team <= league::kTeamCount; ++team) {
            current[static_cast<std::size_t>(team)] = file.readTeam(team).spreadRecord;
        }
    }

    if (session.mouseState != 0) {
        con.loadHotspots(console::HotspotTableId::Second, console::ChartMenuHotspots, 4);
    }
    con.mouseHide();
    con.setColor(color::kLightGrey, color::kBlack);
    con.clearScreen();
    league::Conference shown = league::Conference::nfc;
    con.drawFrame(1, 16, 22, 64, console::frame::kDouble, 31);
    con.fillRect(2, 17, 21, 63, console::attr::kMenuBackground);
    con.mouseShow();
    drawPage(con, session.model, current, shown);
    drawBar(con, shown);

    console::HotspotRange bar;
    bar.table = console::HotspotTableId::Second;
    bar.count = 4;
    bar.convert = console::menuBarKeyForCode;

    for (;;) {
        const std::string key = con.waitKey(bar, session.mouseState).key;
        if (key == console::kF10) {
            flashKey(con, kQuitKey, 1);
            return Next::Quit;
        }
        if (key == console::kEsc) {
            return Next::DataSection;
        }
        if (console::isKey(key, 'C')) {
            flashKey(con, kContinueKey, 1);
            return Next::DataSection;
        }
        if (console::isKey(key, 'P')) {
            flashKey(con, kPrintKey, 1);
            con.waitTicks(4);
            const std::string page = chartPage(con);
            if (printPage(con, page) == PrintAnswer::Quit) {
                return Next::Quit;
            }
            drawBar(con, shown);
            continue;
        }
        if (key == console::kEnter) {
            flashKey(con, kEnterKey, 1);
            con.locate(kBarRow, kOfferedLetterCol);
            con.setColor(color::kBrightWhite, color::kBlack);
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
