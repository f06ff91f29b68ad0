/*
 * Turns a season's two CSV files into the binary files of a season folder, and lists such a folder
 * as text. makeFreshSeason is the writing path: the readers check the CSV rows, the byte builders
 * lay them out in memory, and the results go to disk while the season lock is held. dumpSeason is
 * the reading path: it checks the sizes of the files, then opens them and hands them to the dump
 * functions. scheduleBytes and priorSeasonBytes check nothing themselves, so they depend on rows
 * that the readers have accepted. Arrays by team are indexed by the team number, 1 to 28, with
 * place 0 unused; bad input is reported by throwing InputError.
 */
#include "tools/season_tools/season_data.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>
#include <set>
#include <sstream>

#include "league/calendar.h"
#include "league/csv_text.h"
#include "league/dates.h"
#include "league/game_code.h"
#include "league/ledger.h"
#include "league/mbf.h"
#include "league/season_history.h"
#include "league/teams.h"
#include "league/week_draft.h"
#include "platform/posix_file.h"
#include "platform/season_lock.h"
#include "review/settlement.h"

namespace linesmith::tools {
namespace {

using league::kTeamCount;

constexpr std::string_view kScheduleCsv = "schedule1991.csv";
constexpr std::string_view kStatsCsv = "stats1990.csv";
constexpr std::string_view kFreshSpreadRecord = "0-0-0";

// Empty both for text that is no whole number and for one outside the range of int. The range is
// tested on the wider value before the cast, since the cast would turn a large number into a wrong
// small one that could pass as a week or a team.
std::optional<int> parseInt(std::string_view text) {
    const auto value = league::parseWholeNumber(text);
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// A total of the previous season's file: a plain decimal that FOOTBALL.DAT's number form holds.
std::optional<float> parseTotal(std::string_view text) {
    const auto value = league::parsePlainSingle(text);
    // Just a value too large for the stored form is refused here; the sign is left to the caller,
    // and readStatsCsv turns negative totals away.
    if (!value || league::classifyForMbf(*value) == league::MbfFit::TooLarge) {
        return std::nullopt;
    }
    return value;
}

// "1991-09-01" -> 910901; empty when not a real date.
std::optional<std::int32_t> isoDateNumber(std::string_view text) {
    const std::optional<league::CalendarDate> date = league::parseIsoDate(text);
    if (!date) {
        return std::nullopt;
    }
    return league::yymmdd(*date);
}

// Cuts trailing spaces and leaves leading ones. Fixed team names are padded to a width, so they
// need this before they are compared with CSV text. Text made of spaces alone gives an empty
// string.
std::string trimmed(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{}
                                                     : text.substr(0, end + 1));
}

// Seven significant digits, about what a single-precision value holds: 1234567 prints in full,
// while 12345678 prints as 1.234568e+07. The buffer has ample room for the longest such text.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

// Fills on the right for left-aligned columns. Text already at or over the width comes back whole,
// so a long value shifts the rest of its line and loses no characters.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.resize(width, ' ');
    }
    return text;
}

// The length test comes before the subtraction, because the sizes are unsigned: width 3 less a
// text of 5 would wrap to a huge count of spaces.
std::string rightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A stored text shown as it is when printable, else as hex bytes.
std::string shownText(const std::string& text) {
    for (char c : text) {
        // The cast makes the range test work the same whether char is signed or not: byte 0xE9 is
        // compared as 233, not as -23. A single byte outside 0x20 to 0x7E switches the whole text
        // to hex, so the two forms are not mixed.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
            std::ostringstream hex;
            hex << "unreadable bytes";
            for (char b : text) {
                // Room for a space, two hex digits and the closing zero. Without the cast to
                // unsigned char a negative char would widen to eight digits, and snprintf would
                // cut it to the wrong two.
                char byte[4];
                std::snprintf(byte, sizeof byte, " %02X", static_cast<unsigned char>(b));
                hex << byte;
            }
            return hex.str();
        }
    }
    return "\"" + text + "\"";
}

// Accepts a number straight from a stored record, valid or not, so that a listing can show a
// damaged slot and go on: 0 gives "-", 31 gives "team 31?". The range test has to come before
// fixedTeamName is asked for the name.
std::string teamLabel(int team) {
    if (team == 0) {
        return "-";
    }
    if (!league::isTeamNumber(team)) {
        return "team " + std::to_string(team) + "?";
    }
    return trimmed(league::fixedTeamName(team));
}

