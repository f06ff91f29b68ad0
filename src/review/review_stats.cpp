/*
 * Keeps the running figures of the week in review, draws them in the lower part of the screen and
 * writes them back to the league file. loadReviewTally fills the figures from the file, apply adds
 * one settled game at a time, computeRates derives the percentages, and storeReviewTally saves the
 * result. drawStatsArea paints labels, frames and figures, while showCounts only rewrites figures
 * in place. The drawing also reads the shared week context, which holds the games bet, the stake
 * and whether the player's block shows percentages or money.
 */
#include "review/review_stats.h"

#include <cmath>
#include <string_view>

#include "console/number_format.h"
#include "console/screen.h"
#include "console/window.h"
#include "league/money.h"

namespace linesmith::review {
namespace {

// Where the figures stand. A number "ending at" a column has its last digit there.
constexpr int kGamesRow = 15;
constexpr int kCorrectRow = 17;
constexpr int kWeekRateRow = 19;
constexpr int kSeasonRateRow = 21;

constexpr int kGamesBetEnd = 20;
constexpr int kPicksEnd = 54;
constexpr int kCorrectBetsEnd = 28;
constexpr int kDecidedBetsEnd = 38;
constexpr int kCorrectPicksEnd = 66;
constexpr int kDecidedPicksEnd = 76;

constexpr int kBlockCol = 6;     // the player's figures
constexpr int kProgramCol = 44;  // the program's figures

// The frame around a figure that ends at column `end` of `row`: room for four digits.
constexpr console::Box figureBox(int row, int end) {
    // For row 15 and end column 20 the borders are rows 14 and 16 and columns 17 and 22, which
    // leaves columns 18 to 21 inside.
    return {row - 1, end - 3, row + 1, end + 2};
}
void frameFigure(console::Screen& screen, int row, int end) {
    const console::Box b = figureBox(row, end);
    screen.drawFrame(b.top, b.left, b.bottom, b.right, console::frame::kSingle,
                     console::attr::kReviewBox);
}
// These columns must match the lengths of the labels that precede the figures, since showCounts
// writes there without the labels. For example, column 44 plus "LSM " (4) plus "This Week % : "
// (14) gives 62, and column 6 plus "P/L " (4) plus "This Week: " (11) gives 21.
constexpr int kProgramWeekRateCol = 62;
constexpr int kProgramSeasonRateCol = 66;
constexpr int kPlayerWeekRateCol = 27;
constexpr int kPlayerSeasonRateCol = 30;
constexpr int kWeekProfitCol = 21;
constexpr int kSeasonProfitCol = 15;

constexpr int kViewSymbolRow = 25;
constexpr int kViewSymbolCol = 38;

// Both texts are 14 characters long, so the figure after them starts at the same column in either
// case.
constexpr std::string_view kThisWeekPercent = "This Week % : ";
constexpr std::string_view kLastWeekPercent = "Last Week % : ";

std::string percentText(float percent) {
    return console::formatPicture(console::kPercentPicture, percent);
}

std::string moneyText(float dollars) {
    return console::formatPicture(console::kSignedDollarsPicture, dollars);
}

}  // namespace

// Turns a fraction into a percentage with one decimal, cut off and not rounded: 2 of 3 gives
// 666.67, then 666, then 66.6.
float truncatedPercent(float rate) {
    const float scaled = rate * 1000.0f;
    return std::floor(scaled) / 10.0f;
}

// The week's rates are kept as fractions and cut only when shown, while the season's are stored as
// finished percentages. Passing a season rate through truncatedPercent again would make it a
// thousand times too large in steps of the cut. A rate whose divisor is zero keeps the value it
// had.
void ReviewFigures::computeRates() {
    if (tally.decidedPicks > 0) {
        rates.programWeek =
            static_cast<float>(tally.correctPicks) / static_cast<float>(tally.decidedPicks);
    }
    if (tally.decidedBets > 0) {
        rates.playerWeek =
            static_cast<float>(tally.correctBets) / static_cast<float>(tally.decidedBets);
    }
    // Pushes are left out of the season rates as they are out of the week's.
    const int seasonBets = season.seasonBets - season.seasonBetPushes + tally.decidedBets;
    // With 40 season bets, 2 of them pushes, and 5 decided this week, the divisor is 43. If 20
    // earlier bets and 3 of this week's were correct, the rate is 23 of 43, shown as 53.4.
    if (seasonBets > 0) {
        rates.playerSeason =
            truncatedPercent(static_cast<float>(tally.priorCorrectBets + tally.correctBets) /
                             static_cast<float>(seasonBets));
    }
    const int seasonPicks = season.seasonPicks - season.seasonPickPushes + tally.decidedPicks;
    // The program's earlier correct picks come from the season totals, whereas the player's
    // earlier correct bets come from the week header.
    if (seasonPicks > 0) {
        rates.programSeason =
            truncatedPercent(static_cast<float>(season.seasonCorrectPicks + tally.correctPicks) /
                             static_cast<float>(seasonPicks));
    }
}

// Once the week is folded into the season, the earlier profit already contains it, and adding the
// week again would count it twice.
float ReviewFigures::seasonProfit() const {
    return weekFolded ? tally.priorProfit : league::addDollars(tally.weekProfit, tally.priorProfit);
}

// Adds one settled game to the tally in memory. The rates are not refreshed here, so computeRates
// has to run before showCounts can show the new percentages. Calling this twice for a game counts
// it twice.
void ReviewFigures::apply(const SettlementResult& result) {
    tally.weekProfit = league::addDollars(tally.weekProfit, result.profitChange);
    tally.correctBets += result.correctBet ? 1 : 0;
    tally.correctPicks += result.correctPick ? 1 : 0;
    tally.betPushes += result.betPush ? 1 : 0;
    tally.pickPushes += result.pickPush ? 1 : 0;
    tally.decidedBets += result.decidedBet ? 1 : 0;
    tally.decidedPicks += result.decidedPick ? 1 : 0;
}

StoredTally tallyToStore(const ReviewFigures& figures, const league::WeekContext& context) {
    // Works on copies of the tally and season totals, so the figures on screen stay as they are
    // even when the week is folded below.
    StoredTally out{figures.tally, false, figures.season};
    // The settings text: the vig digit, the reviewed week and the view last shown.
    out.header.vigDigit = league::Vig::fromFraction(context.storedVig).digit();
    out.header.week = context.storedWeek;
    out.header.statsView = context.statsView;
    // True when the games reviewed have reached the stored week's number of games. Until then the
    // season totals go back unchanged and the header carries the partial week.
    if (context.weekTally.reviewed == context.storedWeekGames) {
        // Games bet and picks come from the start-up tally and include the pushed games.
        out.freshCounters = true;
        league::foldWeekIntoSeason(out.header, out.season, context.weekTally.bets,
                                   context.weekTally.picks);
    }
    return out;
}

void StatsArea::loadReviewTally(league::LeagueFile& file) {
    // The reset also clears the rates. Without it, a rate from an earlier load could remain,
    // because computeRates skips those with a zero divisor.
    figures_ = ReviewFigures{};
    figures_.tally = file.readHeader();
    figures_.season = file.readSeasonTotals();
    // The number of games reviewed decides this, and seasonProfit relies on it to tell whether the
    // week's profit is still to be added.
    figures_.weekFolded = context_.weekTally.reviewed >= context_.storedWeekGames;
}

// Leaves the cursor right behind the label, which is where writeValue or a further writeText goes
// on.
void StatsArea::writeLabel(int row, int col, std::string_view text) {
    screen_.locate(row, col);
    screen_.setColor(console::attr::kReviewText);
    screen_.writeText(text);
}

void StatsArea::writeValue(std::string_view text) {
    screen_.setColor(console::attr::kReviewFigure);
    screen_.writeText(text);
}

void StatsArea::writeNumberEndingAt(int row, int col, float value) {
    const std::string text = console::numberText(value);
    // Counts back from the last column: a text of 3 characters that ends at column 20 starts at
    // column 18.
    screen_.locate(row, col + 1 - static_cast<int>(text.size()));
    screen_.setColor(console::attr::kReviewFigure);
    screen_.writeNumber(value);
}

// Paints the complete area. In each group the label comes first, because its run of blanks covers
// the place of the figure and its frame.
void StatsArea::drawStatsArea() {
    const league::WeekTally& week = context_.weekTally;
    const league::WeekHeader& t = figures_.tally;

    writeLabel(kGamesRow, kBlockCol, "Games Bet: ");
    writeNumberEndingAt(kGamesRow, kGamesBetEnd, static_cast<float>(week.bets));
    screen_.setColor(console::attr::kReviewText);
    screen_.writeText("   Stake: ");
    screen_.writeText("$");
    screen_.setColor(console::attr::kReviewFigure);
    screen_.writeNumber(week.stake);
    frameFigure(screen_, kGamesRow, kGamesBetEnd);

    writeLabel(kGamesRow, kProgramCol, "Picks: ");
    writeNumberEndingAt(kGamesRow, kPicksEnd, static_cast<float>(week.picks));
    screen_.setColor(console::attr::kReviewText);
    screen_.writeText("   Games Reviewed: ");
    screen_.setColor(console::attr::kReviewFigure);
    screen_.writeNumber(week.reviewed);
    frameFigure(screen_, kGamesRow, kPicksEnd);

    writeLabel(kCorrectRow, kBlockCol, "# Of Correct Bets:        of ");
    writeNumberEndingAt(kCorrectRow, kCorrectBetsEnd, static_cast<float>(t.correctBets));
    writeNumberEndingAt(kCorrectRow, kDecidedBetsEnd, static_cast<float>(t.decidedBets));
    frameFigure(screen_, kCorrectRow, kCorrectBetsEnd);
    frameFigure(screen_, kCorrectRow, kDecidedBetsEnd);

    writeLabel(kCorrectRow, kProgramCol, "LSM Correct Picks:        of");
    writeNumberEndingAt(kCorrectRow, kCorrectPicksEnd, static_cast<float>(t.correctPicks));
    writeNumberEndingAt(kCorrectRow, kDecidedPicksEnd, static_cast<float>(t.decidedPicks));
    frameFigure(screen_, kCorrectRow, kCorrectPicksEnd);
    frameFigure(screen_, kCorrectRow, kDecidedPicksEnd);

    writeLabel(kWeekRateRow, kProgramCol, "LSM ");
    screen_.writeText(thisWeek() ? kThisWeekPercent : kLastWeekPercent);
    // Has to come before the first percentage is written; the player's block drawn further down
    // uses the same rates.
    computeRates();
    writeValue(percentText(truncatedPercent(figures_.rates.programWeek)) + " %");

    writeLabel(kSeasonRateRow, kProgramCol, "LSM Year To Date % :  ");
    writeValue(percentText(figures_.rates.programSeason) + " %");

    showStatsBlock();
    showPushNotes();
}

// Refreshes the counts, rates and profits after a change, leaving labels and frames alone. It
// shows the rates as they were last computed and does not compute them itself.
void StatsArea::showCounts() {
    const league::WeekHeader& t = figures_.tally;
    writeNumberEndingAt(kCorrectRow, kCorrectBetsEnd, static_cast<float>(t.correctBets));
    writeNumberEndingAt(kCorrectRow, kDecidedBetsEnd, static_cast<float>(t.decidedBets));
    writeNumberEndingAt(kCorrectRow, kCorrectPicksEnd, static_cast<float>(t.correctPicks));
    writeNumberEndingAt(kCorrectRow, kDecidedPicksEnd, static_cast<float>(t.decidedPicks));

    screen_.setColor(console::attr::kReviewFigure);
    screen_.locate(kWeekRateRow, kProgramWeekRateCol);
    // The two blanks after the sign cover what a longer earlier figure may have left behind.
    screen_.writeText(percentText(truncatedPercent(figures_.rates.programWeek)) + " %  ");
    screen_.locate(kSeasonRateRow, kProgramSeasonRateCol);
    screen_.writeText(percentText(figures_.rates.programSeason) + " %  ");

    // Only the view now on screen is refreshed, since the two views put their figures at different
    // columns of the same rows.
    if (context_.statsView == kPercentView) {
        screen_.locate(kWeekRateRow, kPlayerWeekRateCol);
        screen_.writeText(percentText(truncatedPercent(figures_.rates.playerWeek)) + " %");
        screen_.locate(kSeasonRateRow, kPlayerSeasonRateCol);
        screen_.writeText(percentText(figures_.rates.playerSeason) + " %");
    } else {
        screen_.locate(kWeekRateRow, kWeekProfitCol);
        screen_.writeText(moneyText(t.weekProfit));
        screen_.locate(kSeasonRateRow, kSeasonProfitCol);
        screen_.writeText(moneyText(figures_.seasonProfit()));
    }
    screen_.setColor(console::attr::kReviewText);
}

// Draws the player's two rows in the current view, labels included, so it can replace the other
// view when the user switches.
void StatsArea::showStatsBlock() {
    if (context_.statsView == kPercentView) {
        writeLabel(kWeekRateRow, kBlockCol, "Player ");
        screen_.writeText(thisWeek() ? kThisWeekPercent : kLastWeekPercent);
        writeValue(percentText(truncatedPercent(figures_.rates.playerWeek)) + " %");
        writeLabel(kSeasonRateRow, kBlockCol, "Player Year To Date % : ");
        writeValue(percentText(figures_.rates.playerSeason) + " %");
    } else {
        // The trailing blanks wipe what the percent view left on these rows.
        writeLabel(kWeekRateRow, kBlockCol, "P/L ");
        screen_.writeText(thisWeek() ? "This Week: " : "Last Week: ");
        writeValue(moneyText(figures_.tally.weekProfit));
        screen_.setColor(console::attr::kReviewText);
        screen_.writeText("  ");
        writeLabel(kSeasonRateRow, kBlockCol, "P/L YTD: ");
        writeValue(moneyText(figures_.seasonProfit()));
        screen_.setColor(console::attr::kReviewText);
        screen_.writeText("           ");
    }
    screen_.setColor(console::attr::kReviewText);
}

void StatsArea::showPushNotes() {
    const league::WeekHeader& t = figures_.tally;
    // Writes the same stars twice, blinking beside the figure and steady in front of the note that
    // explains them. The marks at columns 41 and 79 of row 16 stand just right of the frames
    // around the decided bets and decided picks, which end at columns 40 and 78.
    const auto note = [this](int markRow, int markCol, int noteRow, int noteCol,
                             std::string_view stars, int count) {
        screen_.locate(markRow, markCol);
        screen_.setColor(console::attr::kReviewBlinking);
        screen_.writeText(stars);
        screen_.locate(noteRow, noteCol);
        screen_.setColor(console::attr::kReviewFigure);
        screen_.writeText(stars);
        screen_.setColor(console::attr::kReviewText);
        screen_.writeText(" Plus");
        screen_.writeNumber(count);
        screen_.writeText("Tie(s)");
    };
    // A count of zero draws nothing, and it does not erase a note drawn earlier.
    if (t.betPushes != 0) {
        note(16, 41, 24, 4, "*", t.betPushes);
    }
    if (t.pickPushes != 0) {
        note(16, 79, 25, 3, "**", t.pickPushes);
    }
}

// Names the view that a switch would bring up, not the one being shown: in the percent view it
// offers "$".
std::string StatsArea::viewLabel() const {
    return context_.statsView == kPercentView ? " $ Statistics " : " % Statistics ";
}

void StatsArea::toggleStatsView() {
    // The choice is kept in the shared context, and tallyToStore copies it into the header, so it
    // reaches the file with the next store.
    context_.statsView = context_.statsView == kPercentView ? kMoneyView : kPercentView;
    screen_.locate(kViewSymbolRow, kViewSymbolCol);
    screen_.setColor(console::attr::kReviewText);
    screen_.writeText(context_.statsView == kPercentView ? "$" : "%");
    showStatsBlock();
}

// Saves the header and then the season totals, and returns true when this closed the week. The
// fresh-counters form of the header goes with totals that have just taken in the week, so the two
// writes belong together.
bool StatsArea::storeReviewTally(league::LeagueFile& file) {
    const StoredTally stored = tallyToStore(figures_, context_);
    if (stored.freshCounters) {
        file.writeHeaderWithFreshCounters(stored.header);
    } else {
        file.writeHeader(stored.header);
    }
    file.writeSeasonTotals(stored.season);
    if (stored.freshCounters) {
        // Set only after both writes, so a write that throws leaves the review state as it was.
        context_.reviewState = league::kNothingToReview;
    }
    return stored.freshCounters;
}

}  // namespace linesmith::review
