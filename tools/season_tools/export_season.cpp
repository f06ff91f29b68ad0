/*
 * Reads the league file and the ledger fully into memory, then prints them in one of two layouts.
 * exportSeason gathers the team rows, the figures and the games before it writes to `out`, so a
 * failure while reading leaves the output empty. The figures are name/value pairs whose values are
 * already JSON text: the JSON branch prints them as they stand and the CSV branch passes them
 * through csvValue. Both branches therefore show the same figures in the same order.
 */
#include "export_season.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json_text.h"
#include "league/csv_text.h"
#include "league/league_file.h"
#include "league/ledger.h"
#include "league/season_changes.h"
#include "league/teams.h"
#include "platform/ledger_file.h"
#include "platform/posix_file.h"
#include "platform/season_folder.h"
#include "season_data.h"

namespace linesmith::tools {

namespace {

std::string number(float value) {
    return league::shortestDecimal(value);
}

struct TeamRow {
    int team;
    std::string name;
    // Empty when the stored text could not be parsed. The team keeps its row in both layouts and
    // only this part is blank.
    std::optional<league::SpreadRecord> ats;
    league::TeamStats stats;
};

// The week and season figures as ordered name/value pairs (values already as text).
using Figures = std::vector<std::pair<std::string, std::string>>;

// The order here is the order of the output. A text must go through jsonString, as the date does,
// because the JSON branch adds no quotes of its own and csvValue knows a text by its leading
// quote.
Figures weekFigures(const league::WeekHeader& h, const std::string& lastDate) {
    return {
        {"last_date", jsonString(lastDate)},
        {"stored_week", std::to_string(h.week)},
        {"vig", number(h.vigFraction())},
        {"stats_view", std::to_string(h.statsView)},
        {"correct_picks", std::to_string(h.correctPicks)},
        {"decided_picks", std::to_string(h.decidedPicks)},
        {"pick_pushes", std::to_string(h.pickPushes)},
        {"correct_bets", std::to_string(h.correctBets)},
        {"decided_bets", std::to_string(h.decidedBets)},
        {"bet_pushes", std::to_string(h.betPushes)},
        {"week_profit", number(h.weekProfit)},
        {"prior_profit", number(h.priorProfit)},
        {"prior_correct_bets", std::to_string(h.priorCorrectBets)},
    };
}

Figures seasonFigures(const league::SeasonTotals& s) {
    return {
        {"season_bets", std::to_string(s.seasonBets)},
        {"season_bet_pushes", std::to_string(s.seasonBetPushes)},
        {"season_picks", std::to_string(s.seasonPicks)},
        {"season_correct_picks", std::to_string(s.seasonCorrectPicks)},
        {"season_pick_pushes", std::to_string(s.seasonPickPushes)},
    };
}

// The member pointer picks wins, losses or ties. A missing record gives an empty cell for each, so
// the row still has the eleven columns of its header.
std::string atsField(const std::optional<league::SpreadRecord>& ats,
                     int league::SpreadRecord::*field) {
    return ats ? std::to_string((*ats).*field) : std::string();
}

std::string csvValue(const std::string& jsonValue) {
    // Texts are the only quoted values; CSV shows them bare (a date has no comma).
    if (jsonValue.size() >= 2 && jsonValue.front() == '"') {
        // Takes one character off either end and does not undo JSON escapes: "abc" in quotes, five
        // characters long, becomes abc, while 42 goes through the return below unchanged.
        return jsonValue.substr(1, jsonValue.size() - 2);
    }
    return jsonValue;
}

// The ledger's games, each as its last row; none when there is no ledger. A ledger that
// cannot be read is reported and left out.
std::vector<league::LedgerGame> ledgerGames(const std::filesystem::path& dir,
                                            std::ostream& warnings) {
    platform::FolderSeasonFiles files(dir);
    try {
        return league::readSeasonLedger(files).games;
    } catch (const league::LedgerError& e) {
        // Only a LedgerError is turned into a warning; any other exception passes to the caller
        // and ends the export.
        warnings << "linesmith-data export: warning: " << e.what() << ": the games left out\n";
        return {};
    }
}

// The columns of a ledger row that are numbers in JSON; the rest are texts.
bool isNumberColumn(std::string_view name) {
    // A new text column of the ledger has to be listed here. Otherwise jsonGame would print its
    // value without quotes and the JSON would not parse.
    for (std::string_view text : {"kind", "date", "visitor", "home", "play", "bet_side", "ats",
                                  "bet_result", "play_result"}) {
        if (name == text) {
            return false;
        }
    }
    return true;
}

// A line that cannot be split becomes an empty list; the loop in jsonGame then does nothing and
// the object comes out as {}.
std::vector<std::string> fieldsOf(std::string_view line) {
    return league::splitCsvLine(line).value_or(std::vector<std::string>{});
}

// One game as a JSON object with the ledger's column names; an empty field is null.
std::string jsonGame(const league::LedgerGame& game) {
    std::string line = league::formatLedgerRow(game);
    // The formatted row ends in a line break, which the CSV branch relies on. It is dropped here
    // so that it does not become part of the last field.
    line.pop_back();
    const auto names = fieldsOf(league::kLedgerHeader);
    const auto values = fieldsOf(line);
    std::string out = "{";
    // Names and values are paired by position, and the loop ends with the shorter list so that
    // neither is read past its end.
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        out += (i == 0 ? "\"" : ", \"") + names[i] + "\": ";
        if (values[i].empty()) {
            out += "null";
        } else {
            out += isNumberColumn(names[i]) ? values[i] : jsonString(values[i]);
        }
    }
    return out + "}";
}

}  // namespace

