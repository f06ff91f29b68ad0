#include "handicap/analysis_screen.h"

#include <array>
#include <cmath>
#include <string>

#include "console/attr.h"
#include "console/glyphs.h"
#include "console/number_format.h"

namespace linesmith::handicap {

namespace color = console::color;
namespace attr = console::attr;

namespace {

using console::Console;

constexpr std::string_view kHeadings =
    "RYF    RYA    PYF    PYA    PTF    PTA    TYF    TYA    #WP    HFA";
constexpr std::string_view kDashes =
    "----       ---    ---    ---    ---    ---    ---    ---    ---    ---    ---";
constexpr std::array<int, 10> kSlots{10, 17, 24, 31, 38, 45, 52, 59, 66, 73};
constexpr std::string_view kPriorSeasonLine = "[ Previous Season Statistics Included ]";

void number(Console& con, int row, int col, double value) {
    con.locate(row, col);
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
    con.writeAt(row, 1, label);
    con.writeText(m.visitor.name);
    number(con, row, 27, visitor);
    con.writeAt(row, 34, m.home.name);
    number(con, row, 43, home);
    con.writeText("   Differential  ");
    con.writeNumber(difference + 0.0);
}

}  // namespace

int valueColumn(int slot, float value) {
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
    con.locate(1, 1);
    con.writeText(kProductName);
    con.writeText(std::string(7, ' ') + console::glyph::kSmallSquare + "  Week Of Sunday " +
                  view.sundayDate + "  " + console::glyph::kSmallSquare + "         Game # ");
    con.writeNumber(view.gameNumber);
    con.setColor(attr::kNormal);

    // The favourite's spread follows the favourite's name.
    con.locate(3, 26);
    if (vs < 0) {
        con.writeText(m.visitor.name + "  ");
        con.writeNumber(vs);
        con.writeText("  AT    " + m.home.name);
    } else {
        con.writeText(m.visitor.name + "    AT    " + m.home.name + "  ");
        con.writeNumber(-vs + 0.0);
    }

    con.writeAt(5, 1, "TEAM");
    con.writeAt(5, 12, kHeadings);
    con.writeAt(6, 1, kDashes);
    teamRow(con, 7, m.visitor, f.visitor);
    teamRow(con, 8, m.home, f.home);
    number(con, 8, valueColumn(kSlots[9], m.homeFieldAdvantage), m.homeFieldAdvantage);

    if (view.includePriorSeason) {
        con.setColor(attr::kBrightText);
        con.writeAt(10, 8, kPriorSeasonLine);
        con.setColor(attr::kNormal);
    }
    con.writeAt(10, 54, "   Under / Over:  ");
    con.writeNumber(f.underOver);

    methodRow(con, 12, " Points/Yard:   ", m, f.visitor.pointsPerYard, f.home.pointsPerYard,
              f.pointsPerYardDiff);
    methodRow(con, 14, " Sum/Averages:  ", m, f.visitor.sumOfAverages, f.home.sumOfAverages,
              f.sumOfAveragesDiff);

    con.writeAt(17, 1, " Bet:  $");
    con.writeNumber(view.betAmount);
    con.writeAt(17, 17, "Team: " + view.betTeam);
    switch (f.playCode) {
        case PlayCode::Visitor:
            con.writeAt(17, 57, "BET " + m.visitor.name + " " + (vs > 0 ? "+" : ""));
            con.writeNumber(vs);
            break;
        case PlayCode::Home:
            con.writeAt(17, 57, "BET " + m.home.name + " " + (vs < 0 ? "+" : ""));
            con.writeNumber(-vs + 0.0);
            break;
        case PlayCode::NoPlay:
            con.writeAt(17, 63, "NO PLAY");
            break;
    }
    con.drawFrame(16, 55, 18, 77, console::frame::kDouble, attr::kPickFrame);

    con.writeAt(19, 1, " $ Bet This Week:   $");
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
