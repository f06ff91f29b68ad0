/*
 * Asks which two teams play the next game and returns them with their game counts, or nothing
 * after F10. selectScheduledGame reads the week's schedule, lists it under letters and lets a game
 * be chosen by key or click; selectPlayoffGame has the two teams picked one after the other. Both
 * show the pair in boxes, ask for a yes or no, and start over after N. The list uses the model's
 * teamStatus by game number, not by team, and keeps the clickable areas in step with it.
 */
#include "handicap/game_selection.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "console/attr.h"
#include "console/widgets.h"
#include "console/window.h"
#include "entry/team_picker.h"
#include "league/model.h"
#include "league/record_device.h"

namespace linesmith::handicap {

namespace color = console::color;
namespace attr = console::attr;

namespace {

using console::Console;
using league::kSelectable;
using league::kTaken;

constexpr int kListFirstRow = 4;
constexpr int kListLeftColumn = 6;
constexpr int kListRightColumn = 42;
// A listed game's names: " " + visitor + "  AT   " + home, behind its 3-column letter.
constexpr int kNamesOffset = 3;
// One blank, eight columns for a name, the seven characters of kAt and eight columns again make
// 24. The area blanked later skips the leading blank, so it is 23 wide from one column further on
// and ends at the same column.
constexpr int kNamesWidth = 24;
// What is blanked once a game is taken: the visitor, "  AT   " and the home team.
constexpr int kTakenBlankOffset = 4;
constexpr int kTakenBlankWidth = 23;
constexpr std::string_view kAt = "  AT   ";

// The names inside the matchup boxes.
constexpr int kBoxRow = 22;
constexpr int kVisitorBoxColumn = 21;
constexpr int kHomeBoxColumn = 51;

struct ListedGame {
    int visitor = 0;
    int home = 0;
    league::ScheduleGame record;
};

void showBoxNames(Console& con, std::string_view visitor, std::string_view home) {
    con.writeAt(kBoxRow, kVisitorBoxColumn, visitor, attr::kNameStrip);
    con.setColor(attr::kNormal);
    con.writeAt(kBoxRow, kHomeBoxColumn, home, attr::kNameStrip);
    con.setColor(attr::kNormal);
}

void drawListEntry(Session& session, int k, const ListedGame& game) {
    Console& con = session.console;
    const auto& names = session.model.names;
    const char letter = static_cast<char>('A' + k - 1);
    con.writeAt(gameListRow(k), gameListColumn(k), std::string{' ', letter, ' '}, attr::kNameStrip);
    con.setColor(attr::kNormal);
    con.setColor(console::teamStateRole(session.model.teamStatus[static_cast<std::size_t>(k)]));
    con.writeText(" ");
    con.writeText(names.teamName(game.visitor));
    con.writeText(kAt);
    con.writeText(names.teamName(game.home));
    con.setColor(attr::kNormal);
}

// The list from step 2 on: the boxes, every game, the F10 line.
void drawGameList(Session& session, const std::vector<ListedGame>& games) {
    Console& con = session.console;
    console::drawMatchupBoxes(con);
    const int count = static_cast<int>(games.size());
    for (int k = 1; k <= count; ++k) {
        drawListEntry(session, k, games[static_cast<std::size_t>(k - 1)]);
    }
    // An odd number of games leaves room beside the last one; otherwise F10 goes under
    // the last pair.
    const int lastRow = gameListRow(count);
    const bool odd = count % 2 == 1;
    // This must agree with loadListHotspots, which places F10 where game count + 1 would stand.
    // With 15 games both give row 18 in the right column, with 14 games row 18 in the left one.
    const int row = odd ? lastRow : lastRow + 2;
    const int col = odd ? kListRightColumn : kListLeftColumn;
    console::drawExitKey(con, row, col);
    con.setColor(attr::kNormal);
}

// The game list's hotspots: one per game (inert once taken) and F10 after the last.
void loadListHotspots(Session& session, int count) {
    if (!session.mouse) {
        return;
    }
    // Game k's letter label, and the F10 key drawn where game count + 1 would stand.
    std::array<console::Hotspot, league::kGameSlots + 1> records{};
    for (int k = 1; k <= count + 1; ++k) {
        const int row = gameListRow(k);
        const int col = gameListColumn(k);
        records[static_cast<std::size_t>(k - 1)] = console::hotspotOf({row, col, row, col + 2}, k);
    }
    for (int k = 1; k <= count; ++k) {
        if (session.model.teamStatus[static_cast<std::size_t>(k)] == kTaken) {
            // The record stays in the table with code 0 so that record numbers continue to equal
            // game numbers.
            records[static_cast<std::size_t>(k - 1)].code = 0;
        }
    }
    session.console.loadHotspots(console::HotspotTableId::List, records, count + 1);
    // The list table no longer holds a team grid.
    session.console.input().setListHotspots(console::ListHotspots::GameList);
}

void setListHotspot(Session& session, int k, bool enabled) {
    if (!session.mouse) {
        return;
    }
    auto& table = session.console.input().table(console::HotspotTableId::List);
    // Records count from 1, and a k beyond the loaded table is ignored.
    if (k <= table.size()) {
        table.record(k).code = static_cast<std::int16_t>(enabled ? k : 0);
    }
}

// The game letter of a key (either case), or 0.
int gameOfKey(std::string_view key, int count) {
    if (key.size() != 1) {
        return 0;
    }
    // toupper needs a non-negative value, hence the cast. A c gives C and so game 3, or 0 when the
    // week has just two games.
    const int upper = std::toupper(static_cast<unsigned char>(key[0]));
    const int k = upper - 'A' + 1;
    return k >= 1 && k <= count ? k : 0;
}

std::vector<ListedGame> readWeekGames(Session& session, league::ScheduleFile& schedule) {
    const auto& context = session.model.context;
    const int week = context.week;
    // The smallest of the three limits wins, so k stays within the slots and the hotspot array of
    // kGameSlots + 1 records has room for F10.
    const int count =
        std::min({context.gamesThisWeek, league::gamesInWeek(week), league::kGameSlots});
    if (count < 1) {
        throw league::LeagueFileError("SCHEDULE.91 lists no games for week " +
                                      std::to_string(week));
    }
    std::vector<ListedGame> games;
    for (int k = 1; k <= count; ++k) {
        // All games are read and checked before the caller draws anything, so a bad schedule entry
        // throws while the screen is still unchanged.
        const league::ScheduleGame record = schedule.scheduleGame(week, k);
        if (!record.hasValidTeams()) {
            throw league::LeagueFileError("SCHEDULE.91: game " + std::to_string(k) + " of week " +
                                          std::to_string(week) + " names no valid teams");
        }
        games.push_back({record.visitor, record.home, record});
    }
    return games;
}

}  // namespace

void drawGameHeader(Console& con, int gameNumber) {
    con.clearScreen();
    console::Window(console::place::kBanner, attr::kBannerFrame)
        .withoutShadow()
        .titled({1, console::place::kBannerTextCol, kBannerHead, attr::kNameStrip})
        .draw(con);
    // Continues where the banner's title ended, so the window has to be drawn first. The shorter
    // or longer tail then follows, according to whether the number has one digit or more.
    con.writeNumber(gameNumber);
    con.writeText(gameNumber <= 9 ? kBannerTailShort : kBannerTailLong);
    con.setColor(attr::kNormal);
}

void drawGameFrame(Console& con, int gameNumber, std::string_view visitor, std::string_view home) {
    drawGameHeader(con, gameNumber);
    console::drawMatchupBoxes(con);
    showBoxNames(con, visitor, home);
}

int gameListRow(int k) {
    // Integer division puts two games on a row, with a free row between: games 1 and 2 give row 4,
    // games 3 and 4 give row 6.
    return kListFirstRow + 2 * ((k - 1) / 2);
}

int gameListColumn(int k) {
    return k % 2 == 1 ? kListLeftColumn : kListRightColumn;
}

std::optional<GameSetup> selectScheduledGame(Session& session, league::ScheduleFile& schedule,
                                             int gameNumber) {
    Console& con = session.console;
    auto& model = session.model;
    const std::vector<ListedGame> games = readWeekGames(session, schedule);
    const int count = static_cast<int>(games.size());
    // Listed visitors are shown, and kept for the rest of the run, in title case.
    for (const ListedGame& game : games) {
        model.names.setTeamName(game.visitor,
                                league::titleCase(model.names.teamName(game.visitor)));
    }

    drawGameHeader(con, gameNumber);
    loadListHotspots(session, count);
    drawGameList(session, games);
    console::HotspotRange range;
    range.table = console::HotspotTableId::List;
    range.first = 1;
    // The extra record is F10, so the conversion below needs count to tell it from the last game.
    range.count = count + 1;
    range.convert = [count](int code) { return console::gameListKeyForCode(code, count); };
    for (;;) {
        const console::KeyPress press = con.waitKey(range, session.mouse);
        if (press.key == console::kF10) {
            return std::nullopt;
        }
        const int k = gameOfKey(press.key, count);
        // k == 0 is tested first, so no status is looked up for a key that names no game.
        if (k == 0 || model.teamStatus[static_cast<std::size_t>(k)] == kTaken) {
            con.errorBeep();
            continue;
        }
        const int row = gameListRow(k);
        const int col = gameListColumn(k);
        // A click on the game's own record flashes its names for five ticks; a typed letter goes
        // straight on.
        if (press.record == k) {
            con.recolorRect(row, col + kNamesOffset, row, col + kNamesOffset + kNamesWidth - 1,
                            attr::kClickedNames);
            con.waitTicks(5);
            con.recolorRect(row, col + kNamesOffset, row, col + kNamesOffset + kNamesWidth - 1,
                            attr::kTeamSelectable);
        }

        // The game is taken before the question is asked, both in the status and in its hotspot,
        // so an N has to undo both. The blanked names come back with the redraw.
        model.teamStatus[static_cast<std::size_t>(k)] = kTaken;
        setListHotspot(session, k, false);
        const int blankFrom = col + kTakenBlankOffset;
        con.fillRect(row, blankFrom, row, blankFrom + kTakenBlankWidth - 1, attr::kBlank);

        const ListedGame& game = games[static_cast<std::size_t>(k - 1)];
        showBoxNames(con, model.names.teamName(game.visitor), model.names.teamName(game.home));
        const std::optional<char> answer = console::yesNo(con, session.mouse);
        if (!answer) {
            return std::nullopt;
        }
        if (*answer == 'N') {
            model.teamStatus[static_cast<std::size_t>(k)] = kSelectable;
            setListHotspot(session, k, true);
            console::clearWorkArea(con);
            drawGameList(session, games);
            continue;
        }
        GameSetup setup;
        setup.gameNumber = gameNumber;
        setup.visitor = game.visitor;
        setup.home = game.home;
        // The schedule stores the games played before this one: 4 before makes this the team's
        // fifth.
        setup.visitorGames = game.record.visitorGamesBefore + 1;
        setup.homeGames = game.record.homeGamesBefore + 1;
        return setup;
    }
}

std::optional<GameSetup> selectPlayoffGame(Session& session, int gameNumber) {
    Console& con = session.console;
    const auto& names = session.model.names;
    for (;;) {
        // Each round begins from a cleared screen, which also removes the names of a pair turned
        // down with N.
        drawGameHeader(con, gameNumber);
        const std::optional<int> visitor = entry::pickTeam(session, entry::PickStep::Visitor);
        if (!visitor) {
            return std::nullopt;
        }
        con.writeAt(kBoxRow, kVisitorBoxColumn, names.teamName(*visitor), attr::kNameStrip);
        con.setColor(attr::kNormal);
        const std::optional<int> home = entry::pickTeam(session, entry::PickStep::Home);
        if (!home) {
            return std::nullopt;
        }
        con.writeAt(kBoxRow, kHomeBoxColumn, names.teamName(*home), attr::kNameStrip);
        con.setColor(attr::kNormal);
        entry::drawPickerGrid(session, entry::kGameSelectionGridRow);

        const std::optional<char> answer = console::yesNo(con, session.mouse);
        if (!answer) {
            return std::nullopt;
        }
        if (*answer == 'N') {
            // Both teams were taken by the picker; unless they are released they could not be
            // chosen in the next round.
            entry::releaseTeam(session, *visitor);
            entry::releaseTeam(session, *home);
            continue;
        }
        const int games = session.model.context.playoffTeamGames;
        // Filled by position: game number, visitor, home, then the one playoff games count for
        // both teams, so the order of the struct's members matters.
        return GameSetup{gameNumber, *visitor, *home, games, games, std::nullopt};
    }
}

}  // namespace linesmith::handicap
