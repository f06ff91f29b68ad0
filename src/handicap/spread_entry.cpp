/*
 * Gathers what a pick needs into one Matchup: the teams' totals are read first, then the user is
 * asked for the spread and the home field advantage. The steps must run in that order, because the
 * spread question uses the home team's name and the home field question shows the spread just
 * confirmed. Each question loops until its answer is accepted and confirmed, and writes to the
 * Matchup only then. When an entry or a yes/no answer comes back empty, the question returns false
 * and its field stays as it was.
 */
#include "handicap/spread_entry.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "console/attr.h"
#include "console/glyphs.h"
#include "console/number_format.h"
#include "console/widgets.h"
#include "league/game_code.h"
#include "league/season_files.h"

namespace linesmith::handicap {

namespace color = console::color;
namespace attr = console::attr;

namespace {

using console::Console;

// The spread question and its entry, the reminder of the stored spread, the check of the
// spread typed and the home field question; the picked side's spread goes into the home
// team's name field.
constexpr int kSpreadRow = 8;
constexpr int kSpreadQuestionCol = 15;
constexpr int kVerifyRow = 14;
constexpr int kVerifyCol = 28;
constexpr int kVerifiedRow = 16;
constexpr int kPickEmCol = 35;
constexpr int kVerifiedSpreadCol = 33;
constexpr int kHomeFieldQuestionCol = 10;
constexpr int kHomeFieldCheckRow = 10;
constexpr int kHomeFieldCheckCol = 20;
// The matchup's row: the visitor's name in its field, the home team's spread beside the
// home team's field.
constexpr int kMatchupRow = console::place::kVisitorNameBox.top + 1;
constexpr int kVisitorNameCol = 21;
constexpr int kHomeSpreadCol = 65;
// The analysis's keypad column, blanked while the keypad is shown.
constexpr console::Box kKeypadColumn{6, 63, 16, 70};
constexpr int kSpreadEntryColumn = 52;
constexpr int kSpreadEntryEnd = 60;
constexpr int kReminderColumn = 62;
constexpr int kSpreadMaxLen = 6;  // at most 5 characters
constexpr int kHomeFieldRow = 6;
constexpr int kHomeFieldEntryColumn = 65;
constexpr int kHomeFieldMaxLen = 3;  // at most 2 digits

// A spread with its sign in front of the number form: "+" and " 3 ", "-" and " 3 ".
std::string signedSpread(float value) {
    // Zero would fall through to the minus form, so askSpread shows a spread of 0 in words instead
    // of calling this.
    if (value > 0) {
        return "+" + console::screenNumber(value);
    }
    return "-" + console::screenNumber(std::fabs(value));
}

}  // namespace

float typedValue(std::string_view text) {
    // strtof needs a terminating NUL, which a string_view does not promise, hence the copy. It
    // returns 0 when it finds no number, so an empty text needs no test of its own.
    const std::string copy(text);
    return std::strtof(copy.c_str(), nullptr);
}

std::optional<float> acceptSpread(std::string_view text) {
    const float value = typedValue(text);
    if (value > kMaxSpread || value < -kMaxSpread) {
        return std::nullopt;
    }
    // The half-point test works on the printed form: 3 has no point and passes, 3.5 ends in .5 and
    // passes, 3.25 has a point but another ending and is refused.
    const std::string shown = console::numberText(value);
    if (shown.find('.') != std::string::npos && !shown.ends_with(".5")) {
        return std::nullopt;
    }
    return value + 0.0f;  // a typed "-0" is a plain 0
}

Matchup loadMatchup(Session& session, league::LeagueFile& leagueFile, const GameSetup& setup) {
    Console& con = session.console;
    const auto& model = session.model;
    Matchup matchup;
    matchup.visitor.number = setup.visitor;
    matchup.visitor.name = league::titleCase(model.names.teamName(setup.visitor));
    matchup.visitor.stats = leagueFile.readTeam(setup.visitor).stats;
    matchup.visitor.gamesPlayed = setup.visitorGames;
    con.writeAt(kMatchupRow, kVisitorNameCol, matchup.visitor.name, attr::kNameStrip);
    con.setColor(attr::kNormal);

    matchup.home.number = setup.home;
    matchup.home.name = model.names.teamName(setup.home);
    matchup.home.stats = leagueFile.readTeam(setup.home).stats;
    matchup.home.gamesPlayed = setup.homeGames;

    // Totals and games must grow together, since the pick divides by the pooled games: with 5
    // games for each team and 30 for the previous season, D is 40. Each team's gamesPlayed stays
    // this season's count.
    if (model.context.includePriorSeason) {
        league::PriorSeasonFile prior = session.files().openPriorSeason();
        matchup.visitor.stats = matchup.visitor.stats + prior.readTeam(setup.visitor);
        matchup.home.stats = matchup.home.stats + prior.readTeam(setup.home);
        matchup.priorSeasonGames = model.context.priorSeasonGames;
    }
    // askSpread writes its first question without clearing, so the area has to be empty by the
    // time this returns.
    console::clearWorkArea(con);
    return matchup;
}

bool askSpread(Session& session, Matchup& matchup, const std::optional<StoredGame>& stored) {
    Console& con = session.console;
    const std::string& home = matchup.home.name;
    for (;;) {
        con.setColor(attr::kNormal);
        con.writeAt(kSpreadRow, kSpreadQuestionCol, "What Is The Spread For The " + home + "? ");
        if (stored) {
            const int column = con.cursorColumn();
            // The stored spread is seen from the stored pick, so the game code goes along to turn
            // it into the home team's, the view the question asks for.
            con.writeAt(
                kSpreadRow, kReminderColumn,
                "{" + console::screenNumber(league::homeSpread(stored->spread, stored->gameCode)) +
                    "}",
                attr::kNameStrip);
            con.setColor(attr::kNormal);
            con.locate(kSpreadRow, column);
        }
        const std::optional<std::string> text = console::typeNumber(
            con, kSpreadRow, kSpreadEntryColumn, kSpreadMaxLen, attr::kNormal, true, session.mouse);
        if (!text) {
            return false;
        }
        const std::optional<float> spread = acceptSpread(*text);
        if (!spread) {
            con.errorBeep();
            con.fillRect(kSpreadRow, kSpreadEntryColumn, kSpreadRow, kSpreadEntryEnd, attr::kBlank);
            continue;
        }

        con.writeAt(kVerifyRow, kVerifyCol, "Verify The Spread, Is It");
        if (*spread == 0) {
            con.writeAt(kVerifiedRow, kPickEmCol, " Pick 'Em ", attr::kNameStrip);
            con.setColor(attr::kNormal);
        } else {
            con.writeAt(kVerifiedRow, kVerifiedSpreadCol, " " + home + " " + signedSpread(*spread),
                        attr::kNameStrip);
            con.setColor(attr::kNormal);
        }
        const std::optional<char> answer = console::yesNo(con, session.mouse);
        if (!answer) {
            return false;
        }
        if (*answer == 'N') {
            console::clearWorkArea(con);
            continue;
        }
        // The question is about the home team but the pick compares with the visitor's spread: a
        // home spread of -3 is kept as 3.
        matchup.visitorSpread = league::negatedSpread(*spread);
        return true;
    }
}

bool askHomeField(Session& session, Matchup& matchup, float defaultAdvantage) {
    Console& con = session.console;
    const float visitorSpread = matchup.visitorSpread;
    for (;;) {
        console::clearWorkArea(con);
        std::string homeSpread = "Pick";
        // The sign is turned back to show the home team's view: a visitor spread of 3 appears as a
        // minus and 3, one of -3 as a plus and 3, and 0 as Pick.
        if (visitorSpread < 0) {
            homeSpread = "+" + console::screenNumber(-visitorSpread);
        } else if (visitorSpread > 0) {
            homeSpread = "-" + console::screenNumber(visitorSpread);
        }
        con.writeAt(kMatchupRow, kHomeSpreadCol, " " + homeSpread + " ", attr::kNameStrip);
        con.setColor(attr::kNormal);
        con.writeAt(kHomeFieldRow, kHomeFieldQuestionCol,
                    "How Many Points As A Home Field Advantage ? [" +
                        std::string(console::glyph::kEnterKey) + " =" +
                        console::numberText(defaultAdvantage) + "]");
        // The blanked box covers the entry's own place, row 6 and column 65, so this has to come
        // before the typing.
        if (session.mouse) {
            con.fillRect(kKeypadColumn.top, kKeypadColumn.left, kKeypadColumn.bottom,
                         kKeypadColumn.right, attr::kBlank);
        }
        const std::optional<std::string> text =
            console::typeNumber(con, kHomeFieldRow, kHomeFieldEntryColumn, kHomeFieldMaxLen,
                                attr::kNormal, false, session.mouse);
        if (!text) {
            return false;
        }
        // With a default of 3, an empty entry gives 3 and "0" gives 0, while "00" also reads as 0
        // but is not the single digit, so it gives 3.
        float value = typedValue(*text);
        // The single digit 0 is always a valid entry; anything else reading as 0 (an empty
        // entry) takes the default.
        if (value == 0 && *text != "0") {
            value = defaultAdvantage;
        }
        if (value > kMaxHomeAdvantage || value < 0) {  // a stored default outside 0..10 too
            // The default is left as it is, so when it is out of range Enter is refused each time
            // and a number has to be typed.
            con.errorBeep();
            continue;
        }
        con.writeAt(kHomeFieldCheckRow, kHomeFieldCheckCol,
                    "Home Field Advantage = " + console::screenNumber(value) + " ?");
        const std::optional<char> answer = console::yesNo(con, session.mouse);
        if (!answer) {
            return false;
        }
        if (*answer == 'N') {
            continue;
        }
        matchup.homeFieldAdvantage = value;
        return true;
    }
}

}  // namespace linesmith::handicap