void exportSeason(const std::filesystem::path& dir, ExportFormat format, std::ostream& out,
                  std::ostream& warnings) {
    const std::filesystem::path path = dir / league::kLeagueFileName;
    checkRegularFile(path);
    league::LeagueFile file(platform::PosixRecordFile::open(path, platform::FileAccess::ReadOnly));
    // Tested before the first record is read, so a short file is refused whole and not exported in
    // part.
    if (!file.isComplete()) {
        throw InputError("\"" + path.string() + "\" is malformed: it holds fewer than 45 records");
    }
    std::vector<TeamRow> teams;
    for (int team = 1; team <= league::kTeamCount; ++team) {
        auto record = file.readTeam(team);
        auto ats = league::parseSpreadRecord(record.spreadRecord);
        if (!ats) {
            warnings << "linesmith-data export: warning: the spread record of team " << team << " ("
                     << trimmedTeamName(team) << ", record " << team
                     << ") cannot be read: left empty\n";
        }
        teams.push_back(TeamRow{team, trimmedTeamName(team), ats, record.stats});
    }
    std::string lastDate = file.readDate();
    Figures week = weekFigures(file.readHeader(), lastDate);
    Figures season = seasonFigures(file.readSeasonTotals());
    // The last read: below this point the function only formats what it holds.
    const std::vector<league::LedgerGame> games = ledgerGames(dir, warnings);

    if (format == ExportFormat::Csv) {
        out << "team_no,team,ats_wins,ats_losses,ats_ties,RYF,PYF,RYA,PYA,PTF,PTA\n";
        // Names are written without quotes, so the columns line up only while no team name
        // contains a comma.
        for (const auto& t : teams) {
            out << t.team << ',' << t.name << ',' << atsField(t.ats, &league::SpreadRecord::wins)
                << ',' << atsField(t.ats, &league::SpreadRecord::losses) << ','
                << atsField(t.ats, &league::SpreadRecord::ties) << ',' << number(t.stats.RYF) << ','
                << number(t.stats.PYF) << ',' << number(t.stats.RYA) << ',' << number(t.stats.PYA)
                << ',' << number(t.stats.PTF) << ',' << number(t.stats.PTA) << '\n';
        }
        // The leading line break makes the blank line at which CsvTables::Split ends a table. Read
        // as one table, these two-field rows would be refused for having fewer fields than the
        // team header.
        out << "\nfigure,value\n";
        for (const auto* figures : {&week, &season}) {
            for (const auto& [name, value] : *figures) {
                out << name << ',' << csvValue(value) << '\n';
            }
        }
        // With no games the ledger header is left out too, so a CSV export then has two tables;
        // the JSON export keeps an empty array instead.
        if (!games.empty()) {
            out << '\n' << league::kLedgerHeader << '\n';
            for (const auto& game : games) {
                out << league::formatLedgerRow(game);
            }
        }
        return;
    }

    out << "{\n  \"teams\": [\n";
    for (std::size_t i = 0; i < teams.size(); ++i) {
        const auto& t = teams[i];
        out << "    {\"team_no\": " << t.team << ", \"team\": " << jsonString(t.name)
            << ", \"ats\": "
            << (t.ats ? "{\"wins\": " + std::to_string(t.ats->wins) +
                            ", \"losses\": " + std::to_string(t.ats->losses) +
                            ", \"ties\": " + std::to_string(t.ats->ties) + "}"
                      : std::string("null"))
            << ", \"RYF\": " << number(t.stats.RYF) << ", \"PYF\": " << number(t.stats.PYF)
            << ", \"RYA\": " << number(t.stats.RYA) << ", \"PYA\": " << number(t.stats.PYA)
            << ", \"PTF\": " << number(t.stats.PTF) << ", \"PTA\": " << number(t.stats.PTA) << "}"
            << (i + 1 < teams.size() ? "," : "") << "\n";
    }
    out << "  ],\n";
    // The values go in as they are, being finished JSON. The comma after the object depends on
    // `last`; both calls pass false because the games array still follows.
    auto object = [&out](const char* title, const Figures& figures, bool last) {
        out << "  \"" << title << "\": {";
        for (std::size_t i = 0; i < figures.size(); ++i) {
            out << (i == 0 ? "" : ", ") << "\"" << figures[i].first << "\": " << figures[i].second;
        }
        out << "}" << (last ? "" : ",") << "\n";
    };
    object("week", week, false);
    object("season", season, false);
    out << "  \"games\": [";
    for (std::size_t i = 0; i < games.size(); ++i) {
        // The separator stands before each game, so none is left over after the last one, where
        // JSON would not allow it.
        out << (i == 0 ? "\n    " : ",\n    ") << jsonGame(games[i]);
    }
    // With no games the array closes on its own line as []; otherwise the bracket goes on a new
    // line below the last game.
    out << (games.empty() ? "]\n" : "\n  ]\n") << "}\n";
}

}  // namespace linesmith::tools
