/*
 * Runs the choices below an analysed game and books the game once it is accepted. runGameMenu
 * loops on key presses and clicks; a finished bet or printout returns to the loop, the other
 * choices end it. The bet window changes the shared BetState and the bet lines on the screen, but
 * not the week's total. The league model and that total move in acceptGame, which reads the
 * BetState and then resets it. For a rerun game restoreStoredBet has to fill the BetState first,
 * and it keeps the stored side apart from a newly chosen one until acceptance.
 */
#include "handicap/game_menu.h"

#include <string>

#include "console/menu_bar.h"
#include "console/number_format.h"
#include "console/screen.h"
#include "console/widgets.h"
#include "console/window.h"
#include "handicap/spread_entry.h"
#include "league/game_code.h"
#include "league/limits.h"
#include "reports/plain_print.h"

namespace linesmith::handicap {

namespace color = console::color;
namespace attr = console::attr;

namespace {

using console::Console;

constexpr int kBarRow = console::place::kBarRow;
constexpr int kPromptRow = 22;
constexpr std::string_view kDefaultKey = " N ";
constexpr int kMenuFeedbackTicks = 4;

// The bet window and the area it covers.
constexpr int kWindowTop = 16;
constexpr int kWindowLeft = 6;
constexpr int kWindowBottom = 20;
constexpr int kWindowRight = 35;
// The small window the bet window opens from.
constexpr int kOpeningTop = 17;
constexpr int kOpeningLeft = 15;
constexpr int kOpeningBottom = 19;
constexpr int kOpeningRight = 27;
// Its lines start at kBetTextCol: the sides on the first two, "1) " or "2) " and the team's
// name after kBetOnText, each clickable, then the cancel key's line, its "[C]" clickable.
constexpr int kBetTextCol = 7;
constexpr std::string_view kBetOnText = "  Bet On:   ";
constexpr std::string_view kCancelText = "  [C] To Cancel Current Bet ";
constexpr int kSideCol = kBetTextCol + static_cast<int>(kBetOnText.size());
constexpr int kCancelKeyCol = kBetTextCol + 2;
// The order is fixed: runBetWindow takes entries 0, 1 and 2 as home, visitor and cancel, and loads
// just the first two when there is no bet to cancel. A typed C is accepted in either case. A
// side's area covers columns 19 to 29, enough for the number, its bracket, a blank and eight
// letters of the name.
constexpr std::array<console::ClickBox, 3> kBetChoices{{
    {{17, kSideCol, 17, kSideCol + 10}, '1'},
    {{18, kSideCol, 18, kSideCol + 10}, '2'},
    {{19, kCancelKeyCol, 19, kCancelKeyCol + 2}, 'C'},
}};
// Once a side is chosen: the side and its spread on the window's first line, the amount on
// its third, from kChosenCol.
constexpr console::Box kChosenArea{17, 9, 19, 33};
constexpr int kChosenCol = kChosenArea.left;
constexpr int kAmountRow = kChosenArea.bottom;
constexpr int kAmountColumn = 24;
// The analysis screen's bet lines, brought up to date once the window closes: the amount
// after " Bet:  $", the team after "Team: ", the week's bets after " $ Bet This Week:   $".
constexpr int kBetLineRow = 17;
constexpr int kBetAmountCol = 9;
constexpr int kBetTeamCol = 23;
constexpr int kWeekBetsRow = 19;
constexpr int kWeekBetsCol = 22;
constexpr int kAmountMaxLen = league::kBetDigits + 1;

void loadMenuHotspots(Session& session) {
    if (session.mouse) {
        session.console.loadHotspots(console::HotspotTableId::Main, gameMenuBar().hotspots());
    }
}

// A typed letter shown where the cursor waits, in black on white.
void echo(Console& con, std::string_view key) {
    if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= ' ') {
        con.setColor(attr::kNameStrip);
        con.writeText(key);
        con.setColor(attr::kNormal);
    }
}

// The stored code of the program's play and the player's bet.
std::int16_t gameCodeOf(PlayCode play, league::Side bet) {
    // The number behind a PlayCode is read as a game code of its own, so the enumerators' values
    // are tied to the stored encoding and cannot be renumbered alone.
    const league::Side playSide = league::decodeGameCode(static_cast<int>(play)).play;
    return static_cast<std::int16_t>(league::encodeGameCode(playSide, bet));
}

void chooseSide(BetState& bet, const Matchup& m, league::Side side) {
    bet.side = side;
    // Every side other than Home is treated as the visitor, so callers must rule out None first.
    if (side == league::Side::Home) {
        bet.team = m.home.name;
        bet.opponent = m.visitor.name;
    } else {
        bet.team = m.visitor.name;
        bet.opponent = m.home.name;
    }
}

}  // namespace

