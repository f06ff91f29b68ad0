#include "season_commands.h"

#include <exception>
#include <fstream>

#include "backtest.h"
#include "csv.h"
#include "export_season.h"
#include "import_totals.h"
#include "ledger_report.h"

namespace linesmith::tools {

const char* const kSeasonCommandsUsage =
    "  import-totals DIR FILE          set teams' six totals in DIR/FOOTBALL.DAT from a CSV file\n"
    "  import-totals DIR --from-games FILE --season Y --before-week W\n"
    "                                  the same, summed from team game logs\n"
    "  export DIR [--json]             the season in DIR/FOOTBALL.DAT as CSV (or JSON)\n"
    "  backtest GAMES TEAMGAMES [...]  replay past seasons with the program's picks\n"
    "  ledger DIR [--team NAME]        the season's bets, money and plays from DIR/LEDGER.CSV\n";

namespace {

const char* const kImportHelp =
    "usage: linesmith-data import-totals DIR FILE\n"
    "       linesmith-data import-totals DIR --from-games FILE --season Y --before-week W\n"
    "\n"
    "Sets the six season-to-date totals of every listed team in DIR/FOOTBALL.DAT.\n"
    "FILE is CSV with a header row: a column \"team\" (a team number 1-28 or a name such as\n"
    "BEARS) and the six totals RYF PYF RYA PYA PTF PTA (or \"Yards Rushing Offense\",\n"
    "\"Yards Passing Offense\", \"Yards Rushing Defense\", \"Yards Passing Defense\",\n"
    "\"Points Scored For\", \"Points Scored Against\"). All or nothing: any unknown or repeated\n"
    "team, missing, non-numeric or negative value, or a figure the file cannot hold rejects\n"
    "the whole file and FOOTBALL.DAT is left untouched.\n"
    "With --from-games, the totals are the sums of each team's games of season Y played\n"
    "before week W (regular season), from team game logs (season, playoff, week, team_no,\n"
    "points_for, points_against, rush_yds, pass_yds, opp_rush_yds, opp_pass_yds).\n";

const char* const kExportHelp =
    "usage: linesmith-data export DIR [--json]\n"
    "\n"
    "Writes the season kept in DIR/FOOTBALL.DAT to standard output: one row a team (number,\n"
    "name, record against the spread, six totals), then the stored week's figures and the\n"
    "season totals (in CSV a second table \"figure,value\" after a blank line).\n";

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
    "  --csv        CSV instead of the readable table\n";

bool wantsHelp(const std::vector<std::string>& args) {
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            return true;
        }
    }
    return false;
}

class Usage : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

int wholeNumber(const std::string& option, const std::string& text) {
    auto value = parseInteger(text);
    if (!value || *value < 0 || *value > 100000) {
        throw Usage(option + " takes a whole number, not \"" + text + "\"");
    }
    return static_cast<int>(*value);
}

int importTotals(const std::vector<std::string>& args, std::ostream& out) {
    std::vector<std::string> positional;
    std::string games;
    int season = -1;
    int beforeWeek = -1;
    for (std::size_t i = 0; i < args.size(); ++i) {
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
            throw Usage("unknown option " + args[i]);
        } else {
            positional.push_back(args[i]);
        }
    }
    std::vector<TeamTotals> totals;
    if (!games.empty()) {
        if (positional.size() != 1 || season < 0 || beforeWeek < 1) {
            throw Usage("--from-games needs DIR, --season Y and --before-week W");
        }
        totals = totalsFromGames(readTeamGames(readCsvFile(games)), season, beforeWeek);
        if (totals.empty()) {
            throw InputError(games + ": no games of season " + std::to_string(season) +
                             " before week " + std::to_string(beforeWeek));
        }
    } else {
        if (positional.size() != 2) {
            throw Usage("import-totals needs DIR and FILE");
        }
        totals = parseTotalsTable(readCsvFile(positional[1]));
    }
    applyTotals(positional[0], totals);
    out << "Set the totals of " << totals.size() << " team" << (totals.size() == 1 ? "" : "s")
        << " in " << (std::filesystem::path(positional[0]) / "FOOTBALL.DAT").string() << "\n";
    return 0;
}

int exportCommand(const std::vector<std::string>& args, std::ostream& out) {
    std::vector<std::string> positional;
    ExportFormat format = ExportFormat::csv;
    for (const auto& a : args) {
        if (a == "--json") {
            format = ExportFormat::json;
        } else if (a.starts_with("-")) {
            throw Usage("unknown option " + a);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 1) {
        throw Usage("export needs DIR");
    }
    exportSeason(positional[0], format, out);
    return 0;
}

int backtestCommand(const std::vector<std::string>& args, std::ostream& out) {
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
            options.seasons.push_back(wholeNumber("--season", value()));
        } else if (args[i] == "--playoffs") {
            options.playoffs = true;
        } else if (args[i] == "--prior") {
            options.priorSeason = true;
        } else if (args[i] == "--hfa") {
            int hfa = wholeNumber("--hfa", value());
            if (hfa > 10) {
                throw Usage("--hfa takes 0 to 10 points");
            }
            options.homeFieldAdvantage = static_cast<float>(hfa);
        } else if (args[i] == "--csv") {
            csv = true;
        } else if (args[i].starts_with("-")) {
            throw Usage("unknown option " + args[i]);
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

int ledgerReport(const std::vector<std::string>& args, std::ostream& out) {
    try {
        return ledgerCommand(args, out);
    } catch (const LedgerUsage& e) {
        throw Usage(e.what());
    }
}

}  // namespace

std::optional<int> runSeasonCommand(const std::string& command,
                                    const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err) {
    struct Command {
        const char* name;
        const char* help;
        int (*run)(const std::vector<std::string>&, std::ostream&);
    };
    static const Command kCommands[] = {
        {"import-totals", kImportHelp, importTotals},
        {"export", kExportHelp, exportCommand},
        {"backtest", kBacktestHelp, backtestCommand},
        {"ledger", kLedgerHelp, ledgerReport},
    };
    for (const auto& c : kCommands) {
        if (command != c.name) {
            continue;
        }
        if (wantsHelp(args)) {
            out << c.help;
            return 0;
        }
        try {
            return c.run(args, out);
        } catch (const Usage& e) {
            err << "linesmith-data " << command << ": " << e.what() << "\n"
                << "Try 'linesmith-data " << command << " --help'.\n";
            return 2;
        } catch (const std::exception& e) {
            err << "linesmith-data " << command << ": " << e.what() << "\n";
            return 1;
        }
    }
    return std::nullopt;
}

}  // namespace linesmith::tools
