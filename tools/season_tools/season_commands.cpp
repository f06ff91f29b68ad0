/*
 * Runs the linesmith-data tool: runTool takes the first argument as the command, runSeasonCommand
 * finds it in kCommands, and the command's function reads the remaining arguments and calls the
 * code that does the work. The functions report trouble by throwing, and runSeasonCommand alone
 * turns that into a message and a status: 2 for a wrong command line, 1 for any other failure.
 * Results go to io.out, warnings and errors to io.err. import-totals and undo hold the season's
 * lock while they write; history only tries for it.
 */
#include "season_commands.h"

#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iomanip>

#include "backtest.h"
#include "csv.h"
#include "export_season.h"
#include "import_totals.h"
#include "league/season_history.h"
#include "ledger_report.h"
#include "platform/season_folder.h"
#include "platform/season_lock.h"
#include "season_data.h"
#include "tools/data_folder.h"

namespace linesmith::tools {

namespace {

// Each help text is printed as it stands by runSeasonCommand, so it carries its own line breaks
// and ends with one.
const char* const kNewHelp =
    "usage: linesmith-data new DIR [--force] [--data CSVDIR]\n"
    "\n"
    "Writes a fresh 1991 season into DIR (created when missing): FOOTBALL.DAT with zero\n"
    "totals and 0-0-0 records, SCHEDULE.91 and 1990FOOT.DAT, made from schedule1991.csv and\n"
    "stats1990.csv in CSVDIR (default: the data installed with it). Existing files are left\n"
    "alone unless --force is given; a symbolic link in their place is always refused.\n"
    "The new season starts with no ledger: an existing LEDGER.CSV is refused too, and with\n"
    "--force it is kept as LEDGER-1.CSV (or the next free number), as the output says.\n";

const char* const kDumpHelp =
    "usage: linesmith-data dump DIR\n"
    "\n"
    "Lists the three files in DIR: every team's totals and spread record, the last confirmed\n"
    "date, the week header, the stored games, the season totals, the schedule by week and\n"
    "the previous season's totals. Only reads: it works beside a running Linesmith.\n";

// The two usage lines are the two branches of importTotals, which tells them apart by whether
// --from-games named a file.
const char* const kImportHelp =
    "usage: linesmith-data import-totals DIR FILE\n"
    "       linesmith-data import-totals DIR --from-games FILE --season Y --before-week W\n"
    "\n"
    "Sets the six season-to-date totals of every listed team in DIR/FOOTBALL.DAT.\n"
    "FILE is CSV with a header row: a column \"team_no\" or \"team\" (a team number 1-28 or a\n"
    "name such as BEARS, in any case) and the six totals RYF PYF RYA PYA PTF PTA (or\n"
    "\"Yards Rushing Offense\", \"Yards Passing Offense\", \"Yards Rushing Defense\",\n"
    "\"Yards Passing Defense\", \"Points Scored For\", \"Points Scored Against\"); other\n"
    "columns (and blank header cells) are ignored, so the team rows of export are taken as\n"
    "they stand. Each total is what the entry screen takes: a whole number 0 to 9999.\n"
    "All or nothing: any unknown or repeated team, or a value the entry screen would refuse,\n"
    "rejects the whole file and FOOTBALL.DAT is left untouched.\n"
    "Refused while the season is open in Linesmith.\n"
    "With --from-games, the totals are the sums of each team's games of season Y played\n"
    "before week W (regular season), from team game logs (season, playoff, week, team_no,\n"
    "points_for, points_against, rush_yds, pass_yds, opp_rush_yds, opp_pass_yds).\n";

const char* const kExportHelp =
    "usage: linesmith-data export DIR [--json]\n"
    "\n"
    "Writes the season kept in DIR/FOOTBALL.DAT to standard output: one row a team (number,\n"
    "name, record against the spread, six totals), then the stored week's figures and the\n"
    "season totals (in CSV a second table \"figure,value\" after a blank line), then every\n"
    "game of DIR/LEDGER.CSV as its last row (in CSV a third table with the ledger's own\n"
    "header, left out without a ledger; in JSON the array \"games\"). Only reads: it works\n"
    "beside a running Linesmith and on a read-only season.\n";

const char* const kHistoryHelp =
    "usage: linesmith-data history DIR\n"
    "\n"
    "Lists the changes of DIR/FOOTBALL.DAT kept in DIR/CHANGES.DAT, newest first: each with\n"
    "its number, its time and what it was (a week stored, a game reviewed, a team's totals,\n"
    "the confirmed date, an import, an undo). Before every change the program keeps the\n"
    "file as it was, so that undo can put any change back. An undo that was stopped half\n"
    "way is finished first when the season is not open in Linesmith.\n";

const char* const kUndoHelp =
    "usage: linesmith-data undo DIR [--to N]\n"
    "\n"
    "Puts the season in DIR back as it was before its last change (with --to N, before\n"
    "change N and every change after it): FOOTBALL.DAT as it was then, and LEDGER.CSV as\n"
    "long as it was then, so that the ledger report is the one before the change. The undo\n"
    "is a change of its own and can be undone in turn. A ledger changed outside the program\n"
    "since that change is left alone and the undo refused.\n"
    "Refused while the season is open in Linesmith.\n";

// The units follow from the price of a lost play: 11 won and 10 lost come to 11 - 10 x 1.1 = 0,
// the break-even record at a 10% vig.
const char* const kBacktestHelp =
    "usage: linesmith-data backtest GAMES TEAMGAMES [--season Y]... [--playoffs] [--prior]\n"
    "                               [--hfa N] [--csv]\n"
    "\n"
    "Replays seasons from a games file (lines and scores) and team game logs. Before each\n"
    "week every team's totals are its sums of the weeks before and its games count is its\n"
    "games before plus one; every game is handicapped with the program's pick against its\n"
    "line and settled against its score at a 10% vig, one unit a play.\n"
    "  --season Y   only season Y (repeatable; default every season in GAMES)\n"
    "  --playoffs   also the play-off weeks (default: regular season only)\n"
    "  --prior      add the previous season's full totals and 30 games, as the program does\n"
    "  --hfa N      home-field advantage in points (default 3; 0 on a neutral site)\n"
    "  --csv        CSV instead of the readable table\n"
    "The columns: games, the games replayed; plays, those the pick played (no play when the\n"
    "two methods disagree); W-L-P and pct, the plays won, lost and pushed against the spread\n"
    "and the per cent won of those decided; units, the plays' profit at one unit a play (a\n"
    "lost play costs 1.1 units); home and visitor, the same for the plays on each side;\n"
    "totals, the games whose projected total (the analysis's Under / Over) fell on the side\n"
    "of the total line the game finished on, of those with a line and neither on it.\n";

// The season's lock, held while a command writes: refused with the program's own message
// while Linesmith (or another writer) has the season open.
platform::SeasonLock lockSeason(const std::filesystem::path& dir) {
    // The lock is released when the returned object goes away, so a caller must keep it in a named
    // variable until its writing is done. On failure acquire leaves the reason in why, which
    // becomes the error shown.
    std::string why;
    auto lock = platform::SeasonLock::acquire(dir, why);
    if (!lock) {
        throw InputError(why);
    }
    // The lock sits inside an optional, so it has to be moved out explicitly; returning *lock
    // plainly would ask for a copy.
    return std::move(*lock);
}

// Looks at every argument, whatever its place, and is asked before the command runs. "undo DIR
// --help" therefore shows the help and changes nothing, and wrong options beside --help are not
// reported.
bool wantsHelp(const std::vector<std::string>& args) {
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            return true;
        }
    }
    return false;
}

