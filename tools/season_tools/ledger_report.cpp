/*
 * Reads a season's ledger and writes it as text, CSV or JSON, either week by week or as one team's
 * games. ledgerCommand parses the arguments and calls printLedgerReport, which loads the ledger
 * once and hands it to the week table or the team table. Both tables first turn the games into
 * plain figures (summarizeLedger, teamGames) and only then format them, so the three formats show
 * the same numbers. The comparison with the league file runs beside the report and never changes
 * it: its finding is returned, and ledgerCommand turns it into a message and status 1.
 */
#include "ledger_report.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "csv.h"
#include "json_text.h"
#include "league/season_changes.h"
#include "league/teams.h"
#include "platform/ledger_file.h"
#include "platform/posix_file.h"
#include "platform/season_folder.h"

namespace linesmith::tools {

// The extern declaration in ledger_report.h gives this constant external linkage; without it a
// const at namespace scope would be private to this file. Its value is a constant initializer, so
// it is set before kCommands in season_commands.cpp copies the pointer at start-up.
const char* const kLedgerHelp =
    "usage: linesmith-data ledger DIR [--team NAME] [--csv | --json]\n"
    "\n"
    "Reports the season kept in DIR/LEDGER.CSV (read only; a folder without one has no games\n"
    "yet). Week by week: the games reviewed, still open and dropped, the bets won-lost-pushed,\n"
    "the money with the vig, and the program's plays won-lost-pushed; then the season's\n"
    "totals, with the bets' winning percentage (pushes left out) against the per cent a bettor\n"
    "must win to break even at the season's vig (52.38 at 10 per cent, 50 without a vig).\n"
    "A ledger that does not match the folder's FOOTBALL.DAT (a result of a week after the\n"
    "stored week, or of another game than the stored week holds: another folder's or season's\n"
    "ledger) is reported after the report, with exit status 1.\n"
    "  --team NAME  one team's games instead (a name such as BEARS, or a number 1-28): the\n"
    "               opponent, the team's spread, the score and the result against the spread\n"
    "  --csv        the same table as CSV (the season's totals in the row \"total\")\n"
    "  --json       the same as JSON\n";

// Pushes count neither for nor against: 11-10-1 gives 100 * 11 / 21 = 52.38. With pushes alone
// there is nothing to divide by, so the result is empty rather than 0, which would read as every
// game lost.
std::optional<double> WonLostPushed::percent() const {
    if (won + lost == 0) {
        return std::nullopt;
    }
    // The 100.0 comes first so that the whole expression is computed in double; whole-number
    // division would cut the fraction off.
    return 100.0 * won / (won + lost);
}

namespace {

// None leaves the tally alone, so a reviewed game without a bet or without a play raises the
// week's reviewed count and nothing here. The won, lost and pushed figures can therefore add up to
// less than the games reviewed.
void count(WonLostPushed& tally, league::LedgerOutcome outcome) {
    switch (outcome) {
        case league::LedgerOutcome::Won:
            ++tally.won;
            break;
        case league::LedgerOutcome::Lost:
            ++tally.lost;
            break;
        case league::LedgerOutcome::Push:
            ++tally.pushed;
            break;
        case league::LedgerOutcome::None:
            break;
    }
}

// Sums every figure except the week number, so the season's total keeps week 0, the mark by which
// jsonWeek tells it from a real week. A new figure in LedgerWeek must be added here too, or the
// season's row stays at zero for it.
void add(LedgerWeek& into, const LedgerWeek& week) {
    into.reviewed += week.reviewed;
    into.open += week.open;
    into.dropped += week.dropped;
    into.bets.won += week.bets.won;
    into.bets.lost += week.bets.lost;
    into.bets.pushed += week.bets.pushed;
    into.moneyCents += week.moneyCents;
    into.plays.won += week.plays.won;
    into.plays.lost += week.plays.lost;
    into.plays.pushed += week.plays.pushed;
}

// The trailing blanks are cut off because teamNumber compares the result with what the user typed,
// and because the CSV and JSON outputs should hold the bare name.
std::string teamName(int team) {
    std::string name(league::fixedTeamName(team));
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name;
}

// A date read from the file, kept to what a table can show.
std::string printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        out +=
            static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f ? '?' : c;
    }
    return out;
}

// An empty text stands for "none decided". The CSV output leaves the cell blank for it, and
// jsonTally turns it into null.
std::string percentText(const std::optional<double>& percent) {
    if (!percent) {
        return "";
    }
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", *percent);
    return text;
}

std::string record(const WonLostPushed& t) {
    return std::to_string(t.won) + "-" + std::to_string(t.lost) + "-" + std::to_string(t.pushed);
}

