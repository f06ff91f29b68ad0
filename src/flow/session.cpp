/*
 * Builds the folder-backed season files on first use, unless `seasonFiles` is already set.
 */
#include "flow/session.h"

#include "platform/season_folder.h"

namespace linesmith {

league::SeasonFiles& Session::files() {
    if (!seasonFiles) {
        seasonFiles = std::make_shared<platform::FolderSeasonFiles>(folder);
    }
    return *seasonFiles;
}

}  // namespace linesmith