std::string sideLabel(league::Side side) {
    switch (side) {
        case league::Side::Home:
            return "home";
        case league::Side::Visitor:
            return "visitor";
        // None leaves the switch for the shared return below, which also serves a value that
        // matches no enumerator. With no default label, a compiler can warn when a side is added
        // and not handled here.
        case league::Side::None:
            break;
    }
    return "none";
}

// Shows the stored letter with its meaning. A byte that is no known mark gets a label of its own,
// so that a damaged record can still be listed.
std::string markLabel(char mark) {
    switch (mark) {
        case league::kMarkNotReviewed:
            return "N not reviewed";
        case league::kMarkBetWon:
            return "W bet won";
        case league::kMarkBetLost:
            return "L bet lost";
        case league::kMarkBetPushed:
            return "T bet pushed";
        case league::kMarkReviewed:
            return "Y reviewed";
        default:
            break;
    }
    return "? unknown mark";
}

void checkSize(const std::filesystem::path& path, std::uintmax_t expected) {
    // Comes first because file_size follows symbolic links: a link to a file of the right size
    // would otherwise pass.
    checkRegularFile(path);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        throw InputError("Cannot read \"" + path.string() + "\": " + error.message());
    }
    // The size must match exactly. A file with extra bytes at its end is refused just as a short
    // one is.
    if (size != expected) {
        throw InputError("\"" + path.string() + "\" is malformed: " + std::to_string(size) +
                         " bytes, expected " + std::to_string(expected));
    }
}

// A bare file name has no parent path, which would leave a message ending in nothing; "." names
// the current folder instead.
std::string folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

// Over an existing season the new file replaces the old in one step, so that a failure
// leaves the old one whole.
void writeWhole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                bool force) {
    if (force) {
        platform::replaceFileContents(path, bytes);
        return;
    }
    // Reached without force, when makeFreshSeason has already refused any file that exists at this
    // path.
    auto file = platform::PosixRecordFile::create(path, false);
    file->writeAt(0, bytes);
}

}  // namespace

// The form of trimmed names offered to other code, since the helper itself is local to this file.
// The team number must be valid; it is not checked here.
std::string trimmedTeamName(int team) {
    return trimmed(league::fixedTeamName(team));
}

void checkRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    // symlink_status looks at the link itself, where status would report its target and hide that
    // a link is there. The error_code form lets a missing file arrive as a file type instead of an
    // exception of another kind.
    const auto status = std::filesystem::symlink_status(path, error);
    const std::string name = "\"" + path.filename().string() + "\"";
    const std::string named = name + " in " + folderOf(path);
    switch (status.type()) {
        case std::filesystem::file_type::regular:
            return;
        case std::filesystem::file_type::not_found:
            throw InputError(name + " is not found in " + folderOf(path));
        case std::filesystem::file_type::symlink:
            throw InputError(named +
                             " is a symbolic link: the season's files must be regular "
                             "files in the folder");
        case std::filesystem::file_type::directory:
            throw InputError(named + " is a folder, not a regular file");
        default:
            // The error is looked at after the file type, because a missing file may set it as
            // well and has its own clearer message above. What remains here is a failed query, or
            // a device, socket or other special file.
            if (error) {
                throw InputError("Cannot read " + named + ": " + error.message());
            }
            throw InputError(named + " is not a regular file");
    }
}

std::vector<ScheduleRow> readScheduleCsv(std::istream& in, const std::string& source) {
    return readScheduleCsv(readCsv(in, source));
}

