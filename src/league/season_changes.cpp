/*
 * Builds each change of the season in memory and carries it out over LEDGER.CSV and FOOTBALL.DAT.
 * The prepare functions work on a copy of FOOTBALL.DAT and hand its bytes, with the ledger rows if
 * there are some, to a SeasonChange. Its run() goes through history, rows, league bytes, final row
 * and flush, and a flag set after each step lets a later call resume at the one that failed. When
 * a stop leaves the final row missing, leagueHolds compares the pending rows with FOOTBALL.DAT to
 * settle whether the change counts.
 */
#include "league/season_changes.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "league/calendar.h"
#include "league/dates.h"
#include "league/game_code.h"
#include "league/money.h"
#include "league/record_device.h"
#include "league/season_history.h"

namespace linesmith::league {

namespace {

// Wraps raw bytes in a memory device, so that leagueHolds can use LeagueFile's readers on them
// without opening the file itself.
LeagueFile leagueOfBytes(std::vector<std::uint8_t> bytes) {
    return LeagueFile(
        std::make_unique<MemoryRecordDevice>(std::string(kLeagueFileName), std::move(bytes)));
}

}  // namespace

// Only trailing blanks go: a blank inside a name stays, and a name of blanks alone becomes empty.
std::string describedTeam(const TeamNames& names, int team) {
    std::string name = upperCase(names.teamName(team));
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name;
}

SeasonChange::SeasonChange(SeasonFiles& files, std::string description,
                           std::vector<LedgerGame> rows, std::vector<std::uint8_t> league)
    : files_(files),
      description_(std::move(description)),
      rows_(std::move(rows)),
      league_(std::move(league)) {}

void SeasonChange::run() {
    if (complete_) {
        return;
    }
    if (!kept_) {
        // The season's history keeps both files as they are, before anything of the change
        // is written: an undo puts them back.
        try {
            // The plan comes before the history record because it sets rewrite_: a ledger about to
            // be rewritten whole needs its full text kept, while one that is only appended to can
            // be cut back to its old length.
            if (!rows_.empty()) {
                planRows();
            }
            keepBeforeChange(files_, description_, rewrite_);
        } catch (const LedgerError& e) {
            throw ChangeFailed(ChangeStep::Ledger, e.what());
        } catch (const LeagueFileError& e) {
            throw ChangeFailed(ChangeStep::Ledger, e.what());
        } catch (const HistoryError& e) {
            throw ChangeFailed(ChangeStep::Ledger, e.what());
        }
        kept_ = true;
    }
    // The flag stays false when writeRows throws, so the next run() writes the same text at the
    // same offset instead of adding the rows a second time.
    if (!rows_.empty() && !rowsWritten_) {
        try {
            writeRows();
        } catch (const LedgerError& e) {
            throw ChangeFailed(ChangeStep::Ledger, e.what());
        } catch (const LeagueFileError& e) {
            throw ChangeFailed(ChangeStep::Ledger, e.what());
        }
        rowsWritten_ = true;
    }
    std::string notFlushed;
    if (!replaced_) {
        try {
            files_.replaceLeague(league_);
        } catch (const LeagueFileNotFlushed& e) {
            // The new bytes are in place although the flush failed, so the replace counts as done.
            // The message waits until the ledger has its final row, which must follow the replace
            // in any case.
            notFlushed = e.what();
            flushOwed_ = true;
        } catch (const LeagueFileError& e) {
            throw ChangeFailed(ChangeStep::League, e.what());
        }
        replaced_ = true;
    }
    // FOOTBALL.DAT holds the change from here on: the ledger counts it before anything else.
    if (!rows_.empty() && !doneWritten_) {
        try {
            writeDone();
        } catch (const LedgerError& e) {
            throw ChangeFailed(ChangeStep::Done, e.what());
        }
        doneWritten_ = true;
    }
    if (flushOwed_) {
        // A flush that failed in this same call is reported without another try. On a later call
        // notFlushed is empty while flushOwed_ is still true, and only then is flushLeague tried.
        if (!notFlushed.empty()) {
            throw ChangeFailed(ChangeStep::Flush, notFlushed);
        }
        try {
            files_.flushLeague();
        } catch (const LeagueFileError& e) {
            throw ChangeFailed(ChangeStep::Flush, e.what());
        }
        flushOwed_ = false;
    }
    complete_ = true;
}

// Fixes the change's number, offsets and text once. A repeated call must not compute them again:
// after a failed write the ledger may already hold some of these rows, and a fresh parse could
// then give another number or offset.
void SeasonChange::planRows() {
    LedgerStorage& storage = files_.ledger();
    if (!planned_) {
        const std::optional<std::string> text = storage.load();
        Ledger ledger = text ? parseLedger(*text, storage.name()) : Ledger{};
        std::string pendingDone;
        if (ledger.pendingChange != 0) {
            // The last change's final row is missing: it counts when FOOTBALL.DAT holds it
            // (the run stopped after the replace), and is left behind when it does not.
            LeagueFile league = leagueOfBytes(files_.loadLeague());
            // Decided before this change replaces FOOTBALL.DAT, since the new bytes may no longer
            // show whether the earlier change went in.
            if (leagueHolds(league, ledger.pending)) {
                pendingDone = formatChangeDone(ledger.pendingChange);
            }
        }
        change_ = ledger.lastChange + 1;
        std::string rows;
        for (const LedgerGame& row : rows_) {
            rows += formatJournalRow(row, change_);
        }
        // Only a ledger that has content but lacks the change column is rewritten; an empty one
        // just starts with the current header below.
        rewrite_ = ledger.appendOffset > 0 && !ledger.journal;
        if (rewrite_) {
            // A ledger from before the change column: its rows, each outside any change, with
            // the column added, then the change's rows, in one replace of the file.
            std::string whole = std::string(kLedgerFileHeader) + "\n";
            const std::string_view lines = std::string_view(*text).substr(0, ledger.appendOffset);
            // The old header line is skipped, as the text already starts with the new one.
            std::size_t start = lines.find('\n') + 1;
            while (start < lines.size()) {
                // The last line may lack its line end (a hand edit kept as a whole row).
                const std::size_t end = std::min(lines.find('\n', start), lines.size());
                std::string_view line = lines.substr(start, end - start);
                start = end + 1;
                if (line.ends_with('\r')) {
                    line.remove_suffix(1);
                }
                if (!line.empty()) {
                    // The added comma gives the row an empty change column: "a,b" becomes "a,b,".
                    whole += std::string(line) + ",\n";
                }
            }
            rowsOffset_ = 0;
            rowsText_ = whole + rows;
        } else {
            rowsOffset_ = ledger.appendOffset;
            // A last row kept without its line end gets one before the change's rows.
            const std::string start = rowsOffset_ == 0      ? std::string(kLedgerFileHeader) + "\n"
                                      : ledger.lastLineOpen ? std::string("\n")
                                                            : std::string();
            rowsText_ = start + pendingDone + rows;
        }
        // The final row goes right behind the planned rows: 300 bytes of text from offset 1200 put
        // it at 1500. In a rewrite the offset is 0, so the length of the whole text is its place.
        doneOffset_ = rowsOffset_ + rowsText_.size();
        planned_ = true;
    }
}

void SeasonChange::writeRows() {
    planRows();
    LedgerStorage& storage = files_.ledger();
    if (rewrite_) {
        storage.replace(rowsText_);
    } else {
        storage.writeFrom(rowsOffset_, rowsText_);
    }
}

// The offset was fixed with the plan, so an attempt after a failure starts at the same byte and
// leaves no second final row.
void SeasonChange::writeDone() {
    files_.ledger().writeFrom(doneOffset_, formatChangeDone(change_));
}

SeasonChange prepareLeagueChange(SeasonFiles& files, std::string_view description,
                                 const std::function<void(LeagueFile&)>& change) {
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> bytes;
    try {
        LeagueCopy copy(files);
        before = copy.bytes();
        // An exception other than LeagueFileError from the callback passes through unchanged; a
        // LeagueFileError from it is reported as step League, like a failed read.
        change(copy.file());
        bytes = copy.bytes();
    } catch (const LeagueFileError& e) {
        throw ChangeFailed(ChangeStep::League, e.what());
    }
    // Compared before the bytes are moved into the change. Writing back equal values counts as no
    // change, and run() then returns before it even adds a history record.
    const bool unchanged = bytes == before;
    SeasonChange prepared(files, std::string(description), {}, std::move(bytes));
    if (unchanged) {
        prepared.markNothingToDo();
    }
    return prepared;
}

void changeLeague(SeasonFiles& files, std::string_view description,
                  const std::function<void(LeagueFile&)>& change) {
    prepareLeagueChange(files, description, change).run();
}

// Stored and result rows decide when there are some, and one mismatch is enough for false. Dropped
// rows are passed over at first, because the games that replaced them may stand in the same slots.
bool leagueHolds(LeagueFile& league, const std::vector<LedgerGame>& rows) {
    const int week = league.readHeader().week;
    bool decided = false;
    for (const LedgerGame& row : rows) {
        if (row.kind == LedgerKind::Dropped) {
            continue;
        }
        decided = true;
        // All deciding rows must belong to the stored week: rows of week 5 against a header still
        // at week 4 give false at the first one.
        if (row.week != week) {
            return false;
        }
        const GameRecord game = league.readGame(row.game);
        const bool reviewed = game.reviewMark != kMarkNotReviewed;
        // A result row needs a reviewed game and a stored row an open one. The same game still
        // open in its slot therefore does not satisfy a result row.
        if (!sameStoredGame(row, game) || reviewed != (row.kind == LedgerKind::Result)) {
            return false;
        }
    }
    if (decided) {
        return true;
    }
    // Only games dropped: the change went in when they no longer stand open in FOOTBALL.DAT.
    for (const LedgerGame& row : rows) {
        const GameRecord game = league.readGame(row.game);
        // One dropped game still open in its slot shows that the old week was not replaced.
        if (row.week == week && sameStoredGame(row, game) && game.reviewMark == kMarkNotReviewed) {
            return false;
        }
    }
    // Without rows there is nothing to compare, so the answer is false.
    return !rows.empty();
}

Ledger readSeasonLedger(SeasonFiles& files) {
    Ledger ledger = readLedger(files.ledger());
    if (ledger.pendingChange != 0) {
        std::vector<std::uint8_t> bytes;
        try {
            bytes = files.loadLeague();
        } catch (const LeagueFileError&) {
            return ledger;  // nothing tells that the change went in
        }
        LeagueFile league = leagueOfBytes(std::move(bytes));
        // Settles only the Ledger that is returned; no file is written here. planRows does the
        // same test on its own when it prepares the next rows.
        if (leagueHolds(league, ledger.pending)) {
            ledger.completePending();
        }
    }
    return ledger;
}

// --- Storing a week -----------------------------------------------------------------------

std::string weekTag(const WeekContext& context) {
    return formatWeekTag(Vig::fromFraction(context.vig).digit(), context.week, context.statsView);
}

namespace {

// A new week replaces a stored week that still has games to review: what was settled of it
// goes into the season first, as a completed week's fold-in does, counting only the settled
// games, so that no settled bet or pick is lost and none is counted twice.
void foldSettledGames(LeagueFile& leagueFile, int storedWeekGames) {
    int gamesBet = 0;
    int picks = 0;
    // The clamp keeps a bad count from reaching a slot beyond kGameSlots; a negative count reads
    // no game.
    for (int k = 1; k <= std::clamp(storedWeekGames, 0, kGameSlots); ++k) {
        const GameRecord game = leagueFile.readGame(k);
        if (game.reviewMark == kMarkNotReviewed) {
            continue;
        }
        const DecodedGameCode sides = decodeGameCode(game.gameCode);
        // Picks and bets are counted apart, and one game can add to both: three reviewed games
        // with a play, one of them also with a bet, give 3 picks and 1 game bet.
        picks += sides.play != Side::None ? 1 : 0;
        gamesBet += sides.bet != Side::None ? 1 : 0;
    }
    WeekHeader header = leagueFile.readHeader();
    SeasonTotals season = leagueFile.readSeasonTotals();
    foldWeekIntoSeason(header, season, gamesBet, picks);
    leagueFile.writeHeaderWithFreshCounters(header);
    leagueFile.writeSeasonTotals(season);
}

// A game of the week as its record is stored: not reviewed yet.
GameRecord storedRecord(const GameSlot& slot) {
    GameRecord game;
    game.home = slot.home;
    game.visitor = slot.visitor;
    game.spread = slot.spread;
    game.homeAdvantage = slot.homeAdvantage;
    game.bet = slot.bet;
    game.gameCode = slot.gameCode;
    game.reviewMark = kMarkNotReviewed;
    return game;
}

// The rows marking dropped the stored week's games that were never reviewed: game selection
// replacing that week leaves them out of the season, as the user agreed. A game whose last
// counted row is a result (a review that never reached FOOTBALL.DAT) is dropped too.
std::vector<LedgerGame> droppedRows(const Ledger& ledger, LeagueFile& leagueFile,
                                    const WeekContext& context) {
    std::vector<LedgerGame> dropped;
    // ledgerRowsOfWeek makes no rows for a week outside the season, so there is nothing to mark as
    // dropped.
    if (!isSeasonWeek(context.storedWeek)) {
        return dropped;
    }
    for (int k = 1; k <= std::clamp(context.storedWeekGames, 0, kGameSlots); ++k) {
        if (leagueFile.readGame(k).reviewMark != kMarkNotReviewed) {
            continue;
        }
        const LedgerGame* row = ledger.find(context.storedWeek, k);
        // A game without a row has nothing to drop, and one whose last row is a drop already gets
        // no second one.
        if (row != nullptr && row->kind != LedgerKind::Dropped) {
            dropped.push_back(*row);
            dropped.back().kind = LedgerKind::Dropped;
            // The other fields stay as they were, because leagueHolds compares them with the
            // stored record; only the result goes, which a dropped game must not carry.
            dropped.back().result.reset();
        }
    }
    return dropped;
}

// The counts come from the ledger rows, so a game that got no row is not in them. A rerun with one
// open game and no bet gives "week 5 run again, 1 game, 0 bets".
std::string storeDescription(const WeekContext& context, WeekStore kind,
                             const std::vector<LedgerGame>& stored) {
    int bets = 0;
    for (const LedgerGame& row : stored) {
        bets += row.betSide != Side::None ? 1 : 0;
    }
    std::string text = "week " + std::to_string(context.week) +
                       (kind == WeekStore::Rerun ? " run again, " : " stored, ") +
                       std::to_string(stored.size()) +
                       (stored.size() == 1 ? " game, " : " games, ") + std::to_string(bets) +
                       (bets == 1 ? " bet" : " bets");
    if (kind == WeekStore::Selection && context.reviewState == kUnreviewedGames) {
        text += "; week " + std::to_string(context.storedWeek) + " replaced, its reviewed games " +
                "folded in";
    }
    return text;
}

}  // namespace

void commitWeek(LeagueFile& leagueFile, const LeagueModel& model, WeekStore kind) {
    const WeekContext& context = model.context;
    // Must come before the loop and the new header: the fold reads the old week's review marks,
    // game codes and counters, which both of them overwrite.
    if (kind == WeekStore::Selection && context.reviewState == kUnreviewedGames) {
        foldSettledGames(leagueFile, context.storedWeekGames);
    }
    // Two teams make a game, so 28 teams give 14 slots; the clamp keeps the index within the game
    // slots.
    const int slots = std::clamp(gamesOfTeams(context.teamsThisWeek), 0, kGameSlots);
    for (int g = 1; g <= slots; ++g) {
        // A game already reviewed keeps its record exactly: it is settled and counted.
        if (kind == WeekStore::Rerun && leagueFile.readGame(g).reviewMark != kMarkNotReviewed) {
            continue;
        }
        const GameSlot& slot = model.gameSlots[static_cast<std::size_t>(g)];
        // Empty slots are written as well, so that no game of an earlier week remains among this
        // week's slots.
        leagueFile.writeGame(g, storedRecord(slot));
    }
    if (kind == WeekStore::Selection) {
        leagueFile.writeNewWeekHeader(weekTag(context));
    } else {
        // A rerun keeps the counters, profit and pushes of the games already settled.
        leagueFile.writeWeekTag(weekTag(context));
    }
}

std::vector<LedgerGame> ledgerRowsOfWeek(LeagueFile& leagueFile, const LeagueModel& model,
                                         WeekStore kind) {
    const WeekContext& context = model.context;
    std::vector<LedgerGame> rows;
    // Checked before the week is used as an index into weekDates.
    if (!isSeasonWeek(context.week)) {
        return rows;
    }
    const std::string date = dateText(model.weekDates[static_cast<std::size_t>(context.week)]);
    const int slots = std::clamp(gamesOfTeams(context.teamsThisWeek), 0, kGameSlots);
    for (int g = 1; g <= slots; ++g) {
        // The same test as in commitWeek: a row for a game that keeps its old record could fail
        // the comparison in leagueHolds and make the whole change look as if it never went in.
        if (kind == WeekStore::Rerun && leagueFile.readGame(g).reviewMark != kMarkNotReviewed) {
            continue;
        }
        const GameSlot& slot = model.gameSlots[static_cast<std::size_t>(g)];
        // The row is made from the very record commitWeek will write, so that sameStoredGame later
        // compares equal values.
        const GameRecord game = storedRecord(slot);
        if (!game.hasValidTeams()) {
            continue;  // a slot the week left empty
        }
        LedgerGame row =
            ledgerGameFromRecord(context.week, g, date, game, ledgerVigPercent(context.vig));
        row.pointsPerYard = LedgerProjection{slot.pointsPerYardVisitor, slot.pointsPerYardHome};
        row.sumOfAverages = LedgerProjection{slot.sumOfAveragesVisitor, slot.sumOfAveragesHome};
        // A game the ledger cannot hold gets no row, but commitWeek still stores it.
        if (fitsLedger(row)) {
            rows.push_back(row);
        }
    }
    return rows;
}

SeasonChange prepareWeekStore(SeasonFiles& files, const LeagueModel& model, WeekStore kind) {
    try {
        LeagueCopy copy(files);
        LeagueFile& week = copy.file();
        const WeekContext& context = model.context;
        std::vector<LedgerGame> rows;
        if (kind == WeekStore::Selection && context.reviewState == kUnreviewedGames) {
            // Has to read the copy before commitWeek, which writes open games over the old review
            // marks.
            rows = droppedRows(readSeasonLedger(files), week, context);
        }
        const std::vector<LedgerGame> stored = ledgerRowsOfWeek(week, model, kind);
        // Dropped rows stand ahead of the stored ones. When a week replaces itself, game 1 is
        // first dropped and then stored, so the stored row is its last.
        rows.insert(rows.end(), stored.begin(), stored.end());
        commitWeek(week, model, kind);
        return SeasonChange(files, storeDescription(context, kind, stored), std::move(rows),
                            copy.bytes());
    } catch (const LeagueFileError& e) {
        throw ChangeFailed(ChangeStep::League, e.what());
    } catch (const LedgerError& e) {
        throw ChangeFailed(ChangeStep::Ledger, e.what());
    }
}

void storeWeek(SeasonFiles& files, const LeagueModel& model, WeekStore kind) {
    prepareWeekStore(files, model, kind).run();
}

// --- A reviewed game ----------------------------------------------------------------------

SeasonChange prepareReviewedGame(SeasonFiles& files, const LeagueCopy& review,
                                 const LedgerGame& result, const TeamNames& names) {
    std::vector<LedgerGame> rows;
    // Without a row the change still replaces FOOTBALL.DAT; run() then skips both ledger steps.
    if (result.result && fitsLedger(result)) {
        rows.push_back(result);
        rows.back().kind = LedgerKind::Result;
    }
    std::string description = "week " + std::to_string(result.week) + " game " +
                              std::to_string(result.game) + " reviewed";
    if (result.result) {
        // The visitor stands first, as in "week 5 game 3 reviewed: BEARS 20 LIONS 17".
        description += ": " + describedTeam(names, result.visitor) + " " +
                       std::to_string(result.result->visitorScore) + " " +
                       describedTeam(names, result.home) + " " +
                       std::to_string(result.result->homeScore);
    }
    // The bytes are copied here, so the review can go on changing its own copy while this change
    // waits to be run or repeated.
    return SeasonChange(files, std::move(description), std::move(rows), review.bytes());
}

}  // namespace linesmith::league
