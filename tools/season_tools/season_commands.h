// The season subcommands of linesmith-data: import-totals, export and backtest.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace linesmith::tools {

// Runs `command` with its arguments (those after the command's name) and returns the exit
// status, or nothing when the command is not one of these.
std::optional<int> runSeasonCommand(const std::string& command,
                                    const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err);

// One line a command, for the tool's own --help.
extern const char* const kSeasonCommandsUsage;

}  // namespace linesmith::tools
