#include "import_totals.h"

#include <array>
#include <string_view>

#include "league/league_file.h"
#include "league/mbf.h"
#include "league/teams.h"
#include "platform/posix_file.h"

namespace linesmith::tools {

namespace {

struct TotalColumn {
    std::string_view shortLabel;
    std::string_view entryLabel;
    float league::TeamStats::*field;
};

constexpr std::array<TotalColumn, 6> kTotalColumns{{
    {"RYF", "Yards Rushing Offense", &league::TeamStats::RYF},
    {"PYF", "Yards Passing Offense", &league::TeamStats::PYF},
    {"RYA", "Yards Rushing Defense", &league::TeamStats::RYA},
    {"PYA", "Yards Passing Defense", &league::TeamStats::PYA},
    {"PTF", "Points Scored For", &league::TeamStats::PTF},
    {"PTA", "Points Scored Against", &league::TeamStats::PTA},
}};

// A team given by its number or by its name, blanks ignored and in any case.
int teamFromText(std::string_view text) {
    if (auto number = parseInteger(text)) {
        return league::isTeamNumber(static_cast<int>(*number)) ? static_cast<int>(*number) : 0;
    }
    for (int team = 1; team <= league::kTeamCount; ++team) {
        std::string_view name = league::fixedTeamName(team);
        while (!name.empty() && name.back() == ' ') {
            name.remove_suffix(1);
        }
        if (equalsIgnoringCase(name, text)) {
            return team;
        }
    }
    return 0;
}

}  // namespace

std::vector<TeamTotals> parseTotalsTable(const CsvTable& table) {
    auto teamColumn = table.column("team");
    if (!teamColumn) {
        teamColumn = table.column("team_no");
    }
    if (!teamColumn) {
        throw InputError(table.name + ": line 1: no column \"team\" naming the team");
    }
    std::array<std::size_t, 6> valueColumns{};
    for (std::size_t i = 0; i < kTotalColumns.size(); ++i) {
        auto found = table.column(kTotalColumns[i].shortLabel);
        if (!found) {
            found = table.column(kTotalColumns[i].entryLabel);
        }
        if (!found) {
            throw InputError(table.name + ": line 1: no column \"" +
                             std::string(kTotalColumns[i].shortLabel) + "\" (or \"" +
                             std::string(kTotalColumns[i].entryLabel) + "\")");
        }
        valueColumns[i] = *found;
    }

    std::vector<TeamTotals> result;
    std::array<int, league::kTeamCount + 1> seenOnLine{};
    for (const auto& row : table.rows) {
        TeamTotals entry;
        entry.team = teamFromText(row.fields[*teamColumn]);
        if (entry.team == 0) {
            table.fail(row, *teamColumn, "unknown team \"" + row.fields[*teamColumn] + "\"");
        }
        if (seenOnLine[entry.team] != 0) {
            table.fail(row, *teamColumn,
                       "team " + std::to_string(entry.team) + " is already given on line " +
                           std::to_string(seenOnLine[entry.team]));
        }
        seenOnLine[entry.team] = row.line;
        for (std::size_t i = 0; i < kTotalColumns.size(); ++i) {
            const std::string& text = row.fields[valueColumns[i]];
            if (text.empty()) {
                table.fail(row, valueColumns[i], "missing value");
            }
            auto value = parseDecimal(text);
            if (!value) {
                table.fail(row, valueColumns[i], "not a number: \"" + text + "\"");
            }
            if (*value < 0) {
                table.fail(row, valueColumns[i], "negative value " + text);
            }
            auto single = static_cast<float>(*value);
            auto fit = league::classifyForMbf(single);
            if (fit != league::MbfFit::Exact && fit != league::MbfFit::Zero) {
                table.fail(row, valueColumns[i], "the data file cannot hold " + text);
            }
            entry.stats.*kTotalColumns[i].field = single;
        }
        result.push_back(entry);
    }
    return result;
}

std::vector<TeamTotals> totalsFromGames(const std::vector<TeamGame>& logs, int season,
                                        int beforeWeek) {
    auto toDate = seasonToDate(logs, season, beforeWeek, false);
    std::vector<TeamTotals> result;
    for (int team = 1; team <= league::kTeamCount; ++team) {
        if (toDate.games[team] > 0) {
            result.push_back(TeamTotals{team, toDate.totals[team]});
        }
    }
    return result;
}

void applyTotals(const std::filesystem::path& dir, const std::vector<TeamTotals>& totals) {
    league::LeagueFile file = platform::openLeagueFile(dir);
    if (!file.isComplete()) {
        throw InputError(file.name() + " is incomplete: it must hold all 45 records");
    }
    for (const auto& entry : totals) {
        file.writeTeamTotals(entry.team, entry.stats);
    }
}

}  // namespace linesmith::tools
