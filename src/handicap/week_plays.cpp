#include "handicap/week_plays.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/menu_bar.h"
#include "console/number_format.h"
#include "console/window.h"
#include "league/dates.h"
#include "league/game_code.h"
#include "league/money.h"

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

// The last character of a number's text form as a digit ("1" for .1, "0" for 0).
int lastDigit(double value) {
    const std::string text = console::numberText(value);
    const char c = text.back();
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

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

std::string weekTag(const league::WeekContext& context) {
    return league::formatWeekTag(league::Vig::fromFraction(context.vig).digit(), context.week,
                                 lastDigit(context.statsView));
}

namespace {

// A new week replaces a stored week that still has games to review: what was settled of it
// goes into the season first, as a completed week's fold-in does, counting only the settled
// games, so that no settled bet or pick is lost and none is counted twice.
void foldSettledGames(league::LeagueFile& leagueFile, int storedWeekGames) {
    int gamesBet = 0;
    int picks = 0;
    for (int k = 1; k <= std::clamp(storedWeekGames, 0, league::kGameSlots); ++k) {
        const league::GameRecord game = leagueFile.readGame(k);
        if (game.reviewMark == league::kMarkNotReviewed) {
            continue;
        }
        const league::DecodedGameCode sides = league::decodeGameCode(game.gameCode);
        picks += sides.play != league::Side::None ? 1 : 0;
        gamesBet += sides.bet != league::Side::None ? 1 : 0;
    }
    league::WeekHeader header = leagueFile.readHeader();
    league::SeasonTotals season = leagueFile.readSeasonTotals();
    league::foldWeekIntoSeason(header, season, gamesBet, picks);
    leagueFile.writeHeaderWithFreshCounters(header);
    leagueFile.writeSeasonTotals(season);
}

// A game of the week as its record is stored: not reviewed yet.
league::GameRecord storedRecord(const league::GameSlot& slot) {
    league::GameRecord game;
    game.home = slot.home;
    game.visitor = slot.visitor;
    game.spread = slot.spread;
    game.homeAdvantage = slot.homeAdvantage;
    game.bet = slot.bet;
    game.gameCode = slot.gameCode;
    game.reviewMark = league::kMarkNotReviewed;
    return game;
}

}  // namespace

void commitWeek(league::LeagueFile& leagueFile, const league::LeagueModel& model, Mode mode) {
    const league::WeekContext& context = model.context;
    if (mode == Mode::Selection && context.reviewState == league::kUnreviewedGames) {
        foldSettledGames(leagueFile, context.storedWeekGames);
    }
    const int slots =
        std::clamp(league::gamesOfTeams(context.teamsThisWeek), 0, league::kGameSlots);
    for (int g = 1; g <= slots; ++g) {
        // A game already reviewed keeps its record exactly: it is settled and counted.
        if (mode == Mode::Rerun && leagueFile.readGame(g).reviewMark != league::kMarkNotReviewed) {
            continue;
        }
        const league::GameSlot& slot = model.gameSlots[static_cast<std::size_t>(g)];
        leagueFile.writeGame(g, storedRecord(slot));
    }
    if (mode == Mode::Selection) {
        leagueFile.writeNewWeekHeader(weekTag(context));
    } else {
        // A rerun keeps the counters, profit and pushes of the games already settled.
        leagueFile.writeWeekTag(weekTag(context));
    }
}

std::vector<league::LedgerGame> ledgerRowsOfWeek(league::LeagueFile& leagueFile,
                                                 const league::LeagueModel& model, Mode mode) {
    const league::WeekContext& context = model.context;
    std::vector<league::LedgerGame> rows;
    if (!league::isSeasonWeek(context.week)) {
        return rows;
    }
    const std::string date =
        league::dateText(model.weekDates[static_cast<std::size_t>(context.week)]);
    const int slots =
        std::clamp(league::gamesOfTeams(context.teamsThisWeek), 0, league::kGameSlots);
    for (int g = 1; g <= slots; ++g) {
        if (mode == Mode::Rerun && leagueFile.readGame(g).reviewMark != league::kMarkNotReviewed) {
            continue;
        }
        const league::GameSlot& slot = model.gameSlots[static_cast<std::size_t>(g)];
        const league::GameRecord game = storedRecord(slot);
        if (!game.hasValidTeams()) {
            continue;  // a slot the week left empty
        }
        league::LedgerGame row = league::ledgerGameFromRecord(
            context.week, g, date, game, league::ledgerVigPercent(context.vig));
        row.pointsPerYard =
            league::LedgerProjection{slot.pointsPerYardVisitor, slot.pointsPerYardHome};
        row.sumOfAverages =
            league::LedgerProjection{slot.sumOfAveragesVisitor, slot.sumOfAveragesHome};
        if (league::fitsLedger(row)) {
            rows.push_back(row);
        }
    }
    return rows;
}

void recordWeekInLedger(league::LedgerStorage& ledger, league::LeagueFile& leagueFile,
                        const league::LeagueModel& model, Mode mode) {
    const league::WeekContext& context = model.context;
    if (mode == Mode::Selection && context.reviewState == league::kUnreviewedGames &&
        league::isSeasonWeek(context.storedWeek)) {
        // The games of the stored week that were never reviewed leave the season: the
        // user agreed to replace them.
        std::vector<int> open;
        for (int k = 1; k <= std::clamp(context.storedWeekGames, 0, league::kGameSlots); ++k) {
            if (leagueFile.readGame(k).reviewMark == league::kMarkNotReviewed) {
                open.push_back(k);
            }
        }
        league::markDropped(ledger, context.storedWeek, open);
    }
    league::recordStoredWeek(ledger, ledgerRowsOfWeek(leagueFile, model, mode));
}

std::string describeStore(const league::LeagueModel& model, Mode mode) {
    int games = 0;
    int bets = 0;
    for (int k = 1; k <= league::kGameSlots; ++k) {
        const league::GameSlot& slot = model.gameSlots[static_cast<std::size_t>(k)];
        if (slot.home == 0 && slot.visitor == 0) {
            continue;
        }
        ++games;
        if (slot.gameCode % 3 != 1) {
            ++bets;
        }
    }
    const auto counted = [](int n, std::string_view what) {
        return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
    };
    const league::WeekContext& context = model.context;
    std::string text = "week " + std::to_string(context.week) +
                       (mode == Mode::Rerun ? " run again, " : " stored, ") +
                       counted(games, "game") + ", " + counted(bets, "bet");
    if (mode == Mode::Selection && context.reviewState == league::kUnreviewedGames) {
        text += "; week " + std::to_string(context.storedWeek) + " replaced, its reviewed games " +
                "folded in";
    }
    return text;
}

void storeWeek(league::SeasonFiles& files, const league::LeagueModel& model, Mode mode) {
    league::changeLeague(files, describeStore(model, mode), [&](league::LeagueFile& week) {
        // The ledger first: a run stopped before the league file changes leaves rows the
        // next store or review writes again.
        recordWeekInLedger(files.ledger(), week, model, mode);
        commitWeek(week, model, mode);
    });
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
