/*
 * Runs the review of the stored week: it takes the games not yet reviewed one by one, asks for
 * their scores, settles them and ends in a menu that prints the results sheet. run() drives the
 * loop through showGame, enterScores, confirmScores, settle and gameMenu, and finishes in
 * finalMenu. The league records are read and changed in one working copy, opened at the start of
 * run(), and settle() stores that copy together with the game's ledger row after each game. The
 * statistics area and this code share the session's week context, so a count changed by one is
 * seen by the other.
 */
#include "review/week_review.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/hotspots.h"
#include "console/menu_bar.h"
#include "console/widgets.h"
#include "console/window.h"
#include "league/dates.h"
#include "league/game_code.h"
#include "league/league_file.h"
#include "league/limits.h"
#include "league/money.h"
#include "league/season_changes.h"
#include "reports/betting_summary.h"
#include "review/ledger_settlement.h"
#include "review/review_stats.h"
#include "review/settlement.h"

namespace linesmith::review {
namespace {

namespace color = console::color;
namespace attr = console::attr;
using console::Console;
using console::isKey;
using console::KeyPress;
using league::DecodedGameCode;
using league::decodeGameCode;
using league::Side;

constexpr int kDouble = console::frame::kDouble;

// As wide as a settlement message, so writing it wipes the previous game's result completely.
const std::string kEmptyResult(9, console::glyph::kMediumShade);

constexpr int kMaxScoreLength = league::kScoreDigits + 1;

// The game area: the section's title box, the boxes of the home name and score and of
// the visitor name and score, and the result box.
constexpr console::Box kTitleBox{2, 27, 4, 54};
constexpr int kNameRow = 7;
// The boxes frame the name row, from row 6 to row 8. Each must enclose its name or score column
// below: the home score at column 28 lies in the box from 25 to 32.
constexpr std::array<console::Box, 4> kGameBoxes{{{kNameRow - 1, 9, kNameRow + 1, 22},
                                                  {kNameRow - 1, 25, kNameRow + 1, 32},
                                                  {kNameRow - 1, 48, kNameRow + 1, 61},
                                                  {kNameRow - 1, 64, kNameRow + 1, 71}}};
constexpr int kVersusCol = 37;
constexpr int kWeekLabelCol = 6;
constexpr int kGameLabelCol = 64;
constexpr int kVigRow = 13;
constexpr int kVigCol = 6;
constexpr int kHomeNameCol = 12;
constexpr int kVisitorNameCol = 51;
constexpr int kHomeScoreCol = 28;
constexpr int kVisitorScoreCol = 67;
constexpr int kLinesRow = 10;
constexpr int kBetCol = 11;
constexpr int kPlayCol = 47;
// The lines row, cleared from the bet to the play's end; a pick'em's texts on it.
constexpr int kLinesFirstCol = 11;
constexpr int kLinesLastCol = 75;
constexpr int kBetPickCol = 35;
constexpr int kPlayPickCol = 63;
// These widths serve to blank a text again and must match its length: from column 35, nine cells
// end at 35 + 9 - 1 = 43.
constexpr int kBetPickWidth = 9;   // " Pick 'em"
constexpr int kPlayPickWidth = 8;  // "Pick 'em"
constexpr int kResultRow = 13;
constexpr int kResultCol = 36;
constexpr console::Box kResultBox{kResultRow - 1, 34, kResultRow + 1, 46};
constexpr int kGameNumberRow = 2;
constexpr int kGameNumberCol = 70;
// This count stands inside the statistics area, yet settle() writes it directly, so the position
// has to move together with that area.
constexpr int kReviewedRow = 15;
constexpr int kReviewedCol = 75;

// The confirmation panel, the question on its middle row; the window saved into the pop-up
// region holds the panel and its shadow, two columns beside it and one row below.
constexpr int kConfirmTop = 13;
constexpr int kConfirmLeft = 22;
constexpr int kConfirmPanelBottom = 15;
constexpr int kConfirmPanelRight = 58;
constexpr int kConfirmRow = kConfirmTop + 1;
constexpr int kConfirmBottom = kConfirmPanelBottom + 1;
constexpr int kConfirmRight = kConfirmPanelRight + 2;
constexpr int kConfirmQuestionCol = 25;
// The answers, "(Yes/No/Skip)" from kAnswersCol: a click on a word is its first letter.
constexpr int kAnswersCol = 43;
constexpr std::array<std::string_view, 3> kAnswerWords{"Yes", "No", "Skip"};
// The boxes are worked out from the words: "Yes" takes columns 44 to 46, "No" 48 to 49 and "Skip"
// 51 to 54. The code of each box is the letter that confirmScores() tests as a key, so clicks and
// keys share one path.
constexpr std::array<console::ClickBox, 3> kScoreAnswers = [] {
    std::array<console::ClickBox, 3> boxes{};
    int col = kAnswersCol + 1;
    for (std::size_t i = 0; i < kAnswerWords.size(); ++i) {
        const int last = col + static_cast<int>(kAnswerWords[i].size()) - 1;
        boxes[i] = {{kConfirmRow, col, kConfirmRow, last}, kAnswerWords[i][0]};
        col = last + 2;  // past the slash
    }
    return boxes;
}();

// The menus.
constexpr int kMenuBarRow = console::place::kBarRow;
constexpr int kPromptRow = 23;
constexpr int kGamePromptCol = 26;
constexpr int kFinalPromptCol = 16;
constexpr int kGameKeyEchoCol = 52;
constexpr int kFinalKeyEchoCol = 42;
constexpr int kPrintEchoTicks = 4;
constexpr int kGameBarCursorCol = 32;  // where the hidden cursor waits while the bar is drawn
constexpr int kGameBarLastCol = 74;    // the game menu's prompt and bar end here

struct Sides {
    std::string homeName;     // capitals
    std::string visitorName;  // title case
    // The spread from the home team's point of view; the visitor's is its negation.
    float homeSpread = 0;
};

// The review's key bar and the prompt line above it.
console::MenuBar reviewBar(std::vector<console::MenuBarEntry> entries, int promptCol) {
    return console::MenuBar(
        kMenuBarRow, console::bar_colors::kReview, std::move(entries),
        console::bar_colors::reviewPrompt(kPromptRow, promptCol, "Please enter your choice "));
}

// A reviewed game's score and play result on the results sheet, from its ledger row.
reports::SummaryScore resultScore(const league::LedgerGame& row, const league::TeamNames& names) {
    // The row must hold a result, since it is dereferenced without a test here; resultsSheet()
    // checks that before it calls.
    reports::SummaryScore score;
    score.visitor = league::upperCase(names.teamName(row.visitor));
    score.home = league::upperCase(names.teamName(row.home));
    score.visitorScore = row.result->visitorScore;
    score.homeScore = row.result->homeScore;
    if (row.play != league::LedgerSide::None) {
        score.playTeam = row.play == league::LedgerSide::Home ? score.home : score.visitor;
        switch (row.result->play) {
            case league::LedgerOutcome::Won:
                score.playResult = 'W';
                break;
            case league::LedgerOutcome::Lost:
                score.playResult = 'L';
                break;
            // Any outcome other than won or lost is printed as a tie. Without a play this switch
            // is not reached and the play fields keep their defaults.
            default:
                score.playResult = 'T';
                break;
        }
    }
    return score;
}

// One visit to the review. It holds references to the session, its console and week context, and
// the season files, so these must outlive it. league_ is empty until run() fills it, and the
// methods that read or settle games rely on that.
class WeekReview {
  public:
    WeekReview(Session& session, league::SeasonFiles& files)
        : session_(session),
          con_(session.console),
          context_(session.model.context),
          files_(files),
          stats_(session.console.screen(), session.model.context) {}

