// The season's history of changes (CHANGES.DAT): before each change of FOOTBALL.DAT the file
// is kept as it was, with what the change was, when, and how long the ledger was, so that
// any change can be put back, the ledger with it. Putting one back (an undo) is a change of
// its own, kept with both files as they were before and the ledger as it is after, so that
// an undo can be undone and one stopped half way is finished by the next run.
//
// The file is a row of records, each: its length (4 bytes, little end first), the record,
// and an FNV-1a check of the record (8 bytes). Records are only appended; a last record
// that is cut short or fails its check is a write cut short, which the next append writes
// over. A change whose FOOTBALL.DAT never changed (a store that failed, a run stopped before
// the file was replaced) did not happen: it is not listed, and the next change takes its
// place.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace linesmith::league {

class SeasonFiles;

inline constexpr std::string_view kHistoryFileName = "CHANGES.DAT";

enum class ChangeKind : std::uint8_t { Change = 'C', Undo = 'U', UndoFinished = 'F' };

struct HistoryEntry {
    ChangeKind kind = ChangeKind::Change;
    int number = 0;
    std::int64_t time = 0;  // seconds since 1970
    std::string description;
    std::vector<std::uint8_t> leagueBefore;  // FOOTBALL.DAT as it was
    bool ledgerExisted = false;
    std::uint64_t ledgerLength = 0;  // LEDGER.CSV's bytes before the change
    std::uint64_t ledgerCheck = 0;   // the FNV-1a check of those bytes
    // The whole ledger before the change is kept in ledgerBefore: always for an undo, and
    // for a change that rewrites the ledger rather than appending to it.
    bool ledgerWhole = false;
    // An undo only: the change it puts the season back before, and both files as the undo
    // leaves them.
    int target = 0;
    std::string ledgerBefore;
    std::string ledgerAfter;
    std::vector<std::uint8_t> leagueAfter;

    // Filled in by the reader.
    bool finished = false;     // an undo whose two files were both written
    std::uint64_t offset = 0;  // where the record starts in the file
};

struct SeasonHistory {
    std::vector<HistoryEntry> records;  // oldest first; no UndoFinished records
    std::uint64_t endOffset = 0;        // bytes of whole records: where the next one goes
};

std::uint64_t fnv1a(std::span<const std::uint8_t> bytes);
std::uint64_t fnv1a(std::string_view bytes);

// One record with its length and check, ready to append.
std::string formatRecord(const HistoryEntry& change);
// Reads the records; the first one cut short or failing its check ends the history there.
SeasonHistory parseHistory(std::string_view bytes);

// The history cannot be read or written, or a change cannot be put back.
class HistoryError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The changes that happened, oldest first: every undo, and every change whose FOOTBALL.DAT
// differs from the one after it (the next record's, or `league` for the last).
std::vector<const HistoryEntry*> madeChanges(const SeasonHistory& history,
                                             std::span<const std::uint8_t> league);

// Keeps FOOTBALL.DAT and the ledger's length as they are now, before a change described by
// `description` ("week 5 stored, 14 games, 3 bets"). An undo stopped half way is finished
// first. Does nothing when the files keep no history. Throws HistoryError, or the
// errors of reading the season's files.
// A change that rewrites the ledger whole (not only appending to it) sets `rewritesLedger`:
// the ledger is then kept whole too.
void keepBeforeChange(SeasonFiles& files, const std::string& description,
                      bool rewritesLedger = false);

// Finishes an undo that was stopped before both files were written. Returns true when there
// was one.
bool finishUndo(SeasonFiles& files);

// Puts the season back as it was before change `to` (the last change when empty): its
// FOOTBALL.DAT, and the ledger as long as it was then. The undo is kept as a change of its
// own. Returns the undo's record. Throws HistoryError when there is nothing to undo, `to` is
// no change that happened, or the ledger was changed outside the program since.
HistoryEntry undoChange(SeasonFiles& files, std::optional<int> to);

}  // namespace linesmith::league
