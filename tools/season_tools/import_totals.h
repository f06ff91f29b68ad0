// Setting the teams' six season-to-date totals in FOOTBALL.DAT from a file, all or nothing.
#pragma once

#include <filesystem>
#include <vector>

#include "csv.h"
#include "history_logs.h"
#include "league/model.h"

namespace linesmith::tools {

struct TeamTotals {
    int team = 0;  // 1..28
    league::TeamStats stats;
};

// Reads a totals table: a column "team" (or "team_no") holding a team number 1..28 or a
// team name (any case), and the six totals under their short labels (RYF PYF RYA PYA PTF
// PTA) or the labels of the entry screen ("Yards Rushing Offense" ...); other columns are
// ignored, so export's team rows are taken as they stand. Every value must be what the
// entry screen takes (one to four digits); teams may not repeat. Any fault is an InputError
// naming its line and column.
std::vector<TeamTotals> parseTotalsTable(const CsvTable& table);

// The totals of each team that played, summed over its games of `season` before
// `beforeWeek` (regular season only). A sum the entry screen could not take is an
// InputError naming the team.
std::vector<TeamTotals> totalsFromGames(const std::vector<TeamGame>& logs, int season,
                                        int beforeWeek);

// Writes the totals into DIR's FOOTBALL.DAT in one step: only the six totals of the listed
// teams change, and on any failure the file is left as it was. The file must be complete
// (all 45 records); otherwise nothing is written. The caller holds the season's lock.
// Returns the stored week's games not yet reviewed: their review will add their points to
// the totals, so totals that already include that week would count them twice.
struct StoredWeekOpen {
    int week = 0;
    int games = 0;
};
StoredWeekOpen applyTotals(const std::filesystem::path& dir, const std::vector<TeamTotals>& totals);

}  // namespace linesmith::tools