// A type of its own so that runSeasonCommand can tell a wrong command line, which earns status 2
// and a pointer to --help, from a failure of the work itself.
class Usage : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Accepts 0 to 100000, both included. The range is checked before the value is narrowed to int,
// and since nothing negative passes, importTotals can use -1 for "not given".
int wholeNumber(const std::string& option, const std::string& text) {
    auto value = parseInteger(text);
    if (!value || *value < 0 || *value > 100000) {
        throw Usage(option + " takes a whole number, not " + quotedField(text));
    }
    return static_cast<int>(*value);
}

// An empty dir means that no folder has been seen yet, so an empty argument is treated as a
// missing one. The data folder is the one from --data, else the caller's default, else the
// installed one.
int newCommand(const std::vector<std::string>& args, const CommandIo& io) {
    std::filesystem::path dir;
    std::filesystem::path dataDir = io.defaultDataDir;
    bool force = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--force") {
            force = true;
        } else if (args[i] == "--data") {
            // Moves on to the value and checks for the end in one step, so a trailing --data is
            // refused before args[i] is read.
            if (++i == args.size()) {
                throw Usage("--data needs a folder");
            }
            dataDir = args[i];
        } else if (args[i].starts_with("-")) {
            // Whatever starts with a dash is taken for an option here, so a folder with such a
            // name has to be written with a path in front, such as ./-old.
            throw Usage("unknown option " + quotedField(args[i]));
        } else if (dir.empty()) {
            dir = args[i];
        } else {
            throw Usage("new takes one folder");
        }
    }
    if (dir.empty()) {
        throw Usage("new needs a folder");
    }
    if (dataDir.empty()) {
        dataDir = installedDataFolder();
    }
    std::filesystem::path keptLedger;
    // makeFreshSeason runs once, before the first pass of the loop, and has written its files by
    // the time they are listed. It reports a ledger it set aside through keptLedger, which stays
    // empty when there was none; that is why it is looked at only after the loop.
    for (const auto& path : makeFreshSeason(dir, dataDir, force, &keptLedger)) {
        io.out << "wrote " << path.string() << " (" << std::filesystem::file_size(path)
               << " bytes)\n";
    }
    if (!keptLedger.empty()) {
        io.out << "kept the old season's ledger as " << keptLedger.string()
               << ": the new season starts with no LEDGER.CSV\n";
    }
    return 0;
}

