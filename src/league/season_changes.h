// The season's changes: a week stored (game selection, also when it replaces a week with
// games not reviewed, and a rerun), a reviewed game (with the week's fold-in after its last
// game). Each changes LEDGER.CSV and FOOTBALL.DAT together as one change: the change's rows
// go into the ledger first, FOOTBALL.DAT is replaced, and a final row marks the change
// done, so that the ledger counts a change exactly when FOOTBALL.DAT holds it, whatever
// fails and whenever the run stops. A screen prepares a change, runs it, and on a failure
// offers to run it again, which repeats only the step that failed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "league/league_file.h"
#include "league/ledger.h"
#include "league/model.h"
#include "league/season_files.h"

namespace linesmith::league {

// The steps of a change, in order.
enum class ChangeStep {
    Ledger,  // the change's rows into LEDGER.CSV: nothing of the change counts yet
    League,  // FOOTBALL.DAT replaced: it is as it was before the change until this is done
    Done,    // the ledger's final row: FOOTBALL.DAT holds the change already
    Flush,   // the folder's flush after FOOTBALL.DAT was renamed: the file holds the change
};

class ChangeFailed : public std::runtime_error {
  public:
    ChangeFailed(ChangeStep step, const std::string& reason)
        : std::runtime_error(reason), step_(step) {}
    ChangeStep step() const { return step_; }
    // FOOTBALL.DAT holds the change: what failed came after it was replaced.
    bool stored() const { return step_ == ChangeStep::Done || step_ == ChangeStep::Flush; }

  private:
    ChangeStep step_;
};

// One change: its description ("week 5 stored, 14 games, 3 bets"), its ledger rows and
// FOOTBALL.DAT's new bytes.
class SeasonChange {
  public:
    SeasonChange(SeasonFiles& files, std::string description, std::vector<LedgerGame> rows,
                 std::vector<std::uint8_t> league);

    // Carries the change out from the first step not done yet. Throws ChangeFailed; a call
    // after a failure repeats the step that failed, from the state before the change (the
    // ledger from where the change's rows began), and goes on.
    void run();
    bool complete() const { return complete_; }
    // Nothing to write: running it does nothing.
    void markNothingToDo() { complete_ = true; }
    const std::string& description() const { return description_; }

  private:
    void planRows();
    void writeRows();
    void replaceLeague();
    void writeDone();

    SeasonFiles& files_;
    std::string description_;
    std::vector<LedgerGame> rows_;
    std::vector<std::uint8_t> league_;
    bool kept_ = false;  // the season's history holds the files as they were before
    bool rowsWritten_ = false;
    bool replaced_ = false;
    bool doneWritten_ = false;
    bool flushOwed_ = false;
    bool complete_ = false;
    // Set by the first attempt at the rows: the change's number, where its rows go (the end
    // of the ledger's whole lines before the change) and where its final row goes.
    bool planned_ = false;
    std::uint64_t change_ = 0;
    std::uint64_t rowsOffset_ = 0;
    std::uint64_t doneOffset_ = 0;
    std::string rowsText_;  // the rows as written at rowsOffset_
    bool rewrite_ = false;  // the ledger is rewritten whole with the change column first
};

// A change without ledger rows: `change` works on a copy of FOOTBALL.DAT in memory, which
// the change's run then puts in its place; a copy left as the file is needs nothing written
// (the same Sunday confirmed again), so its run writes nothing and cannot fail. Throws
// ChangeFailed (step League) when the file cannot be read; nothing is written when `change`
// throws.
SeasonChange prepareLeagueChange(SeasonFiles& files, std::string_view description,
                                 const std::function<void(LeagueFile&)>& change);

// Copy, change, replace in one step, for a change without ledger rows: `change` works on a
// copy of FOOTBALL.DAT in memory, which then replaces the file. Nothing is written when
// `change` throws. Throws ChangeFailed when the file could not be read or replaced.
void changeLeague(SeasonFiles& files, std::string_view description,
                  const std::function<void(LeagueFile&)>& change);

// True when FOOTBALL.DAT holds the ledger rows of a change: its stored week is theirs, each
// stored game stands in its slot not reviewed and each result's game reviewed. Settles a
// change whose final row is missing (a run stopped, or a failure, after the replace).
bool leagueHolds(LeagueFile& league, const std::vector<LedgerGame>& rows);

// The ledger as FOOTBALL.DAT has it: a last change without its final row counts when
// FOOTBALL.DAT holds it (not when FOOTBALL.DAT cannot be read). Throws LedgerError.
Ledger readSeasonLedger(SeasonFiles& files);

// A team's name as a change's description gives it: capitals, without the blanks that pad
// it ("BEARS").
std::string describedTeam(const TeamNames& names, int team);

// --- Storing a week -----------------------------------------------------------------------

// Game selection starts a new week; a rerun handicaps the stored week's open games again.
enum class WeekStore { Selection, Rerun };

// Field 4 of the week header: the vig digit, the week in two characters and the
// statistics view digit ("1 51" for week 5 with a 10 per cent vig and view 1).
std::string weekTag(const WeekContext& context);

// Writes game slots 1 .. teamsThisWeek / 2 into records 31 on, each marked not reviewed
// (slots that held no game as zeros), then the week header's tag. Game selection starts a
// new week: when the stored week still had games to review, what was settled of it is first
// folded into the season; then the counters "00000000", the week's profit and both push
// counts 0; the profit and winning bets before the week are kept. A rerun leaves every game
// already reviewed as it is stored and keeps the header's counters, profit and pushes.
void commitWeek(LeagueFile& leagueFile, const LeagueModel& model, WeekStore kind);

// The ledger rows of the games commitWeek is about to store (a rerun leaves out the games
// already reviewed, which it keeps), with both methods' projected scores.
std::vector<LedgerGame> ledgerRowsOfWeek(LeagueFile& leagueFile, const LeagueModel& model,
                                         WeekStore kind);

// The week's store as one change, from FOOTBALL.DAT as it is now: the games the store drops
// (game selection replacing a week with games not reviewed) marked dropped, a stored row
// for every game stored, and the file with the week committed. Throws ChangeFailed (step
// League) when FOOTBALL.DAT cannot be read.
SeasonChange prepareWeekStore(SeasonFiles& files, const LeagueModel& model, WeekStore kind);

// prepareWeekStore and run, once. Throws ChangeFailed.
void storeWeek(SeasonFiles& files, const LeagueModel& model, WeekStore kind);

// --- A reviewed game ----------------------------------------------------------------------

// A reviewed game as one change: its result row (left out when the ledger cannot hold it)
// and the review's copy of FOOTBALL.DAT as it stands with the game settled.
SeasonChange prepareReviewedGame(SeasonFiles& files, const LeagueCopy& review,
                                 const LedgerGame& result, const TeamNames& names);

}  // namespace linesmith::league