// Checks the rows one by one, then week by week, and returns them in file order. That order
// matters afterwards: scheduleBytes writes the games as they come, and dumpSchedule finds them
// again by week and position. The optionals are read right after their checks, so table.fail must
// not return.
std::vector<ScheduleRow> readScheduleCsv(const CsvTable& table) {
    const std::string& source = table.name;
    const std::size_t weekColumn = table.requireColumn("week");
    const std::size_t dateColumn = table.requireColumn("date");
    const std::size_t visitorName = table.requireColumn("visitor");
    const std::size_t homeName = table.requireColumn("home");
    const std::size_t visitorColumn = table.requireColumn("visitor_no");
    const std::size_t homeColumn = table.requireColumn("home_no");
    const std::size_t mondayColumn = table.requireColumn("monday");
    std::vector<ScheduleRow> rows;
    for (const CsvRow& csvRow : table.rows) {
        const auto& fields = csvRow.fields;
        const auto week = parseInt(fields[weekColumn]);
        const auto date = isoDateNumber(fields[dateColumn]);
        const auto visitor = parseInt(fields[visitorColumn]);
        const auto home = parseInt(fields[homeColumn]);
        const auto monday = parseInt(fields[mondayColumn]);
        if (!week || !league::isRegularWeek(*week)) {
            table.fail(csvRow, weekColumn, "week must be 1 to 17");
        }
        if (!date) {
            table.fail(csvRow, dateColumn, "date must be YYYY-MM-DD");
        }
        // Both numbers are proved valid before they are used to look up names below and, later, as
        // array indexes in scheduleBytes. The same test refuses a team that plays itself.
        if (!visitor || !league::isTeamNumber(*visitor) || !home || !league::isTeamNumber(*home) ||
            *visitor == *home) {
            table.fail(csvRow, visitorColumn, "team numbers must be two different numbers 1 to 28");
        }
        // Name and number are two statements of the same team, so a mistyped number is caught even
        // when it is another valid team. Case is ignored, and the padding of the fixed name is cut
        // before comparing.
        if (!equalsIgnoringCase(fields[visitorName], trimmed(league::fixedTeamName(*visitor))) ||
            !equalsIgnoringCase(fields[homeName], trimmed(league::fixedTeamName(*home)))) {
            table.fail(csvRow, visitorName, "team names do not match the team numbers");
        }
        if (!monday || (*monday != 0 && *monday != 1)) {
            table.fail(csvRow, mondayColumn, "monday must be 0 or 1");
        }
        // Equal weeks may follow each other but a lower one may not. The loop after this one
        // relies on it, as it takes a week's games to be one unbroken run of rows.
        if (!rows.empty() && *week < rows.back().week) {
            table.fail(csvRow, weekColumn, "weeks must come in order");
        }
        // Looks back one row: once a Monday game has been taken, another row of the same week is
        // an error. This refuses a second Monday game too; that there is one at all is checked
        // after the loop.
        if (!rows.empty() && rows.back().monday && rows.back().week == *week) {
            table.fail(csvRow.line, "the Monday game must be the last game of its week");
        }
        rows.push_back({*week, *date, *visitor, *home, *monday == 1});
    }
    // Each week: its number of games, every team at most once, one Monday game.
    std::size_t first = 0;
    // `first` is the index where the week's run of rows begins, and moves on by its count. If week
    // 2 is left out, rows[first] already belongs to week 3, so the count for week 2 is 0 and does
    // not match. After week 17 no rows are left over, since the weeks are in order and none is
    // above 17.
    for (int week = 1; week <= league::kRegularWeeks; ++week) {
        std::set<int> teams;
        std::size_t count = 0;
        for (std::size_t i = first; i < rows.size() && rows[i].week == week; ++i, ++count) {
            // insert reports false in `second` when the team is already in the set. The two teams
            // of one row are known to differ, so a repeat means two games in one week.
            if (!teams.insert(rows[i].visitor).second || !teams.insert(rows[i].home).second) {
                throw InputError(source + ": a team plays twice in week " + std::to_string(week));
            }
        }
        if (static_cast<int>(count) != league::gamesInWeek(week)) {
            throw InputError(source + ": week " + std::to_string(week) + " has " +
                             std::to_string(count) + " games, expected " +
                             std::to_string(league::gamesInWeek(week)));
        }
        // The count check above has to come first: with no games in the week the index would fall
        // before the run. Together with the look back at the previous row, this leaves exactly one
        // Monday game, in last place.
        if (!rows[first + count - 1].monday) {
            throw InputError(source + ": week " + std::to_string(week) +
                             " does not end with its Monday game");
        }
        first += count;
    }
    return rows;
}

std::array<league::TeamStats, kTeamCount + 1> readStatsCsv(std::istream& in,
                                                           const std::string& source) {
    return readStatsCsv(readCsv(in, source));
}