// -5500 -> "-$55.00", 123450 -> "+$1,234.50", 0 -> "$0.00".
std::string dollars(std::int64_t cents) {
    // The sign is taken off before formatting and put back in front of the dollar sign, so the
    // loop below sees digits and a point only.
    std::string digits = league::formatCents(cents < 0 ? -cents : cents);
    const auto point = digits.find('.');
    // Commas go in from right to left, so an insertion does not shift the places still to come:
    // 1234567.89 has its point at 7, giving commas at 4 and then 1, hence 1,234,567.89. The index
    // is signed because it runs below zero, and stopping at 0 keeps 123.45 from starting with a
    // comma.
    for (auto i = static_cast<std::ptrdiff_t>(point) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<std::size_t>(i), ",");
    }
    std::string text = cents < 0 ? "-$" : cents > 0 ? "+$" : "$";
    text += digits;
    return text;
}

// Only a positive spread needs a sign added, since a negative number brings its own and zero is
// shown without one. The plus makes this a text for tables; it is not a valid JSON number.
std::string signedSpread(float spread) {
    std::string text = spread > 0 ? "+" : "";
    text += league::shortestDecimal(spread);
    return text;
}

// With right set the blanks go in front, so numbers line up at their last digit; otherwise they go
// behind, as for names. A text already as wide as the column is returned whole, never cut, so it
// pushes the rest of its line along.
std::string pad(std::string text, std::size_t width, bool right = true) {
    if (text.size() < width) {
        text.insert(right ? 0 : text.size(), width - text.size(), ' ');
    }
    return text;
}

void printWeeksText(const LedgerSummary& summary, std::ostream& out) {
    // The money column widens for the largest amount, so that a million or more keeps its
    // space from the bets before it.
    std::size_t moneyWidth = 13;
    // Each amount is measured as dollars() will print it, with sign and commas, plus one for the
    // space before it. The season's total is measured as well, since it can be longer than any
    // single week.
    for (const auto& w : summary.weeks) {
        moneyWidth = std::max(moneyWidth, dollars(w.moneyCents).size() + 1);
    }
    moneyWidth = std::max(moneyWidth, dollars(summary.season.moneyCents).size() + 1);
    out << "Week  Reviewed  Open  Dropped  Bets W-L-P" << pad("Money", moneyWidth)
        << "  Plays W-L-P\n";
    // The widths here match the heading above column by column: 6 for "Week  ", 8 for "Reviewed",
    // 6 for "  Open" and so on. Change one and the other has to follow.
    auto line = [&out, moneyWidth](const std::string& label, const LedgerWeek& w) {
        out << pad(label, 6, false) << pad(std::to_string(w.reviewed), 8)
            << pad(std::to_string(w.open), 6) << pad(std::to_string(w.dropped), 9)
            << pad(record(w.bets), 12) << pad(dollars(w.moneyCents), moneyWidth)
            << pad(record(w.plays), 13) << "\n";
    };
    for (const auto& w : summary.weeks) {
        line(pad(std::to_string(w.week), 4), w);
    }
    line("Season", summary.season);
    auto rate = [&out](const char* what, const WonLostPushed& t) {
        out << what << record(t);
        if (auto p = t.percent()) {
            out << ", " << percentText(p) << "% of those decided";
        } else {
            out << ", none decided";
        }
    };
    out << "\n";
    rate("Bets:  ", summary.season.bets);
    if (const WonLostPushed& bets = summary.season.bets; bets.percent()) {
        // Won against decided in whole numbers: 11 of 21 at a 10 per cent vig is at it.
        const long long v = summary.vig.percent();
        // A bettor breaks even when won / decided = (100 + v) / (200 + v), and multiplying both
        // sides out avoids rounding. For 11 won of 21 at v = 10, both products are 2310, so it
        // prints "at"; 12 of 21 gives 2520 against 2310, "above". At v = 0 the line is 100 / 200,
        // half the games.
        const long long won = static_cast<long long>(bets.won) * (200 + v);
        const long long even = static_cast<long long>(bets.won + bets.lost) * (100 + v);
        out << " ("
            << (won > even   ? "above"
                : won < even ? "below"
                             : "at")
            << " the break-even " << league::breakEvenText(summary.vig) << "%)";
    }
    out << "; money " << dollars(summary.season.moneyCents) << "\n";
    rate("Plays: ", summary.season.plays);
    out << "\n";
}