// The options are checked before the number of arguments, so "dump --json DIR" names the unknown
// option instead of complaining about the folders.
int dumpCommand(const std::vector<std::string>& args, const CommandIo& io) {
    for (const auto& a : args) {
        if (a.starts_with("-")) {
            throw Usage("unknown option " + quotedField(a));
        }
    }
    if (args.size() != 1) {
        throw Usage("dump takes one folder");
    }
    dumpSeason(args[0], io.out);
    return 0;
}

// The team rows of a totals file; the figures and the ledger's games that export writes
// after them are left out, and any other table after a blank line is refused.
CsvTable exportedTeamRows(CsvTable table) {
    // Lets the output of export be read back. Its further tables are known by their first column,
    // "figure" for the week's figures and "kind" for the ledger's games, in any case. A following
    // table with any other header, or with none, stops the import, so teams listed below a blank
    // line are not dropped silently.
    for (const auto& next : table.following) {
        const bool exported =
            !next.header.empty() && (equalsIgnoringCase(next.header[0], "figure") ||
                                     equalsIgnoringCase(next.header[0], "kind"));
        if (!exported) {
            next.fail(next.headerLine, "rows after a blank line (only one table of teams is read)");
        }
    }
    table.following.clear();
    return table;
}

int importTotals(const std::vector<std::string>& args, const CommandIo& io) {
    std::ostream& out = io.out;
    std::vector<std::string> positional;
    std::string games;
    int season = -1;
    int beforeWeek = -1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Returns the argument after the current option and moves i onto it, so the loop's own
        // step then passes it: with --from-games at 1, the file at 2 is returned and the loop goes
        // on at 3. The check comes before the step, so the message still names the option.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw Usage(args[i] + " needs a value");
            }
            return args[++i];
        };
        if (args[i] == "--from-games") {
            games = value();
        } else if (args[i] == "--season") {
            season = wholeNumber("--season", value());
        } else if (args[i] == "--before-week") {
            beforeWeek = wholeNumber("--before-week", value());
        } else if (args[i].starts_with("-")) {
            throw Usage("unknown option " + quotedField(args[i]));
        } else {
            positional.push_back(args[i]);
        }
    }
    std::vector<TeamTotals> totals;
    if (!games.empty()) {
        // Both numbers start at -1, so this catches options left out. Season 0 would pass, but a
        // week must be at least 1.
        if (positional.size() != 1 || season < 0 || beforeWeek < 1) {
            throw Usage("--from-games needs DIR, --season Y and --before-week W");
        }
        totals = totalsFromGames(readTeamGames(readCsvFile(games)), season, beforeWeek);
        // An empty result is an error because applying it would change nothing and still look like
        // a successful import.
        if (totals.empty()) {
            throw InputError(games + ": no games of season " + std::to_string(season) +
                             " before week " + std::to_string(beforeWeek));
        }
    } else {
        if (positional.size() != 2) {
            throw Usage("import-totals needs DIR and FILE");
        }
        // Split keeps the tables after blank lines apart, in table.following, which is where
        // exportedTeamRows looks for them.
        totals = parseTotalsTable(exportedTeamRows(readCsvFile(positional[1], CsvTables::Split)));
    }
    // Taken only once the totals have been read and checked, so a bad file is reported without
    // asking for the lock. The variable must live to the end of the function: it covers the
    // writing in applyTotals.
    const auto lock = lockSeason(positional[0]);
    const StoredWeekOpen open = applyTotals(positional[0], totals);
    out << "Set the totals of " << totals.size() << " team" << (totals.size() == 1 ? "" : "s")
        << " in " << (std::filesystem::path(positional[0]) / "FOOTBALL.DAT").string() << "\n";
    // Only a warning, and the status stays 0, since the totals have been set. If they already
    // include week 5 and its games are still open, reviewing week 5 adds those points a second
    // time.
    if (open.games > 0) {
        const std::string week = std::to_string(open.week);
        io.err << "linesmith-data import-totals: warning: week " << week << " has " << open.games
               << " game" << (open.games == 1 ? "" : "s")
               << " not yet reviewed; reviewing them adds their points to these totals, so "
                  "totals that already include week "
               << week << " count them twice. Review week " << week
               << " first, then import the totals through it.\n";
    }
    return 0;
}