// Takes the teams in any row order, since the result is placed by team number and not by row.
// Place 0 stays at its zero defaults. Each team from 1 to 28 must appear exactly once.
std::array<league::TeamStats, kTeamCount + 1> readStatsCsv(const CsvTable& table) {
    const std::string& source = table.name;
    const std::size_t teamColumn = table.requireColumn("team_no");
    const std::size_t nameColumn = table.requireColumn("team");
    const std::array<std::size_t, 6> valueColumns{
        table.requireColumn("rush_yds_for"),     table.requireColumn("pass_yds_for"),
        table.requireColumn("rush_yds_against"), table.requireColumn("pass_yds_against"),
        table.requireColumn("points_for"),       table.requireColumn("points_against")};
    std::array<league::TeamStats, kTeamCount + 1> stats{};
    // Holds the line where a team was first given, 0 meaning not yet seen. It serves both the
    // message for a duplicate and the final search for missing teams.
    std::array<int, kTeamCount + 1> seenOnLine{};
    for (const CsvRow& row : table.rows) {
        const auto team = parseInt(row.fields[teamColumn]);
        if (!team || !league::isTeamNumber(*team)) {
            table.fail(row, teamColumn, "team number must be 1 to 28");
        }
        if (seenOnLine[*team] != 0) {
            table.fail(row, teamColumn,
                       "team " + std::to_string(*team) + " is already given on line " +
                           std::to_string(seenOnLine[*team]));
        }
        if (!equalsIgnoringCase(row.fields[nameColumn], trimmed(league::fixedTeamName(*team)))) {
            table.fail(row, nameColumn, "team name does not match the team number");
        }
        std::array<float, 6> values{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            const auto value = parseTotal(row.fields[valueColumns[i]]);
            if (!value || *value < 0) {
                table.fail(row, valueColumns[i], "totals must be numbers of 0 or more");
            }
            values[i] = *value;
        }
        // The fields are filled by position, so the order of valueColumns must stay in step with
        // the order of the fields in TeamStats. Swapping two columns would still compile and would
        // store the totals under the wrong heading.
        stats[*team] = {values[0], values[1], values[2], values[3], values[4], values[5]};
        seenOnLine[*team] = row.line;
    }
    for (int team = 1; team <= kTeamCount; ++team) {
        if (seenOnLine[team] == 0) {
            throw InputError(source + ": no totals for team " + std::to_string(team));
        }
    }
    return stats;
}

// The Sunday as a yymmdd number. Regular weeks are counted in steps of 7 days from 1 September
// 1991: week 1 gives 910901 and week 17, 112 days later, gives 911222. The play-off dates are a
// table because they are not evenly spaced, with two weeks before the last. Any other week throws
// std::out_of_range rather than InputError.
std::int32_t seasonSunday(int week) {
    constexpr std::array<std::int32_t, 4> kPlayoffSundays{911229, 920105, 920112, 920126};
    if (league::isRegularWeek(week)) {
        return league::yymmdd(league::daysLater({1991, 9, 1}, 7 * (week - 1)));
    }
    if (league::isSeasonWeek(week)) {
        // The first week after the regular season takes place 0: week 18 gives 18 - 17 - 1 = 0,
        // and week 21 gives 3. The table must grow if the season gets more weeks.
        return kPlayoffSundays[static_cast<std::size_t>(week - league::kRegularWeeks - 1)];
    }
    throw std::out_of_range("season week " + std::to_string(week));
}

// Writes an empty league file through the ordinary LeagueFile methods onto a device in memory, so
// that the record layout is not repeated here and nothing reaches the disk until the whole file is
// ready.
std::vector<std::uint8_t> freshLeagueBytes() {
    auto device =
        std::make_unique<league::MemoryRecordDevice>(std::string(league::kLeagueFileName));
    // Taken before the device is moved into the LeagueFile. Moving a unique_ptr does not move the
    // object it owns, so the pointer stays good for as long as `file` lives, which is to the end
    // of this function.
    auto* bytes = device.get();
    league::LeagueFile file(std::move(device));
    for (int team = 1; team <= kTeamCount; ++team) {
        file.writeTeamTotals(team, {});
        file.writeSpreadRecord(team, kFreshSpreadRecord);
    }
    // Eight spaces stand for no confirmed Sunday; dumpLeague compares with the same eight spaces
    // to print "none".
    file.writeDate("        ");
    file.writeHeaderWithFreshCounters(league::WeekHeader{});
    for (int slot = 1; slot <= league::kGameSlots; ++slot) {
        league::GameRecord game;
        // An unused slot gets a proper code with no side for both the bet and the play, rather
        // than whatever number a default record carries.
        game.gameCode = league::encodeGameCode(league::Side::None, league::Side::None);
        game.reviewMark = league::kMarkReviewed;
        file.writeGame(slot, game);
    }
    // The text field is changed inside the loaded record: read the record, set the field, write
    // the record back. Leaving out the last step would lose the change.
    file.readRecord(league::kSeasonTotalsRecord);
    file.writeTextField(league::kTextField, "");
    file.writeRecord(league::kSeasonTotalsRecord);
    file.writeSeasonTotals({});
    return bytes->bytes();
}

