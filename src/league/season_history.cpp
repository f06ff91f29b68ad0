/*
 * Keeps a log of the season's changes and takes changes back with it. Before a change,
 * keepBeforeChange records FOOTBALL.DAT's bytes with the ledger's length and checksum; undoChange
 * walks the records backwards to rebuild the ledger and takes the older FOOTBALL.DAT from its
 * target. An undo is a record too, written with both results before either file is touched, so
 * that one stopped halfway can be finished later. Whether a change really went in is not stored:
 * it shows when the bytes before it are compared with those that followed.
 */
#include "league/season_history.h"

#include <algorithm>

#include "league/season_files.h"

namespace linesmith::league {

namespace {

// Lowest byte first, whatever the machine's own order: 258 in 4 bytes becomes 02 01 00 00.
void putNumber(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

void putText(std::string& out, std::string_view text) {
    // The length in front lets the text hold any byte, line ends and zeros included, with no
    // escaping.
    putNumber(out, text.size(), 4);
    out += text;
}

std::string_view asText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Reads a record's fields in order; any field running past the end spoils the reader.
class Fields {
  public:
    explicit Fields(std::string_view bytes) : bytes_(bytes) {}

    std::uint64_t number(int bytes) {
        if (!take(static_cast<std::size_t>(bytes))) {
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            // take() has already moved at_ past the field, so the field starts at at_ - bytes. The
            // cast to unsigned char keeps bytes above 127 from spreading their sign.
            value |= std::uint64_t{static_cast<unsigned char>(bytes_[at_ - bytes + i])} << (8 * i);
        }
        return value;
    }
    std::string text() {
        const std::uint64_t size = number(4);
        // After a length that was cut short, ok_ is already false, so take() refuses even a size
        // of 0.
        if (!take(size)) {
            return {};
        }
        return std::string(bytes_.substr(at_ - size, size));
    }
    // Bytes left over count as a failure too, so a body longer than its fields is rejected like
    // one that is too short.
    bool whole() const { return ok_ && at_ == bytes_.size(); }

  private:
    bool take(std::uint64_t size) {
        // Compared with what is left, because at_ + size could wrap around for a huge size; at_
        // never passes the end, so the subtraction cannot.
        if (!ok_ || size > bytes_.size() - at_) {
            ok_ = false;
            return false;
        }
        at_ += static_cast<std::size_t>(size);
        return true;
    }
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

std::vector<std::uint8_t> asBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

struct Season {
    SeasonHistory history;
    std::vector<std::uint8_t> league;
    std::optional<std::string> ledger;
};

Season readSeason(SeasonFiles& files, LedgerStorage& history) {
    Season season;
    season.history = parseHistory(history.load().value_or(""));
    season.league = files.loadLeague();
    season.ledger = files.ledger().load();
    return season;
}

// Where the next record goes and its number: over a last change that never happened.
std::pair<std::uint64_t, int> nextPlace(const SeasonHistory& history,
                                        std::span<const std::uint8_t> league) {
    if (history.records.empty()) {
        return {history.endOffset, 1};
    }
    const HistoryEntry& last = history.records.back();
    // FOOTBALL.DAT equal to the bytes kept before the last change means that change did not go in,
    // so its record is written over and its number used again. After a change 7 that failed the
    // next is 7 once more, otherwise 8. An undo keeps its place in either case.
    if (last.kind == ChangeKind::Change && std::ranges::equal(last.leagueBefore, league)) {
        return {last.offset, last.number};
    }
    return {history.endOffset, last.number + 1};
}

// Both files as an undo leaves them, then its finishing record: each step can be done again.
void completeUndo(SeasonFiles& files, LedgerStorage& history, const HistoryEntry& undo,
                  std::uint64_t finishAt) {
    const std::string current = files.ledger().load().value_or("");
    if (current != undo.ledgerAfter) {
        // Only the part from the first differing byte is written. A ledger of 500 bytes whose
        // first 420 are the wanted text gives common 420 and an empty write, which cuts off the
        // rest.
        const auto [mine, theirs] = std::ranges::mismatch(current, undo.ledgerAfter);
        const auto common = static_cast<std::size_t>(mine - current.begin());
        files.ledger().writeFrom(common, std::string_view(undo.ledgerAfter).substr(common));
    }
    files.replaceLeague(undo.leagueAfter);
    HistoryEntry finished;
    finished.kind = ChangeKind::UndoFinished;
    finished.number = undo.number;
    // Goes last: until this record stands, finishUndoOf repeats the steps above, which put the
    // same contents in place again.
    history.writeFrom(finishAt, formatRecord(finished));
}

}  // namespace

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // The sums are stored in the history, so another order of these two steps or another
        // constant would make parseHistory reject the records already kept.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::uint64_t fnv1a(std::span<const std::uint8_t> bytes) {
    return fnv1a(asText(bytes));
}

// A record is the body's size in 4 bytes, the body, then the body's checksum in 8. parseHistory
// reads the fields in exactly this order, so the two must change together.
std::string formatRecord(const HistoryEntry& change) {
    std::string body;
    body += static_cast<char>(change.kind);
    putNumber(body, static_cast<std::uint32_t>(change.number), 4);
    putNumber(body, static_cast<std::uint64_t>(change.time), 8);
    putText(body, change.description);
    putText(body, asText(change.leagueBefore));
    body += static_cast<char>((change.ledgerExisted ? 1 : 0) | (change.ledgerWhole ? 2 : 0));
    putNumber(body, change.ledgerLength, 8);
    putNumber(body, change.ledgerCheck, 8);
    putNumber(body, static_cast<std::uint32_t>(change.target), 4);
    putText(body, change.ledgerBefore);
    putText(body, change.ledgerAfter);
    putText(body, asText(change.leagueAfter));
    std::string out;
    putNumber(out, body.size(), 4);
    out += body;
    putNumber(out, fnv1a(body), 8);
    return out;
}

// Stops at the first record that is cut short, fails its checksum or does not parse. endOffset
// then stays behind the last whole record, so the next record is written over the broken tail.
SeasonHistory parseHistory(std::string_view bytes) {
    SeasonHistory history;
    std::uint64_t at = 0;
    while (bytes.size() - at >= 4) {
        Fields head(bytes.substr(at, 4));
        const std::uint64_t size = head.number(4);
        // The first test keeps the subtraction in the second from wrapping. A body of 100 bytes
        // needs 112 bytes from `at`: 4 for the size, 100, and 8 for the checksum.
        if (size > bytes.size() - at - 4 || bytes.size() - at - 4 - size < 8) {
            break;
        }
        const std::string_view body = bytes.substr(at + 4, size);
        Fields tail(bytes.substr(at + 4 + size, 8));
        if (tail.number(8) != fnv1a(body)) {
            break;
        }
        Fields f(body);
        HistoryEntry change;
        const auto kind = static_cast<ChangeKind>(f.number(1));
        change.kind = kind;
        change.number = static_cast<int>(f.number(4));
        change.time = static_cast<std::int64_t>(f.number(8));
        change.description = f.text();
        change.leagueBefore = asBytes(f.text());
        const std::uint64_t ledgerFlags = f.number(1);
        change.ledgerExisted = (ledgerFlags & 1) != 0;
        change.ledgerWhole = (ledgerFlags & 2) != 0;
        change.ledgerLength = f.number(8);
        change.ledgerCheck = f.number(8);
        change.target = static_cast<int>(f.number(4));
        change.ledgerBefore = f.text();
        change.ledgerAfter = f.text();
        change.leagueAfter = asBytes(f.text());
        if (!f.whole() || (kind != ChangeKind::Change && kind != ChangeKind::Undo &&
                           kind != ChangeKind::UndoFinished)) {
            break;
        }
        change.offset = at;
        at += 4 + size + 8;
        // Moved on before the finishing record is skipped below, so that the next record does not
        // overwrite it.
        history.endOffset = at;
        if (kind == ChangeKind::UndoFinished) {
            // A finishing record is not listed itself; it only marks the undo directly before it,
            // and only when the numbers agree.
            if (!history.records.empty() && history.records.back().kind == ChangeKind::Undo &&
                history.records.back().number == change.number) {
                history.records.back().finished = true;
            }
            continue;
        }
        history.records.push_back(std::move(change));
    }
    return history;
}

// The pointers returned lead into history.records, so the history must outlive them and stay
// unchanged.
std::vector<const HistoryEntry*> madeChanges(const SeasonHistory& history,
                                             std::span<const std::uint8_t> league) {
    std::vector<const HistoryEntry*> made;
    const auto& records = history.records;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const HistoryEntry& change = records[i];
        // What a change left behind is what the next record kept as its state before; for the last
        // record it is FOOTBALL.DAT as it is now. Equal bytes on both sides mean the change did
        // not go in.
        const std::span<const std::uint8_t> after =
            i + 1 < records.size() ? std::span<const std::uint8_t>(records[i + 1].leagueBefore)
                                   : league;
        if (change.kind == ChangeKind::Undo || !std::ranges::equal(change.leagueBefore, after)) {
            made.push_back(&change);
        }
    }
    return made;
}

namespace {

// Finishes the history's last undo when it was stopped before both files were written.
bool finishUndoOf(SeasonFiles& files, LedgerStorage& history, const SeasonHistory& kept) {
    // Looking at the last record is enough, since keepBeforeChange and undoChange both finish an
    // open undo before they add a record.
    if (kept.records.empty() || kept.records.back().kind != ChangeKind::Undo ||
        kept.records.back().finished) {
        return false;
    }
    completeUndo(files, history, kept.records.back(), kept.endOffset);
    return true;
}

}  // namespace

bool finishUndo(SeasonFiles& files) {
    LedgerStorage* history = files.history();
    return history != nullptr &&
           finishUndoOf(files, *history, parseHistory(history->load().value_or("")));
}

void keepBeforeChange(SeasonFiles& files, const std::string& description, bool rewritesLedger) {
    LedgerStorage* history = files.history();
    if (history == nullptr) {
        return;
    }
    Season season = readSeason(files, *history);
    if (finishUndoOf(files, *history, season.history)) {
        season = readSeason(files, *history);  // the undo changed all three files
    }
    const auto [offset, number] = nextPlace(season.history, season.league);
    HistoryEntry change;
    change.kind = ChangeKind::Change;
    change.number = number;
    change.time = files.now();
    change.description = description;
    change.leagueBefore = season.league;
    change.ledgerExisted = season.ledger.has_value();
    change.ledgerLength = season.ledger ? season.ledger->size() : 0;
    change.ledgerCheck = fnv1a(season.ledger.value_or(""));
    // A ledger that is only appended to needs no text here: its length says where to cut and its
    // checksum proves the result. A rewrite alters the old lines themselves, so the whole text is
    // kept.
    if (rewritesLedger) {
        change.ledgerWhole = true;
        change.ledgerBefore = season.ledger.value_or("");
    }
    history->writeFrom(offset, formatRecord(change));
}

HistoryEntry undoChange(SeasonFiles& files, std::optional<int> to) {
    LedgerStorage* history = files.history();
    if (history == nullptr) {
        throw HistoryError("This season keeps no history");
    }
    // An undo stopped halfway is finished first, so that the files read next are in a settled
    // state.
    finishUndo(files);
    const Season season = readSeason(files, *history);
    const std::vector<const HistoryEntry*> made = madeChanges(season.history, season.league);
    if (made.empty()) {
        throw HistoryError("There is no change to undo");
    }
    // Without a number the latest change made is the target. That may itself be an undo, and
    // undoing it brings back what it had taken away.
    const HistoryEntry* target = made.back();
    if (to) {
        const auto found = std::ranges::find_if(
            made, [&](const HistoryEntry* change) { return change->number == *to; });
        if (found == made.end()) {
            throw HistoryError("There is no change " + std::to_string(*to) +
                               " in the history (\"linesmith-data history\" lists them)");
        }
        target = *found;
    }

    // The ledger as it was before the target: every change since only appended to it, and
    // every undo since kept it whole.
    std::string ledger = season.ledger.value_or("");
    const auto& records = season.history.records;
    // Goes from the newest record back to the target, taking the ledger one record further back
    // each time. With 900 bytes now and appending changes kept at 300, 500 and 700, the way to the
    // first cuts to 700, 500 and 300.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->kind == ChangeKind::Undo || it->ledgerWhole) {
            ledger = it->ledgerBefore;
        } else if (ledger.size() >= it->ledgerLength) {
            ledger.resize(it->ledgerLength);
        } else {
            ledger.clear();
            ledger.push_back('\0');  // cannot match: reported below
        }
        if (&*it == target) {
            break;
        }
    }
    // An undo as target needs no check, because its record holds the ledger's whole text instead
    // of a length.
    if (target->kind == ChangeKind::Change && fnv1a(ledger) != target->ledgerCheck) {
        throw HistoryError(std::string(kLedgerFileName) +
                           " was changed outside the program since change " +
                           std::to_string(target->number) + ": it cannot be put back as it was");
    }

    // The place may be that of a last change that did not go in. madeChanges leaves such a change
    // out, so the target's record is never the one written over.
    const auto [offset, number] = nextPlace(season.history, season.league);
    HistoryEntry undo;
    undo.kind = ChangeKind::Undo;
    undo.number = number;
    undo.time = files.now();
    undo.description = target->kind == ChangeKind::Undo
                           ? "undo of change " + std::to_string(target->number) +
                                 " (the undo back to before change " +
                                 std::to_string(target->target) + ")"
                           : "undo: back to before change " + std::to_string(target->number) +
                                 " (" + target->description + ")";
    undo.leagueBefore = season.league;
    undo.ledgerExisted = season.ledger.has_value();
    undo.ledgerLength = season.ledger ? season.ledger->size() : 0;
    undo.ledgerCheck = fnv1a(season.ledger.value_or(""));
    undo.ledgerWhole = true;
    undo.target = target->number;
    undo.ledgerBefore = season.ledger.value_or("");
    undo.ledgerAfter = ledger;
    undo.leagueAfter = target->leagueBefore;
    const std::string record = formatRecord(undo);
    // Must be written before completeUndo touches the ledger or FOOTBALL.DAT, as it is the only
    // copy of the state being left. The finishing record then goes directly behind it.
    history->writeFrom(offset, record);
    completeUndo(files, *history, undo, offset + record.size());
    undo.finished = true;
    undo.offset = offset;
    return undo;
}

}  // namespace linesmith::league
