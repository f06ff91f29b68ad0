// The season in FOOTBALL.DAT as CSV or JSON, for spreadsheets and scripts.
#pragma once

#include <filesystem>
#include <ostream>

namespace linesmith::tools {

enum class ExportFormat { csv, json };

// Writes every team (number, name, record against the spread, six totals), then the stored
// week's header and the season totals. Throws league::LeagueFileError when the file cannot
// be read.
void exportSeason(const std::filesystem::path& dir, ExportFormat format, std::ostream& out);

}  // namespace linesmith::tools