// Lays out the week dates first, then the games in the order given, as records of one length.
// Bytes that no field covers stay zero. The Sundays come from seasonSunday; the date held in a
// ScheduleRow plays no part here.
std::vector<std::uint8_t> scheduleBytes(const std::vector<ScheduleRow>& games) {
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(league::kScheduleWeekRecords + games.size()) *
            league::kScheduleRecordLength,
        0);
    for (int week = 1; week <= league::kSeasonWeeks; ++week) {
        // A float holds whole numbers exactly up to 16777216, so a six-digit date such as 911222
        // survives the conversion without rounding.
        const league::MbfBytes date = league::toMbf(static_cast<float>(seasonSunday(week)));
        std::copy(date.begin(), date.end(),
                  bytes.begin() + (week - 1) * league::kScheduleRecordLength);
    }
    std::array<int, kTeamCount + 1> played{};
    // Stores a 16-bit number low byte first, whatever the byte order of the machine: 28 becomes 1C
    // 00 and 300 becomes 2C 01.
    auto put16 = [&bytes](std::size_t at, int value) {
        bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    };
    for (std::size_t g = 0; g < games.size(); ++g) {
        const std::size_t at = (league::kScheduleWeekRecords + g) * league::kScheduleRecordLength;
        const ScheduleRow& game = games[g];
        put16(at, game.visitor);
        put16(at + 2, game.home);
        // The increment comes after the value is taken, so the number stored is of games played
        // before this one: 0 in a team's first game, 1 in its second. This is right only while the
        // games are in season order. dumpSchedule lists these numbers as "games before".
        put16(at + 4, played[game.visitor]++);
        put16(at + 6, played[game.home]++);
    }
    return bytes;
}

std::vector<std::uint8_t> priorSeasonBytes(
    const std::array<league::TeamStats, kTeamCount + 1>& stats) {
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(kTeamCount) * league::kPriorSeasonRecordLength, 0);
    for (int team = 1; team <= kTeamCount; ++team) {
        const league::TeamStats& s = stats[team];
        // The order of the values is the order in the file, and is the one dumpPriorSeason prints.
        const std::array<float, 6> values{s.RYF, s.PYF, s.RYA, s.PYA, s.PTF, s.PTA};
        for (std::size_t i = 0; i < values.size(); ++i) {
            const league::MbfBytes mbf = league::toMbf(values[i]);
            // Team 1 begins at byte 0, hence team - 1. Each value takes 4 bytes, so within a
            // team's record RYF is at 0, RYA at 8 and PTA at 20.
            std::copy(mbf.begin(), mbf.end(),
                      bytes.begin() + (team - 1) * league::kPriorSeasonRecordLength + 4 * i);
        }
    }
    return bytes;
}

namespace {

// The old season's ledger under a name of its own beside it: LEDGER-1.CSV, LEDGER-2.CSV ...
// (the first free one), so that the new season starts with no ledger and the old one is kept.
std::filesystem::path keepLedgerAside(const std::filesystem::path& dir) {
    const std::filesystem::path ledger = dir / league::kLedgerFileName;
    std::error_code error;
    for (int n = 1; n < 1000; ++n) {
        const std::filesystem::path kept = dir / ("LEDGER-" + std::to_string(n) + ".CSV");
        // Anything other than a clear "not found" counts as taken, including a link to a missing
        // file or a name that cannot be queried. This matters because rename would replace an
        // existing file without a word.
        if (std::filesystem::symlink_status(kept, error).type() !=
            std::filesystem::file_type::not_found) {
            continue;
        }
        std::filesystem::rename(ledger, kept, error);
        if (error) {
            throw InputError("Cannot move \"" + ledger.string() + "\" to \"" + kept.string() +
                             "\": " + error.message());
        }
        return kept;
    }
    throw InputError("Cannot move \"" + ledger.string() +
                     "\" aside: LEDGER-1.CSV to LEDGER-999.CSV are all taken");
}

}  // namespace