std::string analysisPage(const console::Screen& screen) {
    return reports::titledScreenPage(screen, {1, 1, 1, console::kCols},
                                     {3, 1, kLastAnalysisRow, console::kCols});
}

const console::MenuBar& gameMenuBar() {
    static const console::MenuBar bar(
        kBarRow, console::bar_colors::kHandicap,
        {{13, " B ", " Bet ", 'B'},
         {23, " N ", " Next Game ", 'N'},
         {39, " P ", " Print ", 'P'},
         {51, " R ", " Run Again ", 'R'},
         {67, "F10", " Quit ", console::kMenuBarF10}},
        console::bar_colors::handicapPrompt(kPromptRow, 6, "Please Enter Your Choice... "));
    return bar;
}

void drawGameMenu(Console& con) {
    gameMenuBar().draw(con);
    gameMenuBar().drawPrompt(con, kDefaultKey);
}

void restoreStoredBet(BetState& bet, const Matchup& matchup, int storedCode) {
    const league::Side side = league::decodeGameCode(storedCode).bet;
    if (side == league::Side::None) {
        return;
    }
    // Only the names and the stored side are restored; the amount is left as the caller set it. A
    // filled team name is what lets the bet window offer to cancel this bet.
    chooseSide(bet, matchup, side);
    bet.side = league::Side::None;  // the stored side is added when the game is accepted
    bet.storedSide = side;
}

