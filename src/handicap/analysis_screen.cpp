/*
 * Paints the analysis of one game onto fixed screen rows from figures that are already worked out;
 * no projection is computed and no bet is changed. drawAnalysis clears the screen and works from
 * top to bottom. Many pieces are written without a position of their own and land where the write
 * before them ended, so the order of the calls is part of the layout. The game menu later
 * overwrites the bet and week lines in place, so the columns here must agree with the constants
 * there.
 */
#include "handicap/analysis_screen.h"

#include <array>
#include <cmath>
#include <string>

#include "console/attr.h"
#include "console/glyphs.h"
#include "console/number_format.h"
#include "console/window.h"

namespace linesmith::handicap {

namespace color = console::color;
namespace attr = console::attr;

namespace {

using console::Console;

constexpr std::string_view kHeadings =
    "RYF    RYA    PYF    PYA    PTF    PTA    TYF    TYA    #WP    HFA";
constexpr std::string_view kDashes =
    "----       ---    ---    ---    ---    ---    ---    ---    ---    ---    ---";
// Start columns seven apart, like the headings. RYF covers columns 12 to 14, and slot 10 leaves a
// column for the sign before four digits in 11 to 14. The tenth slot belongs to the home field
// advantage.
constexpr std::array<int, 10> kSlots{10, 17, 24, 31, 38, 45, 52, 59, 66, 73};
constexpr std::string_view kPriorSeasonLine = "[ Previous Season Statistics Included ]";

// The analysis screen: the header line, the matchup, the table's heading, rule and two
// team rows, the previous-season note and the under/over, the two methods' rows, the bet
// line beside the pick's framed box, and the week's bets.
constexpr int kHeaderRow = 1;
constexpr int kMatchupRow = 3;
constexpr int kMatchupCol = 26;
constexpr int kHeadingRow = 5;
constexpr int kHeadingsCol = 12;
constexpr int kVisitorRow = 7;
constexpr int kHomeRow = 8;
constexpr int kNoteRow = 10;
constexpr int kPriorSeasonCol = 8;
constexpr int kUnderOverCol = 54;
constexpr int kPointsPerYardRow = 12;
constexpr int kSumOfAveragesRow = 14;
constexpr int kVisitorFigureCol = 27;
constexpr int kHomeNameCol = 34;
constexpr int kHomeFigureCol = 43;
constexpr int kBetRow = 17;
// This is where the label Team: starts; the name follows six columns later, at 23, which is the
// value the constant of the same name has in game_menu.cpp.
constexpr int kBetTeamCol = 17;
constexpr console::Box kPickBox{kBetRow - 1, 55, kBetRow + 1, 77};
constexpr int kPickCol = 57;
constexpr int kNoPlayCol = 63;
constexpr int kWeekBetsRow = 19;

void number(Console& con, int row, int col, double value) {
    con.locate(row, col);
    // Adding 0.0 turns a negative zero into a plain zero, so no minus sign can appear before a 0.
    con.writeNumber(value + 0.0);
}

// One team's row: name, then RYF, RYA, PYF, PYA, PTF, PTA, TYF, TYA and #WP.
void teamRow(Console& con, int row, const MatchupTeam& team, const TeamFigures& figures) {
    con.writeAt(row, 1, team.name);
    const league::TeamStats& s = team.stats;
    const std::array<float, 9> values{s.RYF,
                                      s.RYA,
                                      s.PYF,
                                      s.PYA,
                                      s.PTF,
                                      s.PTA,
                                      figures.totalYardsFor,
                                      figures.totalYardsAgainst,
                                      static_cast<float>(team.gamesPlayed)};
    for (std::size_t i = 0; i < values.size(); ++i) {
        number(con, row, valueColumn(kSlots[i], values[i]), values[i]);
    }
}

// " Points/Yard:   " and the like: both projections and the home team's margin.
void methodRow(Console& con, int row, std::string_view label, const Matchup& m, float visitor,
               float home, float difference) {
    // Both labels are 16 characters long, so the visitor's name starts at column 17 in either row
    // and has ten columns before its figure.
    con.writeAt(row, 1, label);
    con.writeText(m.visitor.name);
    number(con, row, kVisitorFigureCol, visitor);
    con.writeAt(row, kHomeNameCol, m.home.name);
    number(con, row, kHomeFigureCol, home);
    con.writeText("   Differential  ");
    con.writeNumber(difference + 0.0);
}

}  // namespace

int valueColumn(int slot, float value) {
    // Rounding comes first because it can add a digit: 99.7 becomes 100 and needs slot + 1, not
    // slot + 2. Negative and non-finite values pass none of the tests below and get slot + 3.
    const double rounded = std::nearbyint(static_cast<double>(value));
    // Far beyond any total; keeps the conversion defined.
    const long long n = std::isfinite(rounded)
                            ? static_cast<long long>(std::fmax(-1e15, std::fmin(1e15, rounded)))
                            : 0;
    if (n / 1000 > 0) {
        return slot;
    }
    if (n / 100 > 0) {
        return slot + 1;
    }
    if (n / 10 > 0) {
        return slot + 2;
    }
    return slot + 3;
}

void drawAnalysis(Console& con, const Matchup& m, const PickFigures& f, const AnalysisView& view) {
    const float vs = m.visitorSpread;
    con.clearScreen();
    con.setColor(attr::kAnalysisHeader);
    con.writeAt(kHeaderRow, 1, kProductName);
    con.writeText(std::string(7, ' ') + console::glyph::kSmallSquare + "  Week Of Sunday " +
                  view.sundayDate + "  " + console::glyph::kSmallSquare + "         Game # ");
    con.writeNumber(view.gameNumber);
    con.setColor(attr::kNormal);

    // The favourite's spread follows the favourite's name.
    con.locate(kMatchupRow, kMatchupCol);
    // An even game, with a spread of 0, takes the second branch and shows 0 after the home team. A
    // visitor spread of 3.5 prints -3.5 there, since the home team is then the favourite.
    if (vs < 0) {
        con.writeText(m.visitor.name + "  ");
        con.writeNumber(vs);
        con.writeText("  AT    " + m.home.name);
    } else {
        con.writeText(m.visitor.name + "    AT    " + m.home.name + "  ");
        con.writeNumber(-vs + 0.0);
    }

    con.writeAt(kHeadingRow, 1, "TEAM");
    con.writeAt(kHeadingRow, kHeadingsCol, kHeadings);
    con.writeAt(kHeadingRow + 1, 1, kDashes);
    teamRow(con, kVisitorRow, m.visitor, f.visitor);
    teamRow(con, kHomeRow, m.home, f.home);
    number(con, kHomeRow, valueColumn(kSlots[9], m.homeFieldAdvantage), m.homeFieldAdvantage);

    if (view.includePriorSeason) {
        con.setColor(attr::kBrightText);
        con.writeAt(kNoteRow, kPriorSeasonCol, kPriorSeasonLine);
        con.setColor(attr::kNormal);
    }
    con.writeAt(kNoteRow, kUnderOverCol, "   Under / Over:  ");
    con.writeNumber(f.underOver);

    methodRow(con, kPointsPerYardRow, " Points/Yard:   ", m, f.visitor.pointsPerYard,
              f.home.pointsPerYard, f.pointsPerYardDiff);
    methodRow(con, kSumOfAveragesRow, " Sum/Averages:  ", m, f.visitor.sumOfAverages,
              f.home.sumOfAverages, f.sumOfAveragesDiff);

    con.writeAt(kBetRow, 1, " Bet:  $");
    con.writeNumber(view.betAmount);
    con.writeAt(kBetRow, kBetTeamCol, "Team: " + view.betTeam);
    switch (f.playCode) {
        case PlayCode::Visitor:
            // The spread is shown from the side of the team to bet on, with the plus sign added by
            // hand: with a visitor spread of -3, a bet on the visitor reads -3 and one on the home
            // team gets a + before its 3.
            con.writeAt(kBetRow, kPickCol, "BET " + m.visitor.name + " " + (vs > 0 ? "+" : ""));
            con.writeNumber(vs);
            break;
        case PlayCode::Home:
            con.writeAt(kBetRow, kPickCol, "BET " + m.home.name + " " + (vs < 0 ? "+" : ""));
            con.writeNumber(-vs + 0.0);
            break;
        case PlayCode::NoPlay:
            con.writeAt(kBetRow, kNoPlayCol, "NO PLAY");
            break;
    }
    console::Window(kPickBox, attr::kPickFrame, console::frame::kDouble).withoutShadow().draw(con);

    con.writeAt(kWeekBetsRow, 1, " $ Bet This Week:   $");
    con.writeNumber(view.weekBetTotal);
    con.writeText("(");
    if (view.mode == Mode::Rerun) {
        con.writeNumber(view.weekBetTotal);
    } else {
        con.writeText(" 0 ");
    }
    con.writeText(")");
}

}  // namespace linesmith::handicap