    ReviewOutcome run();

  private:
    // Yes settles the game, Again asks for the same game's scores once more, Skip leaves the game
    // unreviewed and Quit ends the review.
    enum class Confirm { Yes, Again, Skip, Quit };
    enum class Step { NextGame, FinalMenu, Quit };

    void drawGameArea();
    void showGame(int slot, const league::GameRecord& game, const Sides& sides);
    void showBetAndPlay(const league::GameRecord& game, const Sides& sides);
    // The two scores; empty after F10.
    std::optional<std::pair<int, int>> enterScores();
    std::optional<int> enterScore(int col);
    Confirm confirmScores();
    void settle(int slot, const league::GameRecord& game, int homeScore, int visitorScore);
    Step gameMenu();
    ReviewOutcome finalMenu();
    reports::SummaryInput resultsSheet();
    std::string weekDate() const;
    league::Ledger readLedgerForReview();
    void drawFinalMenu(bool showMainMenu);
    bool mouse() const { return session_.mouse; }

    Session& session_;
    Console& con_;
    league::WeekContext& context_;
    league::SeasonFiles& files_;
    StatsArea stats_;
    std::optional<league::LeagueCopy> league_;  // FOOTBALL.DAT while the review runs
};

ReviewOutcome WeekReview::run() {
    // The copy has to exist before anything else, because the tally, the games and later the
    // results sheet are read from it. The reference stays valid as long as league_ is not
    // replaced.
    league::LeagueFile& file = league_.emplace(files_).file();
    stats_.loadReviewTally(file);

    con_.mouseHide();
    con_.setColor(attr::kReviewText);
    con_.clearScreen();
    drawGameArea();
    stats_.drawStatsArea();

    // A count from the file is held within the game slots, so no slot beyond them is read. With 0
    // games the loop is passed over and the final menu comes up at once.
    const int games = std::clamp(context_.storedWeekGames, 0, league::kGameSlots);
    for (int slot = 1; slot <= games; ++slot) {
        const league::GameRecord game = file.readGame(slot);
        // A game with a mark was settled earlier. Passing over it lets an interrupted review go on
        // where it stopped and keeps its money and counters from being added twice.
        if (game.reviewMark != league::kMarkNotReviewed) {
            continue;
        }
        const league::TeamNames& names = session_.model.names;
        // The spread is turned to the home side once here, so the display code need not know which
        // side it was stored for.
        const Sides sides{league::upperCase(names.teamName(game.home)),
                          league::titleCase(league::upperCase(names.teamName(game.visitor))),
                          league::homeSpread(game.spread, game.gameCode)};
        showGame(slot, game, sides);

        std::optional<std::pair<int, int>> scores;
        Confirm answer = Confirm::Again;
        // Each "No" replaces both scores, so only the pair entered last can be settled. When the
        // loop ends, scores holds a value, because F10 during entry has already returned.
        while (answer == Confirm::Again) {
            scores = enterScores();
            if (!scores) {
                return ReviewOutcome::Quit;
            }
            answer = confirmScores();
        }
        if (answer == Confirm::Quit) {
            return ReviewOutcome::Quit;
        }
        // Nothing has been written for the game, so its mark stays as it was and a later visit
        // offers it again.
        if (answer == Confirm::Skip) {
            continue;
        }
        settle(slot, game, scores->first, scores->second);
        // After the last slot the final menu follows directly, without a game menu offering a next
        // game. In a week of 14 games this happens when game 14 is settled.
        if (slot == games) {
            break;
        }
        if (gameMenu() == Step::Quit) {
            return ReviewOutcome::Quit;
        }
        // Removes the game menu and puts the shading back in the result box before the next game
        // appears. A skipped game needs neither, since it showed no menu and no result.
        con_.fillRect(kPromptRow, kGamePromptCol, kMenuBarRow, kGameBarLastCol, attr::kReviewText);
        con_.writeAt(kResultRow, kResultCol, kEmptyResult, attr::kReviewText);
    }
    return finalMenu();
}

void WeekReview::drawGameArea() {
    console::Window(kTitleBox, attr::kPanel)
        .titled(
            {1, kTitleBox.left + 1, std::string(" ") + std::string(kSectionLabel), attr::kPanel})
        .draw(con_);

    con_.writeAt(kGameNumberRow, kWeekLabelCol, "Week #", attr::kReviewText);
    con_.setColor(attr::kReviewFigure);
    con_.writeNumber(context_.storedWeek);
    con_.writeAt(kGameNumberRow, kGameLabelCol, "Game #", attr::kReviewText);

    for (const console::Box& box : kGameBoxes) {
        console::Window(box, attr::kReviewBox).withoutShadow().draw(con_);
    }
    // Each strip is ten cells wide, here columns 11 to 20, and starts one column before the name.
    con_.fillRect(kNameRow, kHomeNameCol - 1, kNameRow, kHomeNameCol + 8, attr::kNameStrip);
    con_.fillRect(kNameRow, kVisitorNameCol - 1, kNameRow, kVisitorNameCol + 8, attr::kNameStrip);
    con_.writeAt(kNameRow, kVersusCol, "- VS -", attr::kReviewText);

    console::Window(kResultBox, attr::kReviewBox).withoutShadow().draw(con_);
    con_.writeAt(kResultRow, kResultCol, kEmptyResult, attr::kReviewText);

    con_.writeAt(kVigRow, kVigCol, "Vig:", attr::kReviewText);
    con_.setColor(attr::kReviewFigure);
    // The vig is held as a fraction and shown as a percentage: 0.1 appears as 10%.
    con_.writeNumber(league::Vig::fromFraction(context_.storedVig).percent());
    con_.writeText("%");
    con_.setColor(attr::kReviewText);
}

void WeekReview::showGame(int slot, const league::GameRecord& game, const Sides& sides) {
    con_.writeAt(kNameRow, kHomeNameCol, sides.homeName, attr::kNameStrip);
    con_.writeAt(kNameRow, kVisitorNameCol, sides.visitorName, attr::kNameStrip);
    con_.locate(kGameNumberRow, kGameNumberCol);
    con_.setColor(attr::kReviewFigure);
    con_.writeNumber(slot);
    // The bet and play texts vary in length, so the row is cleared first; otherwise the end of a
    // longer text from the previous game would remain.
    con_.fillRect(kLinesRow, kLinesFirstCol, kLinesRow, kLinesLastCol, attr::kReviewRowClear);
    showBetAndPlay(game, sides);
}

// Writes the bet on the left and the play on the right of one row, each with its team's spread.
// When the spread is 0, a second pass puts the pick'em wording on the row.
void WeekReview::showBetAndPlay(const league::GameRecord& game, const Sides& sides) {
    const DecodedGameCode code = decodeGameCode(game.gameCode);
    const auto sideText = [&sides](Side side) {
        return side == Side::Home ? sides.homeName + " " + spreadText(sides.homeSpread)
                                  : sides.visitorName + " " + spreadText(-sides.homeSpread);
    };
    con_.setColor(attr::kReviewText);
    con_.locate(kLinesRow, kBetCol);
    // " Pick 'em" stands at column 35, or after the name when a long bet pushes it further.
    int betPickCol = kBetPickCol;
    if (code.bet == Side::None) {
        con_.writeText("Bet:  None");
    } else {
        const std::string betOn = "Bet:  $" + console::screenNumber(game.bet) + " on ";
        const std::string& name = code.bet == Side::Home ? sides.homeName : sides.visitorName;
        // The column is counted to the end of the name, leaving out the spread. If the text up to
        // there has 30 characters, the wording starts at 11 + 30 = 41 instead of 35 and the name
        // stays readable.
        betPickCol = std::max(betPickCol, kBetCol + static_cast<int>((betOn + name).size()));
        con_.writeText(betOn + sideText(code.bet));
        if (code.play != Side::None) {
            con_.writeText("     ");
        }
    }
    con_.locate(kLinesRow, kPlayCol);
    con_.writeText(code.play == Side::None ? std::string("Play:  None")
                                           : "Play: " + sideText(code.play));

    const bool hasSide = code.bet != Side::None || code.play != Side::None;
    // An even spread gets the wording only when there is a bet or a play to attach it to;
    // otherwise the row keeps its two "None" texts.
    if (hasSide && sides.homeSpread == 0.0f) {
        con_.writeAt(kLinesRow, betPickCol, " Pick 'em", attr::kReviewText);
        con_.writeAt(kLinesRow, kPlayPickCol, "Pick 'em", attr::kReviewText);
        // Both texts were written above, so the one on the side that has no bet or no play is
        // blanked again. Without a bet, betPickCol is still 35, which is why the fixed column is
        // right here.
        if (code.bet == Side::None) {
            con_.fillRect(kLinesRow, kBetPickCol, kLinesRow, kBetPickCol + kBetPickWidth - 1,
                          attr::kReviewText);
        } else if (code.play == Side::None) {
            con_.fillRect(kLinesRow, kPlayPickCol, kLinesRow, kPlayPickCol + kPlayPickWidth - 1,
                          attr::kReviewText);
        }
    }
    con_.setColor(attr::kReviewText);
}

// Asks for the home score, then the visitor's. Either entry can end the whole input with an empty
// result, which run() takes as leaving the review.
std::optional<std::pair<int, int>> WeekReview::enterScores() {
    // The blank after the zero wipes the second digit of an earlier score, such as the 4 of 24,
    // both for a new game and after a "No".
    con_.writeAt(kNameRow, kHomeScoreCol, "0 ", attr::kReviewText);
    con_.writeAt(kNameRow, kVisitorScoreCol, "0 ", attr::kReviewText);
    if (mouse()) {
        con_.mouseHide();
        // The cells under the keypad are saved before it is drawn and put back after both scores,
        // so one keypad serves the two entries.
        con_.saveRect(console::kKeypadTop, console::kKeypadLeft, console::kKeypadBottom,
                      console::kKeypadRight, console::kKeypadRegion);
        con_.mouseShow();
        console::showKeypad(con_);
    }
    const std::optional<int> home = enterScore(kHomeScoreCol);
    if (!home) {
        return std::nullopt;
    }
    const std::optional<int> visitor = enterScore(kVisitorScoreCol);
    if (!visitor) {
        return std::nullopt;
    }
    if (mouse()) {
        con_.restoreRect(console::kKeypadTop, console::kKeypadLeft, console::kKeypadBottom,
                         console::kKeypadRight, console::kKeypadRegion);
    }
    return std::pair{*home, *visitor};
}

std::optional<int> WeekReview::enterScore(int col) {
    con_.locate(kNameRow, col, 1);
    const std::optional<std::string> text =
        console::numberEntry(con_, kNameRow, col, kMaxScoreLength, attr::kReviewText,
                             attr::kReviewText, false, session_.mouse);
    if (!text) {
        return std::nullopt;
    }
    // Digits only, at most two: an empty entry counts as 0.
    int value = 0;
    // "24" is read as 2, then 2 * 10 + 4. Characters other than digits are passed over, so "7 "
    // gives 7.
    for (const char c : *text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
        }
    }
    return value;
}

// Asks whether the scores are right and returns only on a valid answer; any other key beeps and
// waits again. The panel lies over the lower part of the game area, so its cells are saved first
// and restored when the review goes on.
WeekReview::Confirm WeekReview::confirmScores() {
    con_.mouseHide();
    con_.saveRect(kConfirmTop, kConfirmLeft, kConfirmBottom, kConfirmRight, console::kPopupRegion);
    console::Window({kConfirmTop, kConfirmLeft, kConfirmPanelBottom, kConfirmPanelRight},
                    attr::kPanel, kDouble)
        .filled(attr::kPanel)
        .withGreyShadow()
        .draw(con_);
    con_.locate(kConfirmRow, kConfirmQuestionCol, 0);
    con_.setColor(attr::kBrightPanel);
    con_.writeText("Scores Correct ?");
    // "(Yes/No/Skip)" with each word's first letter bright over a blank.
    std::string answers = "(";
    for (std::size_t i = 0; i < kAnswerWords.size(); ++i) {
        // Builds "( es/ o/ kip)". The blanks fall on columns 44, 48 and 51, the left edges of the
        // answer boxes, where the loop below writes the bright capitals.
        answers += (i == 0 ? " " : "/ ") + std::string(kAnswerWords[i].substr(1));
    }
    con_.writeAt(kConfirmRow, kAnswersCol, answers + ")", attr::kPanel);
    for (const console::ClickBox& answer : kScoreAnswers) {
        con_.writeAt(kConfirmRow, answer.box.left, std::string(1, static_cast<char>(answer.code)),
                     attr::kBrightPanel);
    }
    con_.setColor(attr::kReviewText);

    console::HotspotRange range;
    range.table = console::HotspotTableId::Second;
    range.first = 1;
    // With a count of 0 no click area is tested, so without a mouse only the keyboard answers.
    range.count = 0;
    if (mouse()) {
        con_.loadHotspots(console::HotspotTableId::Second, console::hotspotsOf(kScoreAnswers));
        range.count = static_cast<int>(kScoreAnswers.size());
        range.highlight = console::attr::kNameStrip;
        range.normal = attr::kPanel;
        range.ticks = 4;
    }
    // Must use the same rectangle and region as the save above, or cells would come back in the
    // wrong place.
    const auto restore = [this] {
        con_.mouseHide();
        con_.restoreRect(kConfirmTop, kConfirmLeft, kConfirmBottom, kConfirmRight,
                         console::kPopupRegion);
        con_.mouseShow();
    };
    for (;;) {
        const KeyPress press = con_.waitKey(range, session_.mouse);
        if (press.key == console::kF10) {
            return Confirm::Quit;
        }
        if (isKey(press.key, 'Y')) {
            restore();
            return Confirm::Yes;
        }
        // Esc counts as "No" and leads back to the score entry, not out of the review.
        if (isKey(press.key, 'N') || press.key == console::kEsc) {
            restore();
            return Confirm::Again;
        }
        if (isKey(press.key, 'S')) {
            restore();
            return Confirm::Skip;
        }
        con_.errorBeep();
    }
}

// Carries one confirmed game through to storage: settle it, update the figures and the screen,
// change the records in the working copy, then store the copy with the ledger row. It must run
// once per game, because each step adds to running totals.
void WeekReview::settle(int slot, const league::GameRecord& game, int homeScore, int visitorScore) {
    const SettlementResult result =
        settleGame(static_cast<float>(homeScore), static_cast<float>(visitorScore), game.spread,
                   game.gameCode, game.bet, context_.storedVig);
    ReviewFigures& figures = stats_.figures();
    figures.apply(result);
    con_.writeAt(kResultRow, kResultCol, result.message, attr::kReviewText);

    // The rates are worked out from the counters that apply() has just changed, so this has to
    // follow it and precede showCounts().
    figures.computeRates();
    // Must be raised before storeReviewTally(), which compares it with the week's number of games
    // to see whether the week is complete. In a week of 14 games the 14th settlement makes them
    // equal.
    context_.weekTally.reviewed += 1;
    con_.locate(kReviewedRow, kReviewedCol);
    con_.setColor(attr::kReviewFigure);
    con_.writeNumber(context_.weekTally.reviewed);
    stats_.showCounts();
    stats_.showPushNotes();

    // Every record of the game changes in the copy first, in the order team records, game
    // record, week header, season totals; the copy then replaces the file in one step.
    // The reviewed week decides: week 17 is reviewed on the next Sunday, in week 18.
    if (league::isRegularWeek(context_.storedWeek)) {
        updateSpreadRecords(league_->file(), game.home, game.visitor, homeScore, visitorScore,
                            result.coverResult);
    }
    league_->file().writeReviewMark(slot, result.reviewMark);
    const bool weekComplete = stats_.storeReviewTally(league_->file());
    // The game's result row and the copy as it stands are one change of the season: a run
    // stopped at any moment leaves the game either settled in both files or in neither.
    console::runChangeOrGiveUp<league::ChangeFailed>(
        con_, "The Reviewed Game Was Not Stored", "The Reviewed Game Was Stored", [&] {
            // The ledger is read inside the change, so a failure to read it is reported as a
            // failed change and the new row is built on the ledger as it stands at that moment.
            const LedgerSettlement reviewed = reviewedLedgerGame(
                readLedgerForReview(), context_.storedWeek, slot, weekDate(), game,
                league::ledgerVigPercent(context_.storedVig), homeScore, visitorScore);
            return league::prepareReviewedGame(files_, *league_, reviewed.row,
                                               session_.model.names);
        });

    // The marks in memory follow only after the change has been dealt with. They are indexed by
    // the slot number itself, which starts at 1.
    session_.model.reviewMarks[static_cast<std::size_t>(slot)] = result.reviewMark;
    if (weekComplete) {
        context_.reviewState = league::kNothingToReview;
    }
}

// The menu between two games. The label is taken from the current view each time, so a view chosen
// after one game is still named correctly after the next.
WeekReview::Step WeekReview::gameMenu() {
    con_.locate(kMenuBarRow, kGameBarCursorCol, 0);
    const console::MenuBar bar = reviewGameBar(stats_.viewLabel());
    bar.draw(con_);
    bar.drawPrompt(con_, " N ");

    // Only Tab, "N" and F10 of the key bar are tested here.
    console::HotspotRange range;
    range.table = console::HotspotTableId::Second;
    // Entry 1 of the bar is Print, which is not offered here. Starting at 2 with a count of 3
    // covers Tab, "N" and F10, so the order of entries in reviewGameBar() must stay as it is.
    range.first = 2;
    range.count = 0;
    range.convert = console::menuBarKeyForCode;
    if (mouse()) {
        con_.loadHotspots(console::HotspotTableId::Second, bar.hotspots());
        range.count = 3;
        range.highlight = attr::kMenuFlash;
        range.normal = attr::kNameStrip;
        range.ticks = 4;
    }
    for (;;) {
        const KeyPress press = con_.waitKey(range, session_.mouse);
        if (press.key == console::kF10) {
            return Step::Quit;
        }
        if (isKey(press.key, 'N')) {
            con_.writeAt(kPromptRow, kGameKeyEchoCol, press.key, attr::kBlinkingKey);
            con_.setColor(attr::kReviewText);
            return Step::NextGame;
        }
        // Enter and "P" also move on to the next game, but without the echo that "N" gets.
        if (press.key == console::kEnter || isKey(press.key, 'P')) {
            return Step::NextGame;
        }
        // toggleStatsView() redraws the key-bar label itself, so the bar is not drawn again here.
        if (press.key == console::kTab) {
            stats_.toggleStatsView();
            continue;
        }
        con_.errorBeep();
    }
}

// Called on entry and again after printing. It takes the label from the current view, so a switch
// made with Tab survives the redraw.
void WeekReview::drawFinalMenu(bool showMainMenu) {
    const console::MenuBar bar = reviewFinalBar(stats_.viewLabel(), showMainMenu);
    bar.draw(con_);
    bar.drawPrompt(con_, " P ");
}

// The stored week's betting summary with what the review has settled: each reviewed bet's
// result and money from its review mark, and the week's totals. The plays' counts are known
// while the week header holds them; once a completed week was folded into the season's
// totals before this visit, only the bets can be told.
reports::SummaryInput WeekReview::resultsSheet() {
    reports::SummaryInput sheet;
    const league::TeamNames& names = session_.model.names;
    // The scores come from the ledger; a sheet without them is printed when it cannot be read.
    league::Ledger ledger;
    // Either failure leaves the ledger empty, and printing goes on with bets and money from the
    // league records alone.
    try {
        ledger = league::readSeasonLedger(files_);
    } catch (const league::LedgerError&) {
    } catch (const league::LeagueFileError&) {
    }
    const float vig = context_.storedVig;
    const int games = std::clamp(context_.storedWeekGames, 0, league::kGameSlots);
    for (int slot = 1; slot <= games; ++slot) {
        const league::GameRecord game = league_->file().readGame(slot);
        reports::SummaryGame line;
        line.spread = game.spread;
        line.gameCode = game.gameCode;
        const Side bet = decodeGameCode(game.gameCode).bet;
        // The team numbers are checked before they are used to look up names, so a record with
        // invalid teams gives a line without a bet.
        const bool hasBet = bet != Side::None && game.hasValidTeams();
        if (hasBet) {
            const int team = bet == Side::Home ? game.home : game.visitor;
            const int opponent = bet == Side::Home ? game.visitor : game.home;
            line.bet = game.bet;
            line.betTeam = league::upperCase(names.teamName(team));
            line.betOpponent = league::upperCase(names.teamName(opponent));
            // The stake adds up the bets of the whole week, including games that are not reviewed
            // yet.
            sheet.stake += game.bet;
        }
        const league::LedgerGame* row = ledger.find(context_.storedWeek, slot);
        // The ledger row is used only if it holds a result for this very game. Without the
        // comparison with the stored game, a row left from another pairing in the same slot could
        // supply its score and vig.
        const bool settledInLedger =
            game.reviewMark != league::kMarkNotReviewed && row != nullptr && row->result &&
            row->kind == league::LedgerKind::Result && league::sameStoredGame(*row, game);
        if (hasBet &&
            (game.reviewMark == league::kMarkBetWon || game.reviewMark == league::kMarkBetLost ||
             game.reviewMark == league::kMarkBetPushed)) {
            // The settlement's money at the vig the game was settled with: a week run again
            // at another vig keeps its reviewed games' vig in the ledger.
            const league::Vig settledAt = settledInLedger
                                              ? league::Vig::fromPercent(row->vigPercent)
                                              : league::Vig::fromFraction(vig);
            line.result = game.reviewMark;
            line.money =
                league::betMoney(game.reviewMark, league::Money::fromDollars(game.bet), settledAt);
        }
        if (settledInLedger) {
            line.score = resultScore(*row, names);
        }
        sheet.games.push_back(line);
    }
    sheet.vig = league::Vig::fromFraction(vig);
    sheet.week = context_.storedWeek;
    sheet.gamesDate = weekDate();
    reports::WeekResults results;
    results.reviewed = context_.weekTally.reviewed;
    results.games = context_.storedWeekGames;
    const ReviewFigures& figures = stats_.figures();
    // Once the week is folded the tally no longer stands for this week alone, so the picks are
    // left unset instead of being printed as zeros.
    if (!figures.weekFolded) {
        const league::WeekHeader& t = figures.tally;
        // The order is won, lost, pushed. Lost picks are not counted separately: 10 decided and 6
        // correct give 4 lost.
        results.picks =
            reports::PickTotals{t.correctPicks, t.decidedPicks - t.correctPicks, t.pickPushes};
    }
    sheet.results = results;
    return sheet;
}

// The ledger as FOOTBALL.DAT has it; a ledger that cannot be read fails the game's change.
league::Ledger WeekReview::readLedgerForReview() {
    try {
        return league::readSeasonLedger(files_);
    } catch (const league::LedgerError& e) {
        throw league::ChangeFailed(league::ChangeStep::Ledger, e.what());
    } catch (const league::LeagueFileError& e) {
        throw league::ChangeFailed(league::ChangeStep::Ledger, e.what());
    }
}

// The stored week's Sunday as the sheet and the ledger write it; empty for a week out of
// the season.
std::string WeekReview::weekDate() const {
    // The week is used as an index into the dates, so one outside the season must be caught before
    // the lookup.
    if (league::isSeasonWeek(context_.storedWeek)) {
        return league::dateText(
            session_.model.weekDates[static_cast<std::size_t>(context_.storedWeek)]);
    }
    return {};
}

ReviewOutcome WeekReview::finalMenu() {
    con_.locate(std::nullopt, std::nullopt, 0);
    // When the whole of the current week has been reviewed the way out is F10 alone.
    const bool showMainMenu = context_.weekTally.reviewed != context_.storedWeekGames ||
                              context_.storedWeek != context_.week;
    console::HotspotRange range;
    range.table = console::HotspotTableId::Second;
    range.first = 1;
    range.count = 0;
    range.convert = console::menuBarKeyForCode;
    if (mouse()) {
        const std::vector<console::Hotspot> records =
            reviewFinalBar(stats_.viewLabel(), showMainMenu).hotspots();
        con_.loadHotspots(console::HotspotTableId::Second, records);
        // The count covers every area of the bar, including that of Main Menu when it is inert, so
        // F10 keeps its place at the end.
        range.count = static_cast<int>(records.size());
        range.highlight = attr::kMenuFlash;
        range.normal = attr::kNameStrip;
        range.ticks = 4;
    }
    drawFinalMenu(showMainMenu);
    for (;;) {
        const KeyPress press = con_.waitKey(range, session_.mouse);
        if (press.key == console::kF10) {
            return ReviewOutcome::Quit;
        }
        if (isKey(press.key, 'P') || press.key == console::kEnter) {
            con_.writeAt(kPromptRow, kFinalKeyEchoCol,
                         press.key == console::kEnter ? std::string("P") : press.key,
                         attr::kNameStrip);
            con_.waitTicks(kPrintEchoTicks);
            // The sheet is built anew for each print. A false return ends the review just as F10
            // does; otherwise the menu is drawn again and waits for the next key.
            if (!reports::printWeekResults(con_, resultsSheet())) {
                return ReviewOutcome::Quit;
            }
            drawFinalMenu(showMainMenu);
            continue;
        }
        // The keyboard follows the same condition as the bar: while Main Menu is not shown, "M"
        // only beeps.
        if (showMainMenu && isKey(press.key, 'M')) {
            return ReviewOutcome::MainMenu;
        }
        if (press.key == console::kTab) {
            stats_.toggleStatsView();
            continue;
        }
        con_.errorBeep();
    }
}

}  // namespace

