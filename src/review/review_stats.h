// The statistics area of the week in review (rows 15 to 25): the week's and the season's
// bets, picks, percentages and money, the Tab switch between the money and the percent
// view, and where the figures are kept in the league file (the week header while the week
// is reviewed, the season totals once it is complete).
#pragma once

#include <string>

#include "league/league_file.h"
#include "league/model.h"
#include "review/settlement.h"

namespace linesmith::console {
class Screen;
}

namespace linesmith::review {

// The views of the statistics block; any value other than kPercentView is the money view.
inline constexpr int kPercentView = 1;
inline constexpr int kMoneyView = 0;

// The four rates. They start at 0 on every visit and keep their last value while their
// denominator is 0.
struct ReviewRates {
    float programWeek = 0;    // correct picks / decided picks
    float playerWeek = 0;     // correct bets / decided bets
    float playerSeason = 0;   // percent, truncated to one decimal
    float programSeason = 0;  // percent, truncated to one decimal
};

// A rate as a percentage truncated to one decimal: 2 of 3 is 66.6, never 66.7.
float truncatedPercent(float rate);

// The week's figures as the review holds them: the week header (the ReviewTally) and the
// season totals of the fully reviewed earlier weeks.
struct ReviewFigures {
    league::WeekHeader tally;
    league::SeasonTotals season;
    ReviewRates rates;
    // The header already holds this week folded into its prior fields (the week was complete
    // when the review was entered), so the season's profit is priorProfit alone.
    bool weekFolded = false;

    void computeRates();
    // The week's and the season's profit or loss as shown.
    float seasonProfit() const;
    // Adds a settled game's money and counters.
    void apply(const SettlementResult& result);
};

// What storeReviewTally writes: the header, whether its counters go back to "00000000"
// (the week is complete), and the season totals.
struct StoredTally {
    league::WeekHeader header;
    bool freshCounters = false;
    league::SeasonTotals season;
};

// The records after a settled game. When `reviewed` equals `storedWeekGames` the week is
// folded in: its profit and won bets go to the header's prior fields, its games bet and picks
// (the start-up tally, pushes included), pushes and correct picks to the season totals.
StoredTally tallyToStore(const ReviewFigures& figures, const league::WeekContext& context);

// The statistics area on the review screen. It keeps the figures; the week context holds
// the view, the week tally (games reviewed grows with every settled game) and the weeks.
class StatsArea {
  public:
    StatsArea(console::Screen& screen, league::WeekContext& context)
        : screen_(screen), context_(context) {}

    ReviewFigures& figures() { return figures_; }
    const ReviewFigures& figures() const { return figures_; }

    // Reads record 30 and 45 of the open league file.
    void loadReviewTally(league::LeagueFile& file);
    void computeRates() { figures_.computeRates(); }
    // Draws the whole area once, when the review screen is built.
    void drawStatsArea();
    // Rewrites the figures in place after a settled game.
    void showCounts();
    // Rows 19 and 21, columns 6 to 37, in the current view.
    void showStatsBlock();
    void showPushNotes();
    // Tab: the other view, the key-bar symbol and the block.
    void toggleStatsView();
    // Writes the header and, when the week is complete, folds it into the season totals
    // and sets reviewState to 0. Returns true when the week was folded in.
    bool storeReviewTally(league::LeagueFile& file);

    // "This Week" when the stored week is the current week, else "Last Week".
    bool thisWeek() const { return context_.storedWeek == context_.week; }
    // The key-bar label naming the view that Tab switches to.
    std::string viewLabel() const;

  private:
    void writeLabel(int row, int col, std::string_view text);
    void writeValue(std::string_view text);
    void writeNumberEndingAt(int row, int col, float value);

    console::Screen& screen_;
    league::WeekContext& context_;
    ReviewFigures figures_;
};

}  // namespace linesmith::review