// Returns the paths of the three files written. `keptLedger` may be null, and is left untouched
// when there was no ledger to move. The refusals come before the first change to a season file, so
// a refused call leaves an existing season as it was.
std::vector<std::filesystem::path> makeFreshSeason(const std::filesystem::path& dir,
                                                   const std::filesystem::path& dataDir, bool force,
                                                   std::filesystem::path* keptLedger) {
    // Read and check all the data before anything is written.
    const auto games = readScheduleCsv(readCsvFile((dataDir / kScheduleCsv).string()));
    const auto stats = readStatsCsv(readCsvFile((dataDir / kStatsCsv).string()));

    std::error_code error;
    // is_symlink judges the link and exists follows it, so the pair is true just for a link whose
    // target is missing. Caught here, it gets a message that says so instead of a general failure
    // to create the folder.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(dir, error)) &&
        !std::filesystem::exists(dir, error)) {
        throw InputError("The folder \"" + dir.string() +
                         "\" is a symbolic link to something missing");
    }
    // A folder that already exists is no error, so the same call serves a new folder and an old
    // one. is_directory then confirms that the path really ended up as a folder.
    std::filesystem::create_directories(dir, error);
    if (error || !std::filesystem::is_directory(dir)) {
        throw InputError("Cannot create the folder \"" + dir.string() + "\"" +
                         (error ? ": " + error.message() : std::string{}));
    }
    std::string why;
    // The lock needs the folder, so it comes after its creation; it comes before the checks for
    // existing files, so that what they find still holds among users of the lock when the files
    // are written. It lasts until this function returns or throws, so the variable has to stay
    // even though nothing below reads it.
    const auto lock = platform::SeasonLock::acquire(dir, why);
    if (!lock) {
        throw InputError(why);
    }
    // The order is fixed: the writes at the end pick their file by place, 0 for the league, 1 for
    // the schedule and 2 for the previous season.
    const std::vector<std::filesystem::path> paths{dir / league::kLeagueFileName,
                                                   dir / league::kScheduleFileName,
                                                   dir / league::kPriorSeasonFileName};
    for (const auto& path : paths) {
        // A link would send the season's files somewhere else: refused even with --force.
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            throw InputError("\"" + path.string() + "\" is a symbolic link" +
                             (std::filesystem::exists(path, error) ? "" : " to a missing file") +
                             ": remove it first");
        }
    }
    const std::filesystem::path ledger = dir / league::kLedgerFileName;
    // symlink_status makes a ledger that is a link count as present, even when its target is gone.
    const bool hasLedger = std::filesystem::symlink_status(ledger, error).type() !=
                           std::filesystem::file_type::not_found;
    if (!force) {
        // All three paths and the ledger are tested before anything is removed or written, so
        // finding the last of them in the way does not leave a half-made season.
        for (const auto& path : paths) {
            if (std::filesystem::symlink_status(path, error).type() !=
                std::filesystem::file_type::not_found) {
                throw InputError("\"" + path.string() +
                                 "\" already exists (use --force to overwrite it)");
            }
        }
        if (hasLedger) {
            throw InputError("\"" + ledger.string() +
                             "\" already exists: a new season starts with no ledger (use --force "
                             "to keep it under another name)");
        }
    }
    // The old ledger goes before the new FOOTBALL.DAT comes, so that the two never meet; the
    // folder's flush after FOOTBALL.DAT is replaced keeps the new name too.
    if (hasLedger) {
        const std::filesystem::path kept = keepLedgerAside(dir);
        // Set as soon as the ledger has moved, so the caller can still name its new place if one
        // of the later steps throws.
        if (keptLedger != nullptr) {
            *keptLedger = kept;
        }
    }
    // A fresh season starts with no history of changes and no week half entered: gone
    // before its files are written, so that no undo can bring the old season back.
    platform::removeFileDurably(dir / league::kHistoryFileName);
    platform::removeFileDurably(dir / league::kDraftFileName);
    // The bytes are built in full before writeWhole is entered, so an error while building them
    // does not touch that file.
    writeWhole(paths[0], freshLeagueBytes(), force);
    writeWhole(paths[1], scheduleBytes(games), force);
    writeWhole(paths[2], priorSeasonBytes(stats), force);
    return paths;
}