// A false result makes the menu quit, so those exits leave the window standing and skip the
// restore at the end. Every other way out, Esc included, passes through the restore and rewrites
// the bet lines.
bool runBetWindow(Session& session, const Matchup& m, BetState& bet, const WeekRun& run) {
    Console& con = session.console;
    con.saveRect(kWindowTop, kWindowLeft, kWindowBottom, kWindowRight);
    con.fillRect(18, 18, 18, 24, attr::kBetWindow);
    con.fillRect(kOpeningTop, kOpeningLeft, kOpeningBottom, kOpeningRight, attr::kBetWindow);
    con.drawFrame(kOpeningTop, kOpeningLeft, kOpeningBottom, kOpeningRight, console::frame::kDouble,
                  attr::kBetWindow);
    con.playMusic(kBetWindowNote);
    con.drawFrame(kWindowTop, kWindowLeft, kWindowBottom, kWindowRight, console::frame::kDouble,
                  attr::kBetWindow);
    con.setColor(attr::kBetWindow);
    const console::Box& home = kBetChoices[0].box;
    const console::Box& visitor = kBetChoices[1].box;
    const console::Box& cancel = kBetChoices[2].box;
    // The five trailing blanks wipe out the small opening frame: even a one-letter name gives 12 +
    // 3 + 1 + 5 = 21 characters, columns 7 to 27, and 27 is that frame's right edge. An
    // eight-letter name ends at column 34, just inside the window's border at 35.
    con.writeAt(home.top, kBetTextCol, std::string(kBetOnText) + "1) " + m.home.name + "     ");
    con.writeAt(visitor.top, kBetTextCol,
                std::string(kBetOnText.size(), ' ') + "2) " + m.visitor.name + "     ");
    const bool canCancel = !bet.team.empty();
    if (canCancel) {
        con.writeAt(cancel.top, kBetTextCol, std::string(kCancelText));
    } else {
        // Without the cancel text, the bottom edge of the small opening frame would still show on
        // this row, so the same 28 columns are filled instead.
        con.fillRect(cancel.top, kBetTextCol, cancel.top,
                     kBetTextCol + static_cast<int>(kCancelText.size()) - 1, attr::kBetWindow);
    }
    con.setColor(attr::kNormal);

    const int records = canCancel ? 3 : 2;
    if (session.mouse) {
        con.loadHotspots(console::HotspotTableId::Main, console::hotspotsOf(kBetChoices), records);
    }
    console::HotspotRange range;
    range.table = console::HotspotTableId::Main;
    range.count = records;
    for (;;) {
        const console::KeyPress press = con.waitKey(range, session.mouse);
        if (press.key == console::kF10) {
            return false;
        }
        if (press.key == console::kEsc) {
            break;
        }
        if (console::isKey(press.key, 'c')) {
            bet.team.clear();
            bet.opponent.clear();
            bet.amount = 0;
            bet.side = league::Side::None;
            // On a rerun this mark makes acceptGame store the side now in the bet. Without it the
            // stored side would be written back and the cancelled bet would keep its side.
            bet.touched = run.mode == Mode::Rerun;
            break;
        }
        if (press.key != "1" && press.key != "2") {
            con.errorBeep();
            continue;
        }
        const league::Side side = press.key == "1" ? league::Side::Home : league::Side::Visitor;
        chooseSide(bet, m, side);
        bet.touched = run.mode == Mode::Rerun;
        const float betSpread =
            side == league::Side::Home ? league::negatedSpread(m.visitorSpread) : m.visitorSpread;
        con.fillRect(kChosenArea.top, kChosenArea.left, kChosenArea.bottom, kChosenArea.right,
                     attr::kBetWindow);
        con.setColor(attr::kBetWindow);
        con.writeAt(kChosenArea.top, kChosenCol,
                    "Bet On: " + bet.team + "  " + (betSpread > 0 ? "+" : ""));
        con.writeNumber(betSpread);
        con.writeAt(kAmountRow, kChosenCol, "Amount Bet:  $ 0");
        const std::optional<std::string> amount = console::typeNumber(
            con, kAmountRow, kAmountColumn, kAmountMaxLen, attr::kBetWindow, false, session.mouse);
        if (!amount) {
            return false;
        }
        bet.amount = typedValue(*amount);
        break;
    }

    // The bet lines on rows 17 and 19 lie under the window, so the old text has to come back
    // before the new figures are written over it.
    con.restoreRect(kWindowTop, kWindowLeft, kWindowBottom, kWindowRight);
    con.setColor(attr::kNormal);
    con.locate(kBetLineRow, kBetAmountCol);
    // Blanks out the old amount first. The number after it has no locate of its own and relies on
    // fastWrite leaving the cursor at column 9.
    con.fastWrite("      ", console::attr::kKeep);
    con.writeNumber(bet.amount);
    con.locate(kBetLineRow, kBetTeamCol);
    con.fastWrite("        ", console::attr::kKeep);
    con.writeText(bet.team);
    // On a rerun the week's total already contains this game's stored bet, so just the difference
    // is pending. In a first run a total of 100 and a bet of 50 show as 100 and, in brackets, 150.
    const float pending = run.mode == Mode::Rerun ? bet.change() : bet.amount;
    con.locate(kWeekBetsRow, kWeekBetsCol);
    con.writeNumber(run.weekBetTotal);
    con.writeText("  (");
    con.writeNumber(run.weekBetTotal + pending);
    con.writeText(")    ");
    return true;
}

