// The season's data files made from the text in data/, and a readable listing of them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "league/league_file.h"
#include "league/model.h"
#include "league/record_device.h"
#include "league/schedule_file.h"
#include "tools/season_tools/csv.h"

namespace linesmith::tools {

// One row of schedule1991.csv.
struct ScheduleRow {
    int week = 0;
    std::int32_t date = 0;  // the game's date, YYMMDD
    int visitor = 0;
    int home = 0;
    bool monday = false;
};

// Reads schedule1991.csv: header, then week,date,visitor,home,visitor_no,home_no,monday.
// Checks every field, that names match the team numbers, that each week holds its number of
// games (gamesInWeek) with no team twice, ends with its one Monday game, and that the weeks
// come in order. `source` names the file in messages. Columns are found by name; a fault is
// an InputError naming its line (and column).
std::vector<ScheduleRow> readScheduleCsv(std::istream& in, const std::string& source);
std::vector<ScheduleRow> readScheduleCsv(const CsvTable& table);

// Reads stats1990.csv: header, then one row per team 1..28 with its six totals.
std::array<league::TeamStats, league::kTeamCount + 1> readStatsCsv(std::istream& in,
                                                                   const std::string& source);
std::array<league::TeamStats, league::kTeamCount + 1> readStatsCsv(const CsvTable& table);

// The Sunday of week 1..21 as YYMMDD: 1 September 1991 plus 7(n-1) days for weeks 1..17,
// then 29 December 1991, 5, 12 and 26 January 1992.
std::int32_t seasonSunday(int week);

// The 45 records of a clean start: zero totals and "0-0-0" records, a blank (scrambled)
// date, a header of week 0 with counters "00000000", games of code 1 marked "Y", zero
// season totals.
std::vector<std::uint8_t> freshLeagueBytes();
// The 21 week dates and the games in the order given, fields 3 and 4 the games each team
// played before that game.
std::vector<std::uint8_t> scheduleBytes(const std::vector<ScheduleRow>& games);
// The 28 records of the previous season's totals.
std::vector<std::uint8_t> priorSeasonBytes(
    const std::array<league::TeamStats, league::kTeamCount + 1>& stats);

// Writes the three files into dir (created when missing) from the CSV files in dataDir,
// holding the season's lock. Refuses (InputError) when any of them or LEDGER.CSV exists, unless
// force is set, when one of the three is a symbolic link, or when the season is open in another
// Linesmith. A new season starts with no ledger: with force, an old LEDGER.CSV is kept under
// another name, given in `keptLedger`. Returns the paths written.
std::vector<std::filesystem::path> makeFreshSeason(const std::filesystem::path& dir,
                                                   const std::filesystem::path& dataDir, bool force,
                                                   std::filesystem::path* keptLedger = nullptr);

// The team's name without its padding ("BEARS").
std::string trimmedTeamName(int team);

// Refuses (InputError) a season file that is missing, a symbolic link, a folder or anything
// but a regular file, naming the file and its folder.
void checkRegularFile(const std::filesystem::path& path);

// A readable listing of the three files. Throws InputError when a file has the wrong
// size or the schedule names a team outside 1..28.
void dumpLeague(league::LeagueFile& file, std::ostream& out);
void dumpSchedule(league::ScheduleFile& file, std::ostream& out);
void dumpPriorSeason(league::PriorSeasonFile& file, std::ostream& out);
// All three from dir; a missing file is reported with its name.
void dumpSeason(const std::filesystem::path& dir, std::ostream& out);

}  // namespace linesmith::tools