int exportCommand(const std::vector<std::string>& args, const CommandIo& io) {
    std::ostream& out = io.out;
    std::vector<std::string> positional;
    ExportFormat format = ExportFormat::Csv;
    for (const auto& a : args) {
        if (a == "--json") {
            format = ExportFormat::Json;
        } else if (a.starts_with("-")) {
            throw Usage("unknown option " + quotedField(a));
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 1) {
        throw Usage("export needs DIR");
    }
    // The season's data goes to out and io.err is passed separately, so redirected output holds
    // nothing but the table.
    exportSeason(positional[0], format, out, io.err);
    return 0;
}

// Works on two log files and no season folder, so there is no lock to take.
int backtestCommand(const std::vector<std::string>& args, const CommandIo& io) {
    std::ostream& out = io.out;
    std::vector<std::string> positional;
    BacktestOptions options;
    bool csv = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw Usage(args[i] + " needs a value");
            }
            return args[++i];
        };
        if (args[i] == "--season") {
            // Each --season adds one more to the list, while a repeated --hfa replaces the value
            // before it. An empty list means every season, as the help says.
            options.seasons.push_back(wholeNumber("--season", value()));
        } else if (args[i] == "--playoffs") {
            options.playoffs = true;
        } else if (args[i] == "--prior") {
            options.priorSeason = true;
        } else if (args[i] == "--hfa") {
            int hfa = wholeNumber("--hfa", value());
            // wholeNumber has already refused negative values and text, so only the upper end is
            // left to check; 10 itself is allowed.
            if (hfa > 10) {
                throw Usage("--hfa takes 0 to 10 points");
            }
            options.homeFieldAdvantage = static_cast<float>(hfa);
        } else if (args[i] == "--csv") {
            csv = true;
        } else if (args[i].starts_with("-")) {
            throw Usage("unknown option " + quotedField(args[i]));
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) {
        throw Usage("backtest needs GAMES and TEAMGAMES");
    }
    auto games = readLoggedGames(readCsvFile(positional[0]));
    auto logs = readTeamGames(readCsvFile(positional[1]));
    auto report = runBacktest(games, logs, options);
    // Without this a mistyped season would print an empty table with status 0 and look like a real
    // answer.
    if (report.seasons.empty()) {
        throw InputError(positional[0] + ": no games of the seasons asked for");
    }
    if (csv) {
        printBacktestCsv(report, out);
    } else {
        printBacktestTable(report, options, out);
    }
    return 0;
}