// Money is written without the dollar sign and the thousands commas of the text table, so an
// amount stays one unquoted cell. The percentages are blank where nothing was decided.
void printWeeksCsv(const LedgerSummary& summary, std::ostream& out) {
    out << "week,reviewed,open,dropped,bets_won,bets_lost,bets_pushed,money,plays_won,"
           "plays_lost,plays_pushed,bet_percent,play_percent\n";
    auto line = [&out](const std::string& label, const LedgerWeek& w) {
        out << label << ',' << w.reviewed << ',' << w.open << ',' << w.dropped << ',' << w.bets.won
            << ',' << w.bets.lost << ',' << w.bets.pushed << ','
            << league::formatCents(w.moneyCents) << ',' << w.plays.won << ',' << w.plays.lost << ','
            << w.plays.pushed << ',' << percentText(w.bets.percent()) << ','
            << percentText(w.plays.percent()) << '\n';
    };
    for (const auto& w : summary.weeks) {
        line(std::to_string(w.week), w);
    }
    line("total", summary.season);
}

std::string jsonTally(const WonLostPushed& t) {
    const std::string p = percentText(t.percent());
    return "{\"won\": " + std::to_string(t.won) + ", \"lost\": " + std::to_string(t.lost) +
           ", \"pushed\": " + std::to_string(t.pushed) +
           ", \"percent\": " + (p.empty() ? "null" : p) + "}";
}

// The object is left open on purpose: the caller adds the closing brace, which lets printWeeksJson
// put "break_even" into the season's object but not into the weeks'. The week number is left out
// for the season's totals, where it is 0.
std::string jsonWeek(const LedgerWeek& w) {
    std::string text = "{";
    if (w.week > 0) {
        text += "\"week\": " + std::to_string(w.week) + ", ";
    }
    return text + "\"reviewed\": " + std::to_string(w.reviewed) +
           ", \"open\": " + std::to_string(w.open) + ", \"dropped\": " + std::to_string(w.dropped) +
           ", \"bets\": " + jsonTally(w.bets) +
           ", \"money\": " + league::formatCents(w.moneyCents) +
           ", \"plays\": " + jsonTally(w.plays);
}

void printWeeksJson(const LedgerSummary& summary, std::ostream& out) {
    out << "{\n  \"weeks\": [";
    for (std::size_t i = 0; i < summary.weeks.size(); ++i) {
        out << (i == 0 ? "\n" : ",\n") << "    " << jsonWeek(summary.weeks[i]) << "}";
    }
    // An empty list closes on the same line as "[]"; otherwise the bracket goes on a line of its
    // own below the last week.
    out << (summary.weeks.empty() ? "],\n" : "\n  ],\n");
    out << "  \"season\": " << jsonWeek(summary.season)
        << ", \"break_even\": " << league::breakEvenText(summary.vig) << "}\n}\n";
}

struct TeamLine {
    std::string week, date, opponent, where, spread, teamScore, opponentScore, ats;
};

// Formats one game for all three outputs. The two scores stay empty when the game has no result,
// and each output shows that in its own way: a blank in text and CSV, null in JSON. The team asked
// for has its score first, whether it played at home or away.
TeamLine teamLine(const LedgerTeamGame& g) {
    TeamLine line;
    line.week = std::to_string(g.game->week);
    line.date = printable(g.game->date);
    line.opponent = teamName(g.opponent);
    line.where = g.home ? "home" : "away";
    line.spread = signedSpread(g.spread);
    if (const auto& r = g.game->result) {
        line.teamScore = std::to_string(g.home ? r->homeScore : r->visitorScore);
        line.opponentScore = std::to_string(g.home ? r->visitorScore : r->homeScore);
    }
    line.ats = g.ats;
    return line;
}

