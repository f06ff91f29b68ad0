// The commands of linesmith-data: new, dump, import-totals, export and backtest.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace linesmith::tools {

struct CommandIo {
    std::ostream& out;
    std::ostream& err;
    std::filesystem::path defaultDataDir;  // where `new` finds the season's CSV files
};

// Runs `command` with its arguments (those after the command's name) and returns the exit
// status (0 done, 1 failed, 2 a usage error), or nothing when there is no such command.
std::optional<int> runSeasonCommand(const std::string& command,
                                    const std::vector<std::string>& args, const CommandIo& io);
std::optional<int> runSeasonCommand(const std::string& command,
                                    const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err);

// The whole command line after the program's name: the general usage on --help or a
// missing or unknown command, else the command.
int runTool(const std::vector<std::string>& args, const CommandIo& io);

// The general usage: every command with one line.
void printUsage(std::ostream& out);

}  // namespace linesmith::tools