// Both menus share one table: Print, the statistics view, Next Game (or Main Menu) and
// Quit. After a game Print is not drawn and its area is not tested.
console::MenuBar reviewGameBar(std::string_view viewLabel) {
    return reviewBar({{21, " P ", " Print ", 'P', false},
                      {32, " Tab ", std::string(viewLabel), console::kTabChar},
                      {52, " N ", " Next Game ", 'N'},
                      {67, "F10", " Quit ", console::kMenuBarF10}},
                     kGamePromptCol);
}

// Without Main Menu its area stays in the table, inert.
console::MenuBar reviewFinalBar(std::string_view viewLabel, bool mainMenu) {
    return reviewBar({{21, " P ", " Print ", 'P'},
                      {32, " Tab ", std::string(viewLabel), console::kTabChar},
                      {52, " M ", " Main Menu ", mainMenu ? 'M' : 0, mainMenu},
                      {67, "F10", " Quit ", console::kMenuBarF10}},
                     kFinalPromptCol);
}

// Only a positive spread gets a sign added here; zero and negative values are shown as
// screenNumber() writes them.
std::string spreadText(float spread) {
    const std::string number = console::screenNumber(spread);
    return spread > 0 ? "+" + number : number;
}

ReviewOutcome weekReview(Session& session, league::SeasonFiles& files) {
    // A fresh object for each visit, so figures, rates and the working copy start anew and are
    // released on return. Games already settled have been stored by then.
    WeekReview review(session, files);
    return review.run();
}

}  // namespace linesmith::review