// Gives the time in the local time zone. localtime_r fails on a time whose year does not fit,
// which yields "?" so that one odd entry does not stop the listing. The 32 characters are ample
// for a text such as "1991-09-01 13:00:00", which takes 19 and the closing zero.
std::string changeTime(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return "?";
    }
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Shared by history and undo. undo takes out --to and its value first, so any option still left
// here is an unknown one.
std::filesystem::path oneFolder(const std::vector<std::string>& args, const char* command) {
    std::vector<std::string> positional;
    for (const auto& a : args) {
        if (a.starts_with("-")) {
            throw Usage("unknown option " + quotedField(a));
        }
        positional.push_back(a);
    }
    if (positional.size() != 1) {
        throw Usage(std::string(command) + " takes one folder");
    }
    return positional[0];
}

int historyCommand(const std::vector<std::string>& args, const CommandIo& io) {
    const std::filesystem::path dir = oneFolder(args, "history");
    platform::FolderSeasonFiles files(dir);
    {
        // A stopped undo is finished when nothing else has the season open; listing alone
        // works beside a running Linesmith.
        std::string why;
        // The lock is tried, not required: when it cannot be had, why is ignored and the listing
        // goes on. finishUndo is reached only with the lock held, and the lock is released at the
        // end of this if, before the history is read.
        if (auto lock = platform::SeasonLock::acquire(dir, why);
            lock && league::finishUndo(files)) {
            io.out << "Finished an undo that was stopped half way.\n";
        }
    }
    const league::SeasonHistory history =
        league::parseHistory(files.history()->load().value_or(""));
    // The history is compared with the league file as it stands now, after any undo finished
    // above, so this step must stay below that block. The list holds pointers, which is why
    // history is kept as a variable while they are used.
    const std::vector<const league::HistoryEntry*> made =
        league::madeChanges(history, files.loadLeague());
    if (made.empty()) {
        io.out << "No changes kept in " << (dir / league::kHistoryFileName).string() << "\n";
        return 0;
    }
    // The entries are kept oldest first, so they are walked backwards. std::right is set
    // explicitly because alignment stays on a stream once set, and printUsage sets it to the left.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        io.out << std::right << std::setw(4) << (*it)->number << std::setw(0) << "  "
               << changeTime((*it)->time) << "  " << (*it)->description << "\n";
    }
    return 0;
}

// Without --to the number stays empty and undoChange picks the last change itself. Only --to is
// handled in this loop; everything else goes on to oneFolder, which accepts a single folder.
int undoCommand(const std::vector<std::string>& args, const CommandIo& io) {
    std::vector<std::string> rest;
    std::optional<int> to;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--to") {
            if (++i == args.size()) {
                throw Usage("--to needs a change number");
            }
            to = wholeNumber("--to", args[i]);
        } else {
            rest.push_back(args[i]);
        }
    }
    const std::filesystem::path dir = oneFolder(rest, "undo");
    // Comes before the lock, so a folder that fails this check is never locked.
    checkRegularFile(dir / league::kLeagueFileName);
    const auto lock = lockSeason(dir);
    platform::FolderSeasonFiles files(dir);
    // The entry returned is the undo's own: target is the change it went back before, and number
    // is what a later undo would name to reverse it. The lock taken above is held until the
    // function returns.
    const league::HistoryEntry undo = league::undoChange(files, to);
    io.out << "Put the season back as it was before change " << undo.target << "\n"
           << "This undo is change " << undo.number << "; 'linesmith-data undo " << dir.string()
           << "' puts it back again.\n";
    return 0;
}

