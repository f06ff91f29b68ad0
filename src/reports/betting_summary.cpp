/*
 * Lays out a week's bets as a plain text sheet and sends it to the printer. summaryOfWeek copies
 * what is needed out of the league model into a SummaryInput, and bettingSummarySheet turns that
 * and a clock time into the whole page without touching the console. printWeekBets asks about the
 * printer first and then prints through printBettingSummary, while printWeekResults takes an input
 * the caller has filled and hands the finished page to printPage. Week totals and score lines
 * appear only when the input carries them.
 */
#include "reports/betting_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "console/console.h"
#include "console/number_format.h"
#include "league/dates.h"
#include "league/game_code.h"
#include "league/model.h"
#include "league/money.h"
#include "reports/plain_print.h"
#include "reports/printer_prompt.h"
#include "session/session.h"

namespace linesmith::reports {

namespace {

constexpr std::string_view kTitle = "Betting Summary";
constexpr std::string_view kTitleRule = "---------------";
// Printed from column 5, so the headings line up with the fixed columns in gameLine: TEAM starts
// in column 26 over names in 24-31, and VS. in 48 over names in 46-53. Move a heading and its
// column together.
constexpr std::string_view kTableHeading =
    "GAME #     BET       TEAM      SPREAD      VS.      W/L/T      $ +/-";
constexpr std::string_view kTableRule =
    "------     ---       ----      ------      ---      -----      -----";
constexpr std::string_view kNoBet = "No Bet";
constexpr std::string_view kPickEm = "Pick 'em";

// Where a results sheet puts a game's result: under the middle of "W/L/T", and the money
// ending under the last character of "$ +/-".
constexpr int kResultCol = 59;
constexpr int kMoneyEndCol = 72;

constexpr int kMessageRow = 22;
constexpr int kMessageCol = 47;

// One line of the sheet, built left to right; columns count from 1 as sent.
class SheetLine {
  public:
    // Blanks up to column `col`; a line already there or past it is left as it is.
    SheetLine& tab(int col) {
        // The next character added lands in column `col`, hence one blank fewer. `col` must be at
        // least 1, as the difference is made unsigned. Text that has run past the column is kept
        // and pushes the rest of the line right.
        const auto target = static_cast<std::size_t>(col - 1);
        if (text_.size() < target) {
            text_.append(target - text_.size(), ' ');
        }
        return *this;
    }
    SheetLine& blanks(int count) {
        text_.append(static_cast<std::size_t>(std::max(count, 0)), ' ');
        return *this;
    }
    SheetLine& add(std::string_view s) {
        text_.append(s);
        return *this;
    }
    // Refers into the line itself. The temporaries chained inside addLine calls live until the
    // call returns, so the reference is good there but must not be kept longer.
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

bool isBlank(std::string_view s) {
    // An empty name is blank too, and so is one filled with NUL characters.
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\0'; });
}

// A team name as its 8 characters: cut or blank-padded.
std::string nameField(std::string_view name) {
    std::string field(name.substr(0, 8));
    field.resize(8, ' ');
    return field;
}

// A count written as a number: a blank, the digits, a blank.
std::string countText(int n) {
    return console::screenNumber(n);
}

int digitCount(int n) {
    // Leaves out the sign and the blanks that countText adds; 0 counts as one digit.
    return static_cast<int>(std::to_string(std::abs(n)).size());
}

void addLine(std::string& sheet, std::string_view line) {
    sheet.append(line);
    sheet.push_back('\n');
}

void addEmptyLines(std::string& sheet, int count) {
    sheet.append(static_cast<std::size_t>(count), '\n');
}

std::string gameLine(int number, const SummaryGame& game) {
    SheetLine line;
    // The digits of the game number end in column 8.
    line.tab(number < 10 ? 7 : 6).add(countText(number));
    // Without a team the line ends here, so a spread, result or money in the same game is not
    // shown.
    if (isBlank(game.betTeam)) {
        line.tab(13).add(kNoBet);
        return line.text();
    }
    line.tab(11).add(console::formatPicture(console::kDollarsPicture, game.bet));
    line.tab(24).add(nameField(game.betTeam));
    // The stored spread is tested before any change of side, since an even game reads the same for
    // both teams.
    if (game.spread == 0) {
        line.tab(35).add(kPickEm);
    } else {
        // The sign is written apart from the size, which is why the absolute value is printed. The
        // name field fills columns 24-31, so four blanks put the sign in column 36, under the S of
        // SPREAD.
        const float spread = betTeamSpread(game.spread, game.gameCode);
        line.blanks(4).add(spread > 0 ? "+" : "-").add(console::screenNumber(std::fabs(spread)));
    }
    line.tab(46).add(nameField(game.betOpponent));
    // A result of 0 means none is known, and the last two columns stay empty.
    if (game.result != 0) {
        const std::string money =
            console::formatPicture(console::kSignedDollarsPicture, game.money.dollars());
        line.tab(kResultCol).add(std::string(1, game.result));
        // Right-aligned by its length: 8 characters start at 73 - 8 = 65 and end in column 72.
        line.tab(kMoneyEndCol + 1 - static_cast<int>(money.size())).add(money);
    }
    return line.text();
}

// Under a reviewed game's line, where the sheet otherwise leaves a blank line: the final
// score, visitor first, and the program's play with its result.
std::string scoreLine(const SummaryScore& score) {
    auto trimmed = [](std::string_view name) {
        // nameField first cuts the name to 8 characters; its padding is then taken off so that the
        // score follows one blank after the name.
        std::string text = nameField(name);
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        return text;
    };
    SheetLine line;
    line.tab(13)
        .add("Final: ")
        .add(trimmed(score.visitor))
        .add(" " + std::to_string(score.visitorScore) + "  ")
        .add(trimmed(score.home))
        .add(" " + std::to_string(score.homeScore));
    line.tab(46).add("Play: ");
    // Both a team and a result are needed, so a play that has no result yet also reads as None.
    if (isBlank(score.playTeam) || score.playResult == 0) {
        line.add("None");
    } else {
        line.add(trimmed(score.playTeam)).add(" ").add(std::string(1, score.playResult));
    }
    return line.text();
}

// "Won: 2  Lost: 1  Tied: 0" with each count written as a number.
std::string wonLostTied(int won, int lost, int tied) {
    return "Won:" + countText(won) + " Lost:" + countText(lost) + " Tied:" + countText(tied);
}

// Below the table of a results sheet: how much of the week is reviewed, the bets won, lost
// and tied with the week's money, and the program's plays when their counts are known.
void addWeekResults(std::string& sheet, const SummaryInput& input, const WeekResults& results) {
    int won = 0;
    int lost = 0;
    int tied = 0;
    league::Money money;
    for (const SummaryGame& game : input.games) {
        // Each comparison adds 1 or 0, so a game with no result counts in none of the three. Money
        // is added up for all the games.
        won += game.result == 'W';
        lost += game.result == 'L';
        tied += game.result == 'T';
        money += game.money;
    }
    addEmptyLines(sheet, 1);
    addLine(sheet, SheetLine()
                       .tab(7)
                       .add("Games Reviewed:")
                       .add(countText(results.reviewed))
                       .add("of")
                       .add(countText(results.games))
                       .text());
    addEmptyLines(sheet, 1);
    addLine(sheet, SheetLine()
                       .tab(7)
                       .add("Bets      ")
                       .add(wonLostTied(won, lost, tied))
                       .tab(55)
                       .add("$ +/-:")
                       .add(console::formatPicture(console::kSignedDollarsPicture, money.dollars()))
                       .text());
    // The label is padded to the same 10 characters as "Bets" above, which keeps the two rows of
    // counts in line.
    if (results.picks) {
        addEmptyLines(sheet, 1);
        addLine(sheet,
                SheetLine()
                    .tab(7)
                    .add("LSM Plays ")
                    .add(wonLostTied(results.picks->won, results.picks->lost, results.picks->tied))
                    .text());
    }
    addEmptyLines(sheet, 1);
}

}  // namespace

// Twelve-hour time with a leading blank, as it follows "Time:" directly. Hour 0 is 12 am and hour
// 12 stays 12 but is pm: 0 and 5 give " 12:05 am", 13 and 30 give " 1:30 pm".
std::string sheetTimeOfDay(int hour, int minute) {
    int shown = hour;
    if (hour >= 13) {
        shown = hour - 12;
    } else if (hour == 0) {
        shown = 12;
    }
    std::string text = " " + std::to_string(shown) + ":";
    if (minute < 10) {
        text += '0';
    }
    text += std::to_string(minute);
    text += hour < 12 ? " am" : " pm";
    return text;
}

// The spread as the team bet on sees it. The stored value is first brought to the home team's view
// with the game code, then negated if the same code says the bet is on the visitor.
float betTeamSpread(float storedSpread, int gameCode) {
    const float home = league::homeSpread(storedSpread, gameCode);
    return league::decodeGameCode(gameCode).bet == league::Side::Visitor
               ? league::negatedSpread(home)
               : home;
}

// The time comes in as an argument instead of being read here, so the page depends only on what is
// passed in.
std::string bettingSummarySheet(const SummaryInput& input, const console::DateTime& now) {
    std::string sheet;
    addEmptyLines(sheet, 1);
    addEmptyLines(sheet, 3);
    addLine(sheet, SheetLine().tab(13).add(kTitle).text());
    addLine(sheet, SheetLine().tab(13).add(kTitleRule).text());
    addEmptyLines(sheet, 3);

    const std::int32_t today = league::yymmdd(now.year, now.month, now.day);
    addLine(sheet, SheetLine()
                       .tab(7)
                       .add("Week #:")
                       .add(countText(input.week))
                       .tab(55)
                       .add("Run On: ")
                       .add(league::dateText(today))
                       .text());
    addEmptyLines(sheet, 1);
    addLine(sheet, SheetLine()
                       .tab(7)
                       .add("Games On: Sunday ")
                       .add(input.gamesDate)
                       .tab(55)
                       .add("Time:")
                       .add(sheetTimeOfDay(now.hour, now.minute))
                       .text());
    addEmptyLines(sheet, 1);

    // A bet is counted by its team name, not by its amount. On the line below, the blanks shrink
    // as the count grows: for 12 bets, 6 + 12 + 4 characters and 35 - 3 = 32 blanks make 54, and
    // "Stake:" follows in column 55.
    const int bets =
        static_cast<int>(std::count_if(input.games.begin(), input.games.end(),
                                       [](const SummaryGame& g) { return !isBlank(g.betTeam); }));
    // "Stake: " always begins in column 55.
    addLine(sheet, SheetLine()
                       .blanks(6)
                       .add("# Bets Made:")
                       .add(countText(bets))
                       .blanks(35 - (1 + digitCount(bets)))
                       .add("Stake: ")
                       .add(console::formatPicture(console::kDollarsPicture, input.stake))
                       .text());
    addEmptyLines(sheet, 1);

    // "Exposure:" always begins in column 55: a vig of 0 is one digit shorter than 10.
    const league::Vig vig = input.vig;
    SheetLine vigLine;
    vigLine.blanks(6).add("Vig:").add(countText(vig.percent())).add("%");
    if (vig.percent() == 0) {
        vigLine.blanks(1);
    }
    // Worked out as one lost bet of the whole stake, not game by game.
    const double exposure = league::lostBet(league::Money::fromDollars(input.stake), vig).dollars();
    // A vig of 10 has taken 6 + 4 + 4 + 1 = 15 columns so far, and 0 takes 14 plus the extra
    // blank; 39 more reach column 54.
    vigLine.blanks(39)
        .add("Exposure:")
        .add(console::formatPicture(console::kDollarsCentsPicture, exposure));
    addLine(sheet, vigLine.text());
    addEmptyLines(sheet, 2);

    addLine(sheet, SheetLine().tab(5).add(kTableHeading).text());
    addLine(sheet, SheetLine().tab(5).add(kTableRule).text());
    for (std::size_t g = 0; g < input.games.size(); ++g) {
        addLine(sheet, gameLine(static_cast<int>(g + 1), input.games[g]));
        // Each game takes two lines whether or not it has a score, so the sheet's layout does not
        // shift as games are reviewed.
        if (input.games[g].score) {
            addLine(sheet, scoreLine(*input.games[g].score));
        } else {
            addEmptyLines(sheet, 1);
        }
    }
    if (input.results) {
        addWeekResults(sheet, input, *input.results);
    }
    // The page break comes after everything else, including the week's results.
    sheet.push_back(kFormFeed);
    sheet.push_back('\n');
    return sheet;
}

// Fills only the betting side: no scores or week results are set, so the sheet ends after the
// table.
SummaryInput summaryOfWeek(const league::LeagueModel& model) {
    SummaryInput input;
    // Keeps a count from the model that is out of range from indexing past the slots; a negative
    // one gives an empty table. Slots are numbered from 1, so slot 0 is not read.
    const int games = std::clamp(model.context.gamesThisWeek, 0, league::kGameSlots);
    for (int g = 1; g <= games; ++g) {
        const league::GameSlot& slot = model.gameSlots[static_cast<std::size_t>(g)];
        input.games.push_back(
            SummaryGame{slot.bet, slot.betTeam, slot.spread, slot.betOpponent, slot.gameCode});
        input.stake += slot.bet;
    }
    input.vig = league::Vig::fromFraction(model.context.vig);
    input.week = model.context.week;
    input.gamesDate = model.context.sundayDate;
    return input;
}

// Returns whether the job was accepted. A failure has already been reported on the screen by then,
// so callers need not show it again.
bool printBettingSummary(console::Console& con, const SummaryInput& input) {
    con.locate(kMessageRow, kMessageCol);
    con.setColor(console::attr::kBrightText);
    con.writeText(kPrintingBetsText);
    con.setColor(console::attr::kNormal);
    // The message has to be presented before the print call, or it would not be on the screen
    // while the job is being handed over.
    con.present();

    const bool printed = con.services().print(bettingSummarySheet(input, con.now()));
    if (!printed) {
        reportPrintFailure(con, kMessageRow, kMessageCol);
    }
    // Printing has ended either way: the message goes, so a refused job is not shown as one
    // still printing.
    con.locate(kMessageRow, kMessageCol);
    // Exactly as many blanks as the message has characters, so nothing beside it is overwritten.
    con.writeText(std::string(kPrintingBetsText.size(), ' '));
    con.present();
    return printed;
}

Next printWeekBets(Session& session) {
    const std::optional<PrintAnswer> answer = printerPrompt(session.console, 0);
    // No answer at all leaves the program's flow with Quit, unlike Cancelled, which just ends this
    // section.
    if (!answer) {
        return Next::Quit;
    }
    // There is no default: an answer added to PrintAnswer without a case here would go on to
    // print.
    switch (*answer) {
        case PrintAnswer::Cancelled:
            return Next::End;
        case PrintAnswer::Print:
            break;
    }
    // The summary is taken after the prompt, so a cancelled job builds nothing. The returned flag
    // is dropped because a failure has been reported and the section ends the same way.
    printBettingSummary(session.console, summaryOfWeek(session.model));
    return Next::End;
}

std::optional<PrintAnswer> printWeekResults(console::Console& con, const SummaryInput& input) {
    // The sheet is built before printPage starts, so its "Time:" is the moment of this call, even
    // if the page is then cancelled.
    return printPage(con, bettingSummarySheet(input, con.now()), 1);
}

}  // namespace linesmith::reports
