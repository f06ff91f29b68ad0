// Where linesmith-data finds the text it builds a fresh season from.
#pragma once

#include <filesystem>

namespace linesmith::tools {

// The data folder that belongs to the program at `executable`: the folder given at build
// time relative to the program's own folder (share/linesmith beside bin/). The build tree
// and an installed copy are laid out alike, so the same rule serves both, wherever the
// program was installed and whatever the current folder is. For example
// /opt/ls/bin/linesmith-data has its data in /opt/ls/share/linesmith.
std::filesystem::path dataFolderBeside(const std::filesystem::path& executable);

// dataFolderBeside for the running program. Throws InputError when the program's own
// path cannot be found, asking for --data.
std::filesystem::path installedDataFolder();

}  // namespace linesmith::tools