void dumpLeague(league::LeagueFile& file, std::ostream& out) {
    // Kept here as well as the size check in dumpSeason, because this function can be given a
    // LeagueFile that did not come through it.
    if (!file.isComplete()) {
        throw InputError("\"" + file.name() + "\" is malformed: it holds fewer than 45 records");
    }
    out << file.name() << ": " << league::kLeagueRecordCount << " records of "
        << league::kLeagueRecordLength << " bytes\n\n";
    out << "Teams: record against the spread and season totals\n";
    out << " no  team      record         RYF       PYF       RYA       PYA       PTF       PTA\n";
    for (int team = 1; team <= kTeamCount; ++team) {
        const league::TeamRecord record = file.readTeam(team);
        const league::TeamStats& s = record.stats;
        out << rightAligned(std::to_string(team), 3) << "  "
            << padded(std::string(league::fixedTeamName(team)), 10)
            << padded(shownText(record.spreadRecord), 11);
        for (float v : {s.RYF, s.PYF, s.RYA, s.PYA, s.PTF, s.PTA}) {
            out << rightAligned(number(v), 10);
        }
        out << "\n";
    }

    const std::string date = file.readDate();
    out << "\nLast confirmed Sunday: "
        << (date == std::string(8, ' ') ? std::string("none") : shownText(date)) << "\n";

    // Loads the record that the two raw text reads below take their fields from, so it must come
    // before them. The counters are then shown both as stored text and as the numbers readHeader
    // makes of them, which lets a reader compare the two.
    file.readRecord(league::kWeekHeaderRecord);
    const std::string counters = file.readTextField(league::kTextField);
    const std::string tag = file.readTextField(4);
    const league::WeekHeader header = file.readHeader();
    // The vig is stored as a single digit in tens of per cent: 1 prints as 10 per cent.
    out << "\nWeek header: stored week " << header.week << ", vig " << header.vigDigit * 10
        << " per cent, statistics view " << header.statsView
        << (header.statsView == 1 ? " (percentages)" : " (dollars)") << ", settings "
        << shownText(tag) << "\n";
    out << "  counters " << shownText(counters) << ": correct picks " << header.correctPicks
        << ", correct bets " << header.correctBets << ", decided bets " << header.decidedBets
        << ", decided picks " << header.decidedPicks << "\n";
    out << "  week profit " << number(header.weekProfit) << ", prior profit "
        << number(header.priorProfit) << ", bet pushes " << header.betPushes << ", pick pushes "
        << header.pickPushes << ", prior correct bets " << header.priorCorrectBets << "\n";

    out << "\nStored games of week " << header.week << "\n";
    // The record keeps the spread of the side the program played; the listing shows the home
    // team's, as the ledger and the screens do.
    out << " slot  visitor    home    home spread   HFA       bet  code  bet on   play on  "
           "mark\n";
    for (int slot = 1; slot <= league::kGameSlots; ++slot) {
        const league::GameRecord game = file.readGame(slot);
        const league::DecodedGameCode sides = league::decodeGameCode(game.gameCode);
        // Decides how far the slot can be interpreted. With an invalid code there is no telling
        // which side the spread belongs to, so it is printed as stored, and "?" stands for both
        // sides; the decoded sides are then not used.
        const bool validCode = league::isGameCode(game.gameCode);
        out << rightAligned(std::to_string(slot), 5) << "  " << padded(teamLabel(game.visitor), 11)
            << padded(teamLabel(game.home), 11)
            << rightAligned(
                   number(validCode ? league::homeSpread(game.spread, game.gameCode) : game.spread),
                   8)
            << rightAligned(number(game.homeAdvantage), 6) << rightAligned(number(game.bet), 10)
            << rightAligned(std::to_string(game.gameCode), 6) << "  "
            << padded(validCode ? sideLabel(sides.bet) : "?", 9)
            << padded(validCode ? sideLabel(sides.play) : "?", 9) << markLabel(game.reviewMark)
            << "\n";
    }

    const league::SeasonTotals totals = file.readSeasonTotals();
    out << "\nSeason totals: bets " << totals.seasonBets << ", bet pushes "
        << totals.seasonBetPushes << ", pick pushes " << totals.seasonPickPushes
        << ", correct picks " << totals.seasonCorrectPicks << ", picks " << totals.seasonPicks
        << "\n";
}