void printTeam(const league::Ledger& ledger, int team, LedgerFormat format, std::ostream& out) {
    const auto games = teamGames(ledger, team);
    WonLostPushed ats;
    for (const auto& g : games) {
        // Each comparison adds 1 or 0. The words must be spelled as teamGames writes them; games
        // "dropped" or "not reviewed" match none of the three and stay out of the record.
        ats.won += g.ats == "covered";
        ats.lost += g.ats == "failed";
        ats.pushed += g.ats == "push";
    }
    if (format == LedgerFormat::Csv) {
        out << "week,date,team,opponent,where,spread,team_score,opponent_score,ats\n";
        for (const auto& g : games) {
            const TeamLine l = teamLine(g);
            out << l.week << ',' << l.date << ',' << teamName(team) << ',' << l.opponent << ','
                << l.where << ',' << l.spread << ',' << l.teamScore << ',' << l.opponentScore << ','
                << l.ats << '\n';
        }
        return;
    }
    if (format == LedgerFormat::Json) {
        out << "{\n  \"team\": " << jsonString(teamName(team)) << ",\n  \"games\": [";
        for (std::size_t i = 0; i < games.size(); ++i) {
            const TeamLine l = teamLine(games[i]);
            out << (i == 0 ? "\n" : ",\n") << "    {\"week\": " << l.week
                << ", \"date\": " << jsonString(l.date)
                << ", \"opponent\": " << jsonString(l.opponent)
                << ", \"where\": " << jsonString(l.where)
                << ", \"spread\": " << league::shortestDecimal(games[i].spread)
                << ", \"team_score\": " << (l.teamScore.empty() ? "null" : l.teamScore)
                << ", \"opponent_score\": " << (l.opponentScore.empty() ? "null" : l.opponentScore)
                << ", \"ats\": " << jsonString(l.ats) << "}";
        }
        out << (games.empty() ? "],\n" : "\n  ],\n");
        out << "  \"ats\": {\"covered\": " << ats.won << ", \"failed\": " << ats.lost
            << ", \"push\": " << ats.pushed << "}\n}\n";
        return;
    }
    out << teamName(team) << ": " << games.size() << " game" << (games.size() == 1 ? "" : "s")
        << " in the ledger\n";
    out << "Week  Date      Opponent       Spread  Score  Against the spread\n";
    for (const auto& g : games) {
        const TeamLine l = teamLine(g);
        const std::string score = l.teamScore.empty() ? "" : l.teamScore + "-" + l.opponentScore;
        out << pad(l.week, 4) << "  " << pad(l.date, 8, false) << "  "
            << pad((g.home ? "vs " : "at ") + l.opponent, 13, false) << pad(l.spread, 8)
            << pad(score, 7) << "  " << l.ats << "\n";
    }
    out << "Against the spread: " << record(ats) << " (covered-failed-push)\n";
}

// Tries the text as a number first and then as a name in any case, so "1" and a full name both
// work. A number that is no team's goes on to the names, matches none and ends as nothing.
std::optional<int> teamNumber(const std::string& text) {
    if (auto number = parseInteger(text);
        number && league::isTeamNumber(static_cast<int>(*number))) {
        return static_cast<int>(*number);
    }
    for (int team = 1; team <= league::kTeamCount; ++team) {
        if (equalsIgnoringCase(teamName(team), text)) {
            return team;
        }
    }
    return std::nullopt;
}

}  // namespace

LedgerSummary summarizeLedger(const league::Ledger& ledger) {
    // The map sorts by week, so the table comes out in week order whatever the order of the games,
    // and a week without a game gets no row.
    std::map<int, LedgerWeek> weeks;
    for (const auto& g : ledger.games) {
        LedgerWeek& w = weeks[g.week];
        w.week = g.week;
        switch (g.kind) {
            case league::LedgerKind::Stored:
                ++w.open;
                break;
            case league::LedgerKind::Dropped:
                ++w.dropped;
                break;
            case league::LedgerKind::Result:
                ++w.reviewed;
                // A game marked as a result still counts as reviewed when it carries no figures;
                // only the bets, plays and money need them.
                if (g.result) {
                    count(w.bets, g.result->bet);
                    count(w.plays, g.result->play);
                    w.moneyCents += g.result->moneyCents;
                }
                break;
        }
    }
    LedgerSummary summary;
    if (!ledger.games.empty()) {
        // The last game in the ledger decides the vig for the whole season's break-even. The check
        // for an empty ledger is needed because back() on an empty list is undefined; the default
        // in LedgerSummary then stands.
        summary.vig = league::Vig::fromPercent(ledger.games.back().vigPercent);
    }
    for (const auto& [number, week] : weeks) {
        summary.weeks.push_back(week);
        add(summary.season, week);
    }
    return summary;
}

std::vector<LedgerTeamGame> teamGames(const league::Ledger& ledger, int team) {
    std::vector<LedgerTeamGame> games;
    for (const auto& g : ledger.games) {
        if (g.home != team && g.visitor != team) {
            continue;
        }
        LedgerTeamGame t;
        // Points into the ledger passed in, so the returned games are usable only while that
        // ledger lives and its list of games is unchanged.
        t.game = &g;
        t.home = g.home == team;
        t.opponent = t.home ? g.visitor : g.home;
        // The ledger keeps the spread from the home team's side, so the visitor's is its negative:
        // -3 for the home team is +3 for the visitor.
        t.spread = t.home ? g.homeSpread : -g.homeSpread;
        if (g.kind == league::LedgerKind::Dropped) {
            t.ats = "dropped";
        } else if (!g.result) {
            t.ats = "not reviewed";
        } else if (g.result->cover == league::LedgerCover::Push) {
            t.ats = "push";
        } else {
            // The team covered when "the home side covered" and "this team is at home" are both
            // true or both false. For a visitor whose host failed to cover, false == false gives
            // "covered". Pushes must be dealt with before this line, or they would count as covers
            // for the visitor.
            t.ats = (g.result->cover == league::LedgerCover::Home) == t.home ? "covered" : "failed";
        }
        games.push_back(t);
    }
    return games;
}

