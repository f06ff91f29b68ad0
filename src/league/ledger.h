// LEDGER.CSV: the season's history beside FOOTBALL.DAT, which keeps only the stored week.
// Every game of every week is kept with its bet, the program's play and, once reviewed, its
// score and money, so that reports can cover the whole season.
//
// The file is CSV with a header line and one kind of row, so a spreadsheet reads it as one
// table. Rows are only ever appended: the first column says what a row records, and the
// last row for a (week, game) is that game's state; every row carries the game's stored data,
// so the last one alone tells the whole story.
//
//   kind          stored   a week's plays were stored (or a game was run again)
//                 result   the game was reviewed: the result columns are filled
//                 dropped  a game selection replaced the week before this game was reviewed
//   week          1..21
//   game          the game's slot in the week, 1..14
//   date          the week's Sunday, MM/DD/YY
//   visitor_no, visitor, home_no, home   team numbers 1..28 and names (names for reading only)
//   home_spread   the home team's spread (-3.5: the home team gives 3.5 points)
//   home_field    the home-field advantage used, in points
//   ppy_visitor, ppy_home, soa_visitor, soa_home
//                 both methods' projected scores; empty when not known (a game stored
//                 before the ledger existed)
//   play          the program's play: none, home or visitor
//   bet_side      none, home or visitor
//   bet           the amount bet, whole dollars
//   vig           the vig in per cent: 0 or 10
//   visitor_score, home_score, ats, bet_result, play_result, money
//                 result rows only (empty otherwise): the final score; who covered (home,
//                 visitor or push); the bet's and the play's outcome (won, lost or push;
//                 empty without a bet or play); the bet's money in dollars with two decimals
//                 (-55.00), kept as whole cents in memory.
//
//   change        the change of the season the row belongs to (1, 2, ...): a week stored,
//                 a game reviewed. Empty in rows written outside a change.
//
// A change's rows are written first, then FOOTBALL.DAT is replaced, and then a final row of
// kind `done` with only the change number marks the change complete. Rows of a change
// without its final row do not count (the change did not reach FOOTBALL.DAT, or it is the
// last one and the season's core settles it against FOOTBALL.DAT). A ledger written before
// the change column existed has no such column and reads as it always did; its rows count
// as they stand.
//
// Each append is one write that ends in a newline and reaches the disk before the call
// returns, so a last line without its newline that does not read as a whole row is a write
// cut short: the reader skips it and the next append writes over it. One that reads as a
// whole row (a hand edit or a spreadsheet dropped the final newline) is kept. The file may
// come back from a spreadsheet with a byte-order mark, CR LF line ends, fields in quotes and
// money as -55 or 100: all read as the program's own rows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "league/file_entry.h"
#include "league/game_code.h"
#include "league/league_file.h"
#include "league/money.h"

namespace linesmith::league {

inline constexpr std::string_view kLedgerFileName = "LEDGER.CSV";

enum class LedgerKind { Stored, Result, Dropped };
// The ledger names a side as the game code does.
using LedgerSide = Side;
enum class LedgerCover { Home, Visitor, Push };
enum class LedgerOutcome { None, Won, Lost, Push };

struct LedgerResult {
    int visitorScore = 0;
    int homeScore = 0;
    LedgerCover cover = LedgerCover::Push;
    LedgerOutcome bet = LedgerOutcome::None;
    LedgerOutcome play = LedgerOutcome::None;
    std::int64_t moneyCents = 0;  // the bet's profit or loss with the vig
    friend bool operator==(const LedgerResult&, const LedgerResult&) = default;
};

struct LedgerProjection {
    float visitor = 0;
    float home = 0;
    friend bool operator==(const LedgerProjection&, const LedgerProjection&) = default;
};

struct LedgerGame {
    LedgerKind kind = LedgerKind::Stored;
    int week = 0;
    int game = 0;
    std::string date;  // MM/DD/YY
    int visitor = 0;
    int home = 0;
    float homeSpread = 0;
    float homeField = 0;
    std::optional<LedgerProjection> pointsPerYard;
    std::optional<LedgerProjection> sumOfAverages;
    LedgerSide play = LedgerSide::None;
    LedgerSide betSide = LedgerSide::None;
    int bet = 0;                         // whole dollars
    int vigPercent = 0;                  // 0 or 10
    std::optional<LedgerResult> result;  // result rows only

    // The game code 1..9: the play (1, 4, 7) plus the bet side (0, 1, 2).
    int gameCode() const { return 1 + 3 * static_cast<int>(play) + static_cast<int>(betSide); }
    // The spread as FOOTBALL.DAT keeps it: the visitor's when the play is on the visitor,
    // otherwise the home team's.
    float storedSpread() const { return play == LedgerSide::Visitor ? -homeSpread : homeSpread; }
    // The vig as the review settles with it: 10 per cent is 1 / 10.
    float vig() const { return Vig::fromPercent(vigPercent).fraction(); }

    friend bool operator==(const LedgerGame&, const LedgerGame&) = default;
};

// The ledger's vig for the program's: 10 for a 10 per cent vig, otherwise 0.
int ledgerVigPercent(float vig);

// A stored game of FOOTBALL.DAT as a ledger row (kind stored, projections unknown).
LedgerGame ledgerGameFromRecord(int week, int slot, std::string_view date, const GameRecord& game,
                                int vigPercent);
// True when the row can be written: its week, game, teams and numbers are of the ranges the
// ledger reads back. A league file may hold games no ledger row can (a stored week out of
// the season, a bet too large): those are left out of the ledger rather than stopping the
// program's own work.
bool fitsLedger(const LedgerGame& row);
// True when the row holds the same teams, spread, home field, bet and code as the record.
bool sameStoredGame(const LedgerGame& row, const GameRecord& game);

// The ledger cannot be read or written. The message names the file (and the line of a row
// the program cannot read) and gives the reason.
class LedgerError : public std::runtime_error {
  public:
    // What stands under the ledger's name when it is not a regular file.
    using Entry = SeasonFileEntry::Kind;

