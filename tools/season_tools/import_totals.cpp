/*
 * Obtains team totals from a table or from summed game logs and stores them in the league file.
 * parseTotalsTable and totalsFromGames both return a list of TeamTotals already held to the limits
 * of the entry screen, and either throws at the first fault without returning a partial list.
 * applyTotals takes such a list and does not check the values again, so totals from another source
 * need the same checks first.
 */
#include "import_totals.h"

#include <array>
#include <string_view>

#include "league/csv_text.h"
#include "league/league_file.h"
#include "league/limits.h"
#include "league/model.h"
#include "league/season_changes.h"
#include "league/season_files.h"
#include "league/teams.h"
#include "platform/posix_file.h"
#include "platform/season_folder.h"
#include "season_data.h"

namespace linesmith::tools {

namespace {

// A team given by its number or by its name, blanks ignored and in any case.
int teamFromText(std::string_view text) {
    // Text that reads as a number is settled here: 29 gives 0, the mark for an unknown team, and
    // is not tried as a name.
    if (auto number = parseInteger(text)) {
        return league::isTeamNumber(static_cast<int>(*number)) ? static_cast<int>(*number) : 0;
    }
    for (int team = 1; team <= league::kTeamCount; ++team) {
        if (equalsIgnoringCase(trimmedTeamName(team), text)) {
            return team;
        }
    }
    return 0;
}

constexpr std::string_view kAllowedTotal = "a total is a whole number 0 to 9999, digits only";

// A total as the entry screen takes it: one to four digits, nothing else.
std::optional<int> wholeTotal(std::string_view text) {
    // The length is tested on the text and not on the value, so 00012 is refused although 12 would
    // fit. A leading minus is refused whatever follows, -0 included. What is left has at most four
    // digits and fits an int.
    if (text.size() > static_cast<std::size_t>(league::kTotalsDigits) || text.starts_with('-')) {
        return std::nullopt;
    }
    const auto value = league::parseWholeNumber(text);
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

}  // namespace

std::vector<TeamTotals> parseTotalsTable(const CsvTable& table) {
    // Export gives both the number and the name: the number decides.
    auto teamColumn = table.column("team_no");
    if (!teamColumn) {
        teamColumn = table.column("team");
    }
    if (!teamColumn) {
        throw InputError(table.name + ": line 1: no column \"team\" naming the team");
    }
    std::array<std::size_t, 6> valueColumns{};
    // The short label wins when a table has both. The indexes are kept in the order of kTotals, so
    // valueColumns[i] belongs to kTotals[i] in the row loop.
    for (std::size_t i = 0; i < league::kTotals.size(); ++i) {
        auto found = table.column(league::kTotals[i].shortName);
        if (!found) {
            found = table.column(league::kTotals[i].entryName);
        }
        if (!found) {
            throw InputError(table.name + ": line 1: no column \"" +
                             std::string(league::kTotals[i].shortName) + "\" (or \"" +
                             std::string(league::kTotals[i].entryName) + "\")");
        }
        valueColumns[i] = *found;
    }

    std::vector<TeamTotals> result;
    // Holds the line where each team was first given. Lines count from 1, so 0 can stand for a
    // team not seen yet.
    std::array<int, league::kTeamCount + 1> seenOnLine{};
    for (const auto& row : table.rows) {
        TeamTotals entry;
        entry.team = teamFromText(row.fields[*teamColumn]);
        if (entry.team == 0) {
            table.fail(row, *teamColumn,
                       "unknown team " + quotedField(row.fields[*teamColumn]) +
                           " (a team number 1 to 28 or a team name)");
        }
        if (seenOnLine[entry.team] != 0) {
            table.fail(row, *teamColumn,
                       "team " + std::to_string(entry.team) + " is already given on line " +
                           std::to_string(seenOnLine[entry.team]));
        }
        seenOnLine[entry.team] = row.line;
        for (std::size_t i = 0; i < league::kTotals.size(); ++i) {
            const std::string_view text = row.fields[valueColumns[i]];
            const auto value = wholeTotal(text);
            if (!value) {
                table.fail(row, valueColumns[i],
                           (text.empty() ? std::string("missing value")
                                         : quotedField(text) + " is not allowed") +
                               "; " + std::string(kAllowedTotal));
            }
            // The subscript and .field bind before .*, so this sets the member of stats that
            // kTotals[i] points to.
            entry.stats.*league::kTotals[i].field = static_cast<float>(*value);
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
        // A team without games is left out and not returned with zeros, so applyTotals leaves its
        // stored totals alone.
        if (toDate.games[team] == 0) {
            continue;
        }
        const TeamTotals entry{team, toDate.totals[team]};
        for (const auto& column : league::kTotals) {
            const float value = entry.stats.*column.field;
            // One game may have negative yards, so a sum can fall below 0 as well as exceed the
            // limit.
            if (value < 0 || value > static_cast<float>(league::kLargestEnteredTotal)) {
                throw InputError("the games of team " + std::to_string(team) + " (" +
                                 trimmedTeamName(team) + ") give " + std::string(column.shortName) +
                                 " " + std::to_string(static_cast<long>(value)) + "; " +
                                 std::string(kAllowedTotal));
            }
        }
        result.push_back(entry);
    }
    return result;
}

StoredWeekOpen applyTotals(const std::filesystem::path& dir,
                           const std::vector<TeamTotals>& totals) {
    // Changed in memory and put back in one step: a failure or a kill at any moment leaves
    // the file as it was or fully imported.
    const std::filesystem::path path = dir / league::kLeagueFileName;
    checkRegularFile(path);
    platform::FolderSeasonFiles files(dir);
    // One entry gives "totals of 1 team imported", two give "totals of 2 teams imported".
    const std::string description = "totals of " + std::to_string(totals.size()) + " team" +
                                    (totals.size() == 1 ? "" : "s") + " imported";
    StoredWeekOpen open;
    league::changeLeague(files, description, [&totals, &open](league::LeagueFile& file) {
        // Tested inside the change and before the first write, so an incomplete file is refused
        // with nothing altered.
        if (!file.isComplete()) {
            throw InputError(file.name() + " is incomplete: it must hold all 45 records");
        }
        open.week = file.readHeader().week;
        for (int k = 1; k <= league::kGameSlots; ++k) {
            const league::GameRecord game = file.readGame(k);
            // The bool adds 1 or 0. A slot without two valid teams is not counted, even if its
            // mark says not reviewed.
            open.games += game.hasValidTeams() && game.reviewMark == league::kMarkNotReviewed;
        }
        for (const auto& entry : totals) {
            // Only listed teams are written; the others keep the totals they had.
            file.writeTeamTotals(entry.team, entry.stats);
        }
    });
    // Reached only if changeLeague returned normally, so the count always goes with totals that
    // were imported.
    return open;
}

}  // namespace linesmith::tools