namespace {

// Where the ledger tells another story than the folder's FOOTBALL.DAT; nothing when they agree
// or there is no FOOTBALL.DAT to compare with.
std::optional<std::string> disagreementWithLeagueFile(const std::filesystem::path& dir,
                                                      const league::Ledger& ledger) {
    const std::filesystem::path path = dir / league::kLeagueFileName;
    std::error_code error;
    // symlink_status does not follow a link, so a symbolic link in the file's place counts as
    // nothing to compare with, like a missing file. Passing the error code keeps a failed lookup
    // from throwing, and an empty ledger cannot disagree.
    if (ledger.games.empty() ||
        !std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) {
        return std::nullopt;
    }
    try {
        league::LeagueFile file(
            platform::PosixRecordFile::open(path, platform::FileAccess::ReadOnly));
        if (!file.isComplete()) {
            return std::nullopt;
        }
        std::array<league::GameRecord, league::kGameSlots> slots{};
        for (int k = 1; k <= league::kGameSlots; ++k) {
            // Game slots are numbered from 1 in the file and from 0 in the array.
            slots[static_cast<std::size_t>(k - 1)] = file.readGame(k);
        }
        return league::ledgerDisagreement(ledger, file.readHeader().week, slots);
    } catch (const league::LeagueFileError&) {
        return std::nullopt;  // the report reads the ledger; dump and export report the file
    }
}

}  // namespace

std::optional<std::string> printLedgerReport(const std::filesystem::path& dir,
                                             std::optional<int> team, LedgerFormat format,
                                             std::ostream& out) {
    platform::FolderSeasonFiles files(dir);
    const league::Ledger ledger = league::readSeasonLedger(files);
    // Worked out before anything is printed but only returned, so the full report comes out even
    // when the two files disagree.
    std::optional<std::string> disagreement = disagreementWithLeagueFile(dir, ledger);
    if (team) {
        printTeam(ledger, *team, format, out);
        return disagreement;
    }
    const LedgerSummary summary = summarizeLedger(ledger);
    switch (format) {
        case LedgerFormat::Csv:
            printWeeksCsv(summary, out);
            break;
        case LedgerFormat::Json:
            printWeeksJson(summary, out);
            break;
        case LedgerFormat::Text:
            // Only the text format says this in words, since a sentence would spoil CSV or JSON.
            // The table still follows, with its season row at zero.
            if (ledger.games.empty()) {
                out << "No games in " << (dir / league::kLedgerFileName).string() << " yet.\n";
            }
            printWeeksText(summary, out);
            break;
    }
    return disagreement;
}

int ledgerCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> positional;
    std::optional<int> team;
    LedgerFormat format = LedgerFormat::Text;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--team") {
            if (i + 1 >= args.size()) {
                throw LedgerUsage("--team needs a team");
            }
            // The increment steps over the option's value, so the loop does not take it for the
            // folder. If --team is given twice, the last one counts.
            team = teamNumber(args[++i]);
            if (!team) {
                throw LedgerUsage("no team \"" + args[i] +
                                  "\" (a name such as BEARS, or a number 1-28)");
            }
        } else if (args[i] == "--csv" || args[i] == "--json") {
            const auto asked = args[i] == "--csv" ? LedgerFormat::Csv : LedgerFormat::Json;
            // Repeating the same format is accepted; only asking for both is an error.
            if (format != LedgerFormat::Text && format != asked) {
                throw LedgerUsage("--csv and --json do not go together");
            }
            format = asked;
        } else if (args[i].starts_with("-")) {
            throw LedgerUsage("unknown option " + args[i]);
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 1) {
        throw LedgerUsage("ledger needs DIR");
    }
    // A folder without a ledger counts as a season with no games yet, so a mistyped path gets its
    // own error here.
    if (!std::filesystem::is_directory(positional[0])) {
        throw InputError(positional[0] + ": no such folder");
    }
    if (const auto why = printLedgerReport(positional[0], team, format, out)) {
        err << "linesmith-data ledger: " << league::kLedgerFileName << " does not match "
            << league::kLeagueFileName << ": " << *why
            << ". It may be another folder's or another season's ledger: the figures above are "
               "its own, not this season's.\n";
        return 1;
    }
    return 0;
}

}  // namespace linesmith::tools
