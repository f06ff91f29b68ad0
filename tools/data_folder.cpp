#include "tools/data_folder.h"

#include <system_error>

#include "tools/season_tools/csv.h"

namespace linesmith::tools {

std::filesystem::path dataFolderBeside(const std::filesystem::path& executable) {
    return (executable.parent_path() / LINESMITH_DATA_FROM_BIN).lexically_normal();
}

std::filesystem::path installedDataFolder() {
    std::error_code error;
    // The kernel's link to the running program: right however it was started (a relative
    // path, PATH, a symbolic link to it).
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) {
        throw InputError("Cannot find the folder of this program" +
                         (error ? ": " + error.message() : std::string{}) +
                         "; give the data folder with --data");
    }
    return dataFolderBeside(self);
}

}  // namespace linesmith::tools