    LedgerError(std::string file, int line, const std::string& reason,
                Entry entry = Entry::RegularFile);
    const std::string& file() const { return file_; }
    int line() const { return line_; }  // 0 when the error is not about one line
    const std::string& reason() const { return reason_; }
    Entry entry() const { return entry_; }

  private:
    std::string file_;
    int line_;
    std::string reason_;
    Entry entry_;
};

// The error for a ledger over kLargestLedgerBytes, which is not read.
LedgerError ledgerTooLarge(std::string file, std::uint64_t bytes);

// Where the ledger's bytes live: the season folder's LEDGER.CSV, or memory in tests.
class LedgerStorage {
  public:
    virtual ~LedgerStorage() = default;
    // The whole file, or nothing when there is none. Throws LedgerError.
    virtual std::optional<std::string> load() = 0;
    // Cuts the file to `offset` bytes and writes `bytes` there, creating the file when it is
    // missing; durable before it returns. Throws LedgerError, naming the file and the reason.
    virtual void writeFrom(std::uint64_t offset, std::string_view bytes) = 0;
    // Replaces the whole file by `bytes` in one step (all or nothing), durable before it
    // returns. Throws LedgerError.
    virtual void replace(std::string_view bytes) = 0;
    // The file's name for messages.
    virtual std::string name() const = 0;
};

class MemoryLedgerStorage : public LedgerStorage {
  public:
    std::optional<std::string> load() override { return contents; }
    void writeFrom(std::uint64_t offset, std::string_view bytes) override;
    void replace(std::string_view bytes) override;
    std::string name() const override { return std::string(kLedgerFileName); }

    std::optional<std::string> contents;  // nothing: no file yet
    bool failWrites = false;              // every write throws and changes nothing
};

struct Ledger {
    // The last row of each (week, game), ordered by week and game.
    std::vector<LedgerGame> games;
    // Bytes of whole lines: where the next row goes (a torn last line lies after it).
    std::uint64_t appendOffset = 0;
    // The last line reads as a whole row but has no line end (a hand edit, a spreadsheet's
    // save): the next append starts with one.
    bool lastLineOpen = false;
    // The header has the change column (an empty file counts as having it).
    bool journal = true;
    // The highest change number in the file, complete or not.
    std::uint64_t lastChange = 0;
    // The rows of the file's last change when it has no final row (pendingChange is then
    // its number, otherwise 0), in the order written. They are not in `games`.
    std::vector<LedgerGame> pending;
    std::uint64_t pendingChange = 0;

    // Counts the pending change's rows as if its final row were there.
    void completePending();

    const LedgerGame* find(int week, int game) const;
};

// The ledger's number texts: plain decimal, the shortest text that reads back as the same
// single (-3.5, 21, 10; never an exponent, which spreadsheets and readers take differently),
// and cents as dollars with two decimals (-5500 is "-55.00").
std::string shortestDecimal(float value);
std::string formatCents(std::int64_t cents);

extern const std::string_view kLedgerHeader;  // a game's columns, without a newline
// The file's header line: the game's columns and the change column, without its newline.
extern const std::string_view kLedgerFileHeader;

// One row as its line with a game's columns, with the newline.
std::string formatLedgerRow(const LedgerGame& row);
// One row of change `change` as the file keeps it (0: outside a change), with the newline.
std::string formatJournalRow(const LedgerGame& row, std::uint64_t change);
// The final row of change `change`, with the newline.
std::string formatChangeDone(std::uint64_t change);
// Reads the file's text. An empty text is an empty ledger; a last line without its newline
// is skipped unless it reads as a whole row; rows of a change without its final row are left
// out of `games`. Throws LedgerError with the line of a row that cannot be read.
Ledger parseLedger(std::string_view text, std::string_view fileName = kLedgerFileName);

// The ledger of a season; a missing file is an empty ledger. Throws LedgerError.
Ledger readLedger(LedgerStorage& storage);

// Where the ledger tells another story than FOOTBALL.DAT, as a ledger copied from another
// folder or kept from another season does: a result of a week after the stored week, or a
// result of the stored week for another game than FOOTBALL.DAT holds in that slot. `slots`
// are FOOTBALL.DAT's game records 1..14. Nothing when they agree. A stored row that differs
// is not counted: a store stopped before FOOTBALL.DAT was replaced leaves such rows, which
// the next store writes again.
std::optional<std::string> ledgerDisagreement(const Ledger& ledger, int storedWeek,
                                              std::span<const GameRecord> slots);

// Appends the rows of a stored week (kind stored), one a game; a game stored again replaces
// its earlier row. The ledger is read first, so one with a row it cannot read is left alone
// (LedgerError). Nothing is written for an empty list.
void recordStoredWeek(LedgerStorage& storage, const std::vector<LedgerGame>& rows);
// Appends a reviewed game's row (kind result).
void recordResult(LedgerStorage& storage, const LedgerGame& row);
// Marks the week's listed games dropped: the caller lists the games FOOTBALL.DAT holds as not
// reviewed, so a game whose last row is a result (a review stopped before the league file
// took it) is dropped too, its result left out. Games without a row, or dropped already, are
// left as they are. Returns how many were marked.
int markDropped(LedgerStorage& storage, int week, const std::vector<int>& games);

}  // namespace linesmith::league
