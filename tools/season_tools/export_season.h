// The season in FOOTBALL.DAT as CSV or JSON, for spreadsheets and scripts.
#pragma once

#include <filesystem>
#include <ostream>

namespace linesmith::tools {

enum class ExportFormat { Csv, Json };

// Writes every team (number, name, record against the spread, six totals), then the stored
// week's header and the season totals, then every game of the ledger (LEDGER.CSV) as its
// last row: in CSV a third table with the ledger's own header, left out when the season has
// no ledger; in JSON the array "games", one object a game with the ledger's column names
// (empty fields null). A ledger that cannot be read is reported on `warnings` and left out. Numbers
// are plain decimals that read back as the same single. Opens the file for reading only. A spread
// record that cannot be read is left empty (null in JSON) with a warning on `warnings`. Throws when
// the file cannot be read.
void exportSeason(const std::filesystem::path& dir, ExportFormat format, std::ostream& out,
                  std::ostream& warnings);

}  // namespace linesmith::tools
