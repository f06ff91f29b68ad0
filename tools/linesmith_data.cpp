// linesmith-data: makes, lists, imports into, exports and backtests a season's data files.
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/checked_output.h"
#include "tools/season_tools/season_commands.h"

namespace {

// What reached standard output decides the status too: output cut short by a full disk or
// a closed descriptor is a failed run, not a success.
int finishOutput(linesmith::platform::CheckedOutput& output, int status) {
    std::cout.flush();
    if (const int error = output.finish(); error != 0) {
        std::cerr << "linesmith-data: cannot write the output: " << std::strerror(error) << "\n";
        return status == 0 ? 1 : status;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    linesmith::platform::CheckedOutput output;
    std::cout.rdbuf(&output);
    int status = 1;
    try {
        // `new` finds its data beside the program itself when no --data is given.
        const linesmith::tools::CommandIo io{std::cout, std::cerr, {}};
        status = linesmith::tools::runTool(std::vector<std::string>(argv + 1, argv + argc), io);
    } catch (const std::exception& error) {
        std::cerr << "linesmith-data: " << error.what() << "\n";
        status = 1;
    }
    status = finishOutput(output, status);
    std::cout.rdbuf(nullptr);
    return status;
}
