// linesmith-data: writes a fresh season's data files and lists what a season's files hold.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "league/record_device.h"
#include "tools/data_folder.h"
#include "tools/season_data.h"
#include "tools/season_tools/season_commands.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: linesmith-data COMMAND ...\n"
    "\n"
    "Commands:\n"
    "  new DIR [--force] [--data CSVDIR]\n"
    "      Write a fresh 1991 season into DIR (created when missing): FOOTBALL.DAT with\n"
    "      zero totals and 0-0-0 records, SCHEDULE.91 and 1990FOOT.DAT, made from\n"
    "      schedule1991.csv and stats1990.csv in CSVDIR (default: the data installed with it).\n"
    "      Existing files are left alone unless --force is given.\n"
    "  dump DIR\n"
    "      List the three files in DIR: every team's totals and spread record, the last\n"
    "      confirmed date, the week header, the stored games, the season totals, the\n"
    "      schedule by week and the previous season's totals.\n"
    "  --help\n"
    "      Show this text.\n"
    "\n"
    "Season tools (each with its own --help):\n";

int usageError(const std::string& message) {
    std::cerr << "linesmith-data: " << message << "\n\n" << kUsage;
    return 2;
}

int run(const std::vector<std::string>& args) {
    if (args.empty()) {
        return usageError("no command given");
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage << linesmith::tools::kSeasonCommandsUsage;
        return 0;
    }
    if (command == "new") {
        std::filesystem::path dir;
        std::filesystem::path dataDir;
        bool force = false;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--force") {
                force = true;
            } else if (args[i] == "--data") {
                if (++i == args.size()) {
                    return usageError("--data needs a folder");
                }
                dataDir = args[i];
            } else if (!args[i].empty() && args[i][0] == '-') {
                return usageError("unknown option " + args[i]);
            } else if (dir.empty()) {
                dir = args[i];
            } else {
                return usageError("new takes one folder");
            }
        }
        if (dir.empty()) {
            return usageError("new needs a folder");
        }
        if (dataDir.empty()) {
            dataDir = linesmith::tools::installedDataFolder();
        }
        for (const auto& path : linesmith::tools::makeFreshSeason(dir, dataDir, force)) {
            std::cout << "wrote " << path.string() << " (" << std::filesystem::file_size(path)
                      << " bytes)\n";
        }
        return 0;
    }
    if (command == "dump") {
        if (args.size() != 2) {
            return usageError("dump takes one folder");
        }
        linesmith::tools::dumpSeason(args[1], std::cout);
        return 0;
    }
    if (auto status = linesmith::tools::runSeasonCommand(
            command, std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
            std::cerr)) {
        return *status;
    }
    return usageError("unknown command " + command);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::cout.flush();
        std::cerr << "linesmith-data: " << error.what() << "\n";
        return 1;
    }
}
