// linesmith-data ledger: the season's bets, money and plays week by week from LEDGER.CSV,
// and one team's games against the spread. Reads the ledger only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "league/ledger.h"

namespace linesmith::tools {

struct WonLostPushed {
    int won = 0;
    int lost = 0;
    int pushed = 0;
    // Won over decided (pushes left out), in per cent; nothing before a game is decided.
    std::optional<double> percent() const;
};

struct LedgerWeek {
    int week = 0;  // 0 for the season's totals
    int reviewed = 0;
    int open = 0;  // stored, not yet reviewed
    int dropped = 0;
    WonLostPushed bets;
    std::int64_t moneyCents = 0;
    WonLostPushed plays;
};

struct LedgerSummary {
    std::vector<LedgerWeek> weeks;  // weeks with a game in the ledger, in order
    LedgerWeek season;
    // The season's vig: its latest game's (10 per cent before any game), which the bets'
    // break-even follows.
    league::Vig vig = league::Vig::tenPercent();
};
LedgerSummary summarizeLedger(const league::Ledger& ledger);

// One team's game from its side: its spread, its score first.
struct LedgerTeamGame {
    const league::LedgerGame* game = nullptr;
    bool home = false;
    int opponent = 0;
    float spread = 0;
    std::string ats;  // covered, failed, push; not reviewed; dropped
};
std::vector<LedgerTeamGame> teamGames(const league::Ledger& ledger, int team);

enum class LedgerFormat { Text, Csv, Json };

// The reports of the ledger in `dir`; `team` is a team number 1..28 or nothing for the
// week table. Returns where the ledger tells another story than the folder's FOOTBALL.DAT
// (league::ledgerDisagreement), nothing when they agree. Throws league::LedgerError when the
// ledger cannot be read.
std::optional<std::string> printLedgerReport(const std::filesystem::path& dir,
                                             std::optional<int> team, LedgerFormat format,
                                             std::ostream& out);

// A wrong command line of the ledger command.
class LedgerUsage : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The command: `ledger DIR [--team NAME] [--csv | --json]`. Throws LedgerUsage. A ledger
// that does not match FOOTBALL.DAT is said on `err` after the report, and the status is 1.
int ledgerCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
extern const char* const kLedgerHelp;

}  // namespace linesmith::tools