MenuChoice runGameMenu(Session& session, const Matchup& matchup, BetState& bet,
                       const WeekRun& run) {
    Console& con = session.console;
    drawGameMenu(con);
    loadMenuHotspots(session);
    console::HotspotRange range;
    range.table = console::HotspotTableId::Main;
    range.count = static_cast<int>(gameMenuBar().entries().size());
    range.convert = console::menuBarKeyForCode;
    range.highlight = attr::kMenuFlash;
    range.normal = attr::kNameStrip;
    range.ticks = kMenuFeedbackTicks;
    for (;;) {
        const console::KeyPress press = con.waitKey(range, session.mouse);
        const std::string& key = press.key;
        if (key == console::kF10) {
            return MenuChoice::Quit;
        }
        if (console::isKey(key, 'b')) {
            echo(con, key);
            if (!runBetWindow(session, matchup, bet, run)) {
                return MenuChoice::Quit;
            }
            // Closing the window brought back rows 16 to 20 and the bar was never covered, so
            // redrawing the prompt is enough. The hotspots need loading again because the window
            // put its own into the same Main table.
            gameMenuBar().drawPrompt(con, kDefaultKey);
            loadMenuHotspots(session);
        } else if (console::isKey(key, 'p')) {
            echo(con, key);
            con.waitTicks(kMenuFeedbackTicks);
            // The page is read off the screen before the printer window can cover it.
            if (!reports::printPage(con, analysisPage(con.screen()))) {
                return MenuChoice::Quit;
            }
            drawGameMenu(con);
        } else if (console::isKey(key, 'r')) {
            echo(con, key);
            return MenuChoice::RunAgain;
        } else if (console::isKey(key, 'n') || key == console::kEnter) {
            // Enter stands for the N that the prompt shows as its default.
            return MenuChoice::NextGame;
        } else {
            con.errorBeep();
        }
    }
}

void acceptGame(league::LeagueModel& model, int gameNumber, const Matchup& m, BetState& bet,
                WeekRun& run) {
    const PlayCode play = playCodeOf(m);
    const float visitorSpread = m.visitorSpread + 0.0f;
    const float homeSpread = league::negatedSpread(m.visitorSpread);
    league::GameSlot slot;
    // The slot keeps the spread of the team to play. The home team's value also serves when there
    // is no play: a visitor spread of 3 is stored as 3 for a visitor play and as -3 otherwise.
    slot.spread = homeSpread;
    if (play == PlayCode::Visitor) {
        model.plays.add({m.visitor.name, m.home.name, visitorSpread});
        slot.spread = visitorSpread;
    } else if (play == PlayCode::Home) {
        model.plays.add({m.home.name, m.visitor.name, homeSpread});
    }
    slot.home = static_cast<std::int16_t>(m.home.number);
    slot.visitor = static_cast<std::int16_t>(m.visitor.number);
    slot.homeAdvantage = m.homeFieldAdvantage;
    slot.bet = bet.amount;
    slot.gameCode = gameCodeOf(play, bet.side);
    slot.betTeam = bet.team;
    slot.betOpponent = bet.opponent;
    const PickFigures figures = computePick(m);
    slot.pointsPerYardVisitor = figures.visitor.pointsPerYard;
    slot.pointsPerYardHome = figures.home.pointsPerYard;
    slot.sumOfAveragesVisitor = figures.visitor.sumOfAverages;
    slot.sumOfAveragesHome = figures.home.sumOfAverages;
    if (run.mode == Mode::Rerun) {
        if (!bet.touched) {
            // The window left the bet alone (no side chosen): the stored side stays.
            slot.gameCode = gameCodeOf(play, bet.storedSide);
        }
        run.weekBetTotal += bet.change();
    } else {
        run.weekBetTotal += bet.amount;
    }
    // Slots are counted from 1 like the games, so index 0 is not filled here and a number outside
    // the range stores no slot.
    if (gameNumber >= 1 && gameNumber <= league::kGameSlots) {
        model.gameSlots[static_cast<std::size_t>(gameNumber)] = slot;
    }
    // Comes last because the slot and the week's total above are taken from the bet.
    bet = BetState{};
}

}  // namespace linesmith::handicap