// ledgerCommand is declared for other files too and so throws a type of its own, as Usage is
// private to this one. Translated here, a wrong ledger command line gets status 2 and the --help
// hint; other exceptions pass through unchanged.
int ledgerReport(const std::vector<std::string>& args, const CommandIo& io) {
    try {
        return ledgerCommand(args, io.out, io.err);
    } catch (const LedgerUsage& e) {
        throw Usage(e.what());
    }
}

// One row of the command table. A run function returns the exit status, throws Usage for a wrong
// command line, and gets the arguments without the command's own name.
struct Command {
    const char* name;
    const char* summary;  // the one line of the general usage
    const char* help;
    int (*run)(const std::vector<std::string>&, const CommandIo&);
};

// Every command of the tool; a new one is one more line here.
const Command kCommands[] = {
    {"new", "write a fresh 1991 season into a folder", kNewHelp, newCommand},
    {"dump", "list what a season's three files hold", kDumpHelp, dumpCommand},
    {"import-totals", "set teams' six totals from a CSV file (or from game logs)", kImportHelp,
     importTotals},
    {"export", "write a season's teams and figures as CSV or JSON", kExportHelp, exportCommand},
    {"backtest", "replay past seasons with the program's picks", kBacktestHelp, backtestCommand},
    {"ledger", "the season's bets, money and plays week by week, or one team's games", kLedgerHelp,
     ledgerReport},
    {"history", "list the season's changes, newest first", kHistoryHelp, historyCommand},
    {"undo", "put the season back as it was before its last change (or change N)", kUndoHelp,
     undoCommand},
};

}  // namespace

void printUsage(std::ostream& out) {
    out << "usage: linesmith-data COMMAND [ARGUMENTS]\n"
           "\n"
           "Commands:\n";
    for (const auto& c : kCommands) {
        // The longest name, import-totals, has 13 letters, so a width of 15 leaves two spaces
        // before the summary. A name of 15 or more would run into its summary.
        out << "  " << std::left << std::setw(15) << c.name << std::setw(0) << c.summary << "\n";
    }
    out << "\n"
           "'linesmith-data COMMAND --help' shows a command's arguments;\n"
           "'linesmith-data --help' shows this text.\n";
}

// Returns nothing for a name that is not in the table, which leaves it to the caller to report it.
// A known command always gives a status: exceptions derived from std::exception are caught here
// and do not reach the caller.
std::optional<int> runSeasonCommand(const std::string& command,
                                    const std::vector<std::string>& args, const CommandIo& io) {
    for (const auto& c : kCommands) {
        if (command != c.name) {
            continue;
        }
        if (wantsHelp(args)) {
            io.out << c.help;
            return 0;
        }
        try {
            return c.run(args, io);
        } catch (const Usage& e) {
            io.err << "linesmith-data " << command << ": " << e.what() << "\n"
                   << "Try 'linesmith-data " << command << " --help'.\n";
            return 2;
        } catch (const std::exception& e) {
            io.err << "linesmith-data " << command << ": " << e.what() << "\n";
            return 1;
        }
    }
    return std::nullopt;
}

std::optional<int> runSeasonCommand(const std::string& command,
                                    const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err) {
    // The empty data folder makes newCommand fall back on the installed data, unless --data is
    // given.
    return runSeasonCommand(command, args, CommandIo{out, err, {}});
}

// The usage goes to io.out with status 0 when it was asked for, and to io.err with status 2 when
// the command is missing or unknown, so a script never takes it for a result.
int runTool(const std::vector<std::string>& args, const CommandIo& io) {
    if (args.empty()) {
        io.err << "linesmith-data: no command given\n\n";
        printUsage(io.err);
        return 2;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        printUsage(io.out);
        return 0;
    }
    // The command's name is dropped, so its function finds its own first argument at index 0. With
    // only the name given the list is empty, and each function checks for that itself.
    if (auto status =
            runSeasonCommand(command, std::vector<std::string>(args.begin() + 1, args.end()), io)) {
        return *status;
    }
    io.err << "linesmith-data: unknown command " << quotedField(command) << "\n\n";
    printUsage(io.err);
    return 2;
}

}  // namespace linesmith::tools
