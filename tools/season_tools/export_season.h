// The season in FOOTBALL.DAT as CSV or JSON, for spreadsheets and scripts.
#pragma once

#include <filesystem>
#include <ostream>

namespace linesmith::tools {

enum class ExportFormat { csv, json };

// Writes every team (number, name, record against the spread, six totals), then the stored
// week's header and the season totals. Numbers are plain decimals that read back as the same
// single. Opens the file for reading only. A spread record that cannot be read is left empty
// (null in JSON) with a warning on `warnings`. Throws when the file cannot be read.
void exportSeason(const std::filesystem::path& dir, ExportFormat format, std::ostream& out,
                  std::ostream& warnings);

}  // namespace linesmith::tools