// Prints the weeks in one pass and gathers the games and open weeks of the teams on the way, for
// the summary at the end. Bad team numbers throw in mid-listing, after the earlier weeks have been
// written to `out`.
void dumpSchedule(league::ScheduleFile& file, std::ostream& out) {
    if (!file.isComplete()) {
        throw InputError("\"" + file.name() + "\" is malformed: it holds fewer than 245 records");
    }
    out << file.name() << ": " << league::kScheduleWeekRecords << " week dates and "
        << league::kScheduleGames << " games (m: the Monday game)\n";
    std::array<int, kTeamCount + 1> gamesOfTeam{};
    std::array<std::vector<int>, kTeamCount + 1> byes{};
    std::string perWeek;
    int total = 0;
    for (int week = 1; week <= league::kSeasonWeeks; ++week) {
        const std::int32_t date = file.weekDate(week);
        out << "\nWeek " << rightAligned(std::to_string(week), 2) << "  Sunday "
            << league::dateText(date);
        // Play-off weeks have a date but no stored games. Skipping them also keeps them out of the
        // open weeks and the totals.
        if (!league::isRegularWeek(week)) {
            out << "  play-offs: games entered by the user\n";
            continue;
        }
        const int games = league::gamesInWeek(week);
        out << "  " << games << " games\n";
        std::array<bool, kTeamCount + 1> plays{};
        for (int g = 1; g <= games; ++g) {
            const league::ScheduleGame game = file.scheduleGame(week, g);
            // Must come before the names are looked up and before the numbers are used as indexes
            // into `plays` and `gamesOfTeam`.
            if (!game.hasValidTeams()) {
                throw InputError("\"" + file.name() + "\" is malformed: game " + std::to_string(g) +
                                 " of week " + std::to_string(week) + " (record " +
                                 std::to_string(league::scheduleRecordOfGame(week, g)) +
                                 ") names teams " + std::to_string(game.visitor) + " and " +
                                 std::to_string(game.home));
            }
            // The Monday mark comes from the position alone: the schedule record has no field for
            // it, and readScheduleCsv made sure that the Monday game is the last of its week.
            out << "  " << rightAligned(std::to_string(g), 2) << (g == games ? " m  " : "    ")
                << padded(std::string(league::fixedTeamName(game.visitor)), 9) << "at "
                << padded(std::string(league::fixedTeamName(game.home)), 9)
                << "  games before: " << game.visitorGamesBefore << " and " << game.homeGamesBefore
                << "\n";
            plays[game.visitor] = plays[game.home] = true;
            ++gamesOfTeam[game.visitor];
            ++gamesOfTeam[game.home];
        }
        // A team seen in no game of a regular week has that week open. In a week of 14 games with
        // no team repeated, all 28 play and nothing is added.
        for (int team = 1; team <= kTeamCount; ++team) {
            if (!plays[team]) {
                byes[team].push_back(week);
            }
        }
        perWeek += (perWeek.empty() ? "" : " ") + std::to_string(games);
        total += games;
    }
    out << "\nGames per week (weeks 1 to 17): " << perWeek << "\n";
    out << "Games in all: " << total << "\n";
    out << "\nTeams: games and open weeks\n";
    for (int team = 1; team <= kTeamCount; ++team) {
        out << "  " << padded(std::string(league::fixedTeamName(team)), 9)
            << rightAligned(std::to_string(gamesOfTeam[team]), 2) << " games, " << byes[team].size()
            << (byes[team].size() == 1 ? " bye" : " byes");
        // Builds text such as "1 bye: week 5" or "2 byes: week 5, 9"; a team with no open week
        // gets "0 byes" and no list.
        for (std::size_t i = 0; i < byes[team].size(); ++i) {
            out << (i == 0 ? ": week " : ", ") << byes[team][i];
        }
        out << "\n";
    }
}

// Lists the values in the order priorSeasonBytes stores them, one line for each team.
void dumpPriorSeason(league::PriorSeasonFile& file, std::ostream& out) {
    if (!file.isComplete()) {
        throw InputError("\"" + file.name() + "\" is malformed: it holds fewer than 28 records");
    }
    out << file.name() << ": the previous season's totals\n";
    out << " no  team            RYF       PYF       RYA       PYA       PTF       PTA\n";
    for (int team = 1; team <= kTeamCount; ++team) {
        const league::TeamStats s = file.readTeam(team);
        out << rightAligned(std::to_string(team), 3) << "  "
            << padded(std::string(league::fixedTeamName(team)), 10);
        for (float v : {s.RYF, s.PYF, s.RYA, s.PYA, s.PTF, s.PTA}) {
            out << rightAligned(number(v), 10);
        }
        out << "\n";
    }
}

void dumpSeason(const std::filesystem::path& dir, std::ostream& out) {
    // The three sizes are checked before the first line is printed, so a missing or malformed file
    // gives an error alone and not half a listing.
    checkSize(
        dir / league::kLeagueFileName,
        static_cast<std::uintmax_t>(league::kLeagueRecordCount) * league::kLeagueRecordLength);
    checkSize(
        dir / league::kScheduleFileName,
        static_cast<std::uintmax_t>(league::kScheduleRecordCount) * league::kScheduleRecordLength);
    checkSize(dir / league::kPriorSeasonFileName,
              static_cast<std::uintmax_t>(kTeamCount) * league::kPriorSeasonRecordLength);
    // Read only: the listing never changes the league file.
    league::LeagueFile league(platform::PosixRecordFile::open(dir / league::kLeagueFileName,
                                                              platform::FileAccess::ReadOnly));
    dumpLeague(league, out);
    out << "\n";
    // Opened after the league listing is finished; an error from here on leaves that listing
    // already written to `out`.
    auto schedule = platform::openScheduleFile(dir);
    dumpSchedule(schedule, out);
    out << "\n";
    auto prior = platform::openPriorSeasonFile(dir);
    dumpPriorSeason(prior, out);
}

}  // namespace linesmith::tools
