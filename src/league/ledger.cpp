/*
 * Reads and extends a CSV ledger of games in which a later row for the same week and game replaces
 * an earlier one. parseLedger checks the rows and notes where the next append begins; the
 * functions that record something read the ledger first and write at that place, so a line cut
 * short is written over. In a file with a change column, rows that share a change number count
 * only once a closing row with that number follows. New rows are parsed back before they are
 * written, so formatting and parsing have to change together.
 */
#include "league/ledger.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "league/csv_text.h"
#include "league/limits.h"
#include "league/model.h"
#include "league/money.h"
#include "league/teams.h"

namespace linesmith::league {

// The names stand in the order of the column enum, which columnName relies on for its messages.
const std::string_view kLedgerHeader =
    "kind,week,game,date,visitor_no,visitor,home_no,home,home_spread,home_field,ppy_visitor,"
    "ppy_home,soa_visitor,soa_home,play,bet_side,bet,vig,visitor_score,home_score,ats,"
    "bet_result,play_result,money";
// The same columns with "change" added at the end. Which of the two header lines a file starts
// with decides whether its rows are read with a change number.
const std::string_view kLedgerFileHeader =
    "kind,week,game,date,visitor_no,visitor,home_no,home,home_spread,home_field,ppy_visitor,"
    "ppy_home,soa_visitor,soa_home,play,bet_side,bet,vig,visitor_score,home_score,ats,"
    "bet_result,play_result,money,change";

namespace {

// The ledger's columns by position.
namespace column {
// The values are the positions in a row, counted from 0, so Count is the number of fields without
// the change number. The columns from VisitorScore to Money have to stay together, as
// parseRowFields walks them as one range.
enum Column {
    Kind,
    Week,
    Game,
    Date,
    VisitorNo,
    VisitorName,
    HomeNo,
    HomeName,
    HomeSpread,
    HomeField,
    PpyVisitor,
    PpyHome,
    SoaVisitor,
    SoaHome,
    Play,
    BetSide,
    Bet,
    Vig,
    VisitorScore,
    HomeScore,
    Ats,
    BetResult,
    PlayResult,
    Money,
    Count
};
}  // namespace column

// A projected score is a number of points, far below this.
constexpr float kLargestProjection = 1e6f;
// Stands in the kind column of a change's final row. It is not among kKinds, so a row of this kind
// with other fields filled in is refused as an unknown kind.
constexpr std::string_view kDoneKind = "done";

// Pairs an enum value with its text in the file. wordOf and valueOf search the same tables in
// opposite directions, so writing and reading share one spelling.
template <typename Enum>
struct Word {
    Enum value;
    std::string_view text;
};

constexpr std::array<Word<LedgerKind>, 3> kKinds{{
    {LedgerKind::Stored, "stored"},
    {LedgerKind::Result, "result"},
    {LedgerKind::Dropped, "dropped"},
}};
constexpr std::array<Word<LedgerSide>, 3> kSides{{
    {LedgerSide::None, "none"},
    {LedgerSide::Home, "home"},
    {LedgerSide::Visitor, "visitor"},
}};
constexpr std::array<Word<LedgerCover>, 3> kCovers{{
    {LedgerCover::Home, "home"},
    {LedgerCover::Visitor, "visitor"},
    {LedgerCover::Push, "push"},
}};
// None is the empty text, so a result without a play or a bet leaves that field empty and reads
// back as None.
constexpr std::array<Word<LedgerOutcome>, 4> kOutcomes{{
    {LedgerOutcome::None, ""},
    {LedgerOutcome::Won, "won"},
    {LedgerOutcome::Lost, "lost"},
    {LedgerOutcome::Push, "push"},
}};

// A value found in no entry comes out as the first word of the table.
template <typename Enum, std::size_t N>
std::string_view wordOf(const std::array<Word<Enum>, N>& words, Enum value) {
    for (const auto& w : words) {
        if (w.value == value) {
            return w.text;
        }
    }
    return words[0].text;
}

// The text has to match exactly, including upper and lower case.
template <typename Enum, std::size_t N>
std::optional<Enum> valueOf(const std::array<Word<Enum>, N>& words, std::string_view text) {
    for (const auto& w : words) {
        if (w.text == text) {
            return w.value;
        }
    }
    return std::nullopt;
}

}  // namespace

// Without a precision, to_chars gives the fewest digits that read back as the same float, and the
// fixed format keeps exponents out of the file: -3.5 gives "-3.5" and 7 gives "7".
std::string shortestDecimal(float value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

// The sign is written separately, because whole dollars of 0 cannot carry it: -50 cents gives
// "-0.50", and -5500 gives "-55.00".
std::string formatCents(std::int64_t cents) {
    const std::int64_t whole = cents < 0 ? -cents : cents;
    char text[40];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "",
                  static_cast<long long>(whole / 100), static_cast<long long>(whole % 100));
    return text;
}

namespace {

// Callers test isTeamNumber first and write the bare number or an empty field for anything else.
std::string trimmedName(int team) {
    std::string name(fixedTeamName(team));
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name;
}

// Printable ASCII but the comma and the quote: a date is written as MM/DD/YY, and a
// spreadsheet may have saved it in another form.
bool isDateCharacter(char c) {
    return c >= 0x20 && c < 0x7f && c != ',' && c != '"';
}

std::string_view columnName(int column) {
    // Split once, on the first call, and kept for the rest of the run.
    static const std::vector<std::string> names = *splitCsvLine(kLedgerHeader);
    return names[static_cast<std::size_t>(column)];
}

// Typed access to the fields of one row. Each reader checks its field and ends in fail when the
// text is not acceptable. The file name and the fields are referred to, not copied, so both have
// to outlive this object, and the row must have its full number of fields because columns are
// indexed without a check.
class LedgerFields {
  public:
    LedgerFields(std::string_view file, int line, const std::vector<std::string>& fields)
        : file_(file), line_(line), fields_(fields) {}

    // Names the column, quotes the field and gives the reason, so that someone who edited the file
    // by hand can find the cell.
    [[noreturn]] void fail(int column, std::string_view what) const {
        throw LedgerError(std::string(file_), line_,
                          std::string(columnName(column)) + " " +
                              quotedText(fields_[static_cast<std::size_t>(column)]) + ": " +
                              std::string(what));
    }
    std::string_view text(int column) const { return fields_[static_cast<std::size_t>(column)]; }
    bool empty(int column) const { return text(column).empty(); }

    int integer(int column, long low, long high) const {
        auto value = parseWholeNumber(text(column));
        // The range is tested on the long value, before it is narrowed to int.
        if (!value || *value < low || *value > high) {
            fail(column,
                 "not a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        }
        return static_cast<int>(*value);
    }
    // A plain decimal from low to high.
    float real(int column, float low, float high) const {
        auto value = parsePlainSingle(text(column));
        if (!value) {
            fail(column, "not a number");
        }
        if (*value < low || *value > high) {
            fail(column, "not from " + shortestDecimal(low) + " to " + shortestDecimal(high));
        }
        return *value;
    }
    std::int64_t money(int column) const {
        auto value = parseCents(text(column));
        if (!value) {
            fail(column, "not an amount of money (such as -55.00)");
        }
        return *value;
    }
    template <typename Enum, std::size_t N>
    Enum word(int column, const std::array<Word<Enum>, N>& words) const {
        auto value = valueOf(words, text(column));
        if (!value) {
            std::string allowed;
            for (const auto& w : words) {
                // The empty word is left out of the message, so a wrong outcome is answered with
                // "won, lost, push".
                if (!w.text.empty()) {
                    allowed += (allowed.empty() ? "" : ", ") + std::string(w.text);
                }
            }
            fail(column, "not one of " + allowed);
        }
        return *value;
    }
    // Two empty fields mean that there is no projection. As soon as one is filled, both are read
    // as numbers.
    std::optional<LedgerProjection> projection(int visitorColumn, int homeColumn) const {
        if (empty(visitorColumn) && empty(homeColumn)) {
            return std::nullopt;
        }
        return LedgerProjection{real(visitorColumn, -kLargestProjection, kLargestProjection),
                                real(homeColumn, -kLargestProjection, kLargestProjection)};
    }

  private:
    std::string_view file_;
    int line_;
    const std::vector<std::string>& fields_;
};

LedgerOutcome expectedOutcome(LedgerSide side, LedgerCover cover) {
    if (side == LedgerSide::None) {
        return LedgerOutcome::None;
    }
    if (cover == LedgerCover::Push) {
        return LedgerOutcome::Push;
    }
    const bool homeCovered = cover == LedgerCover::Home;
    // Won when the side taken is the side that covered. For a visitor bet with the home team
    // covering, the left part is false and homeCovered is true, so the bet is lost; with the
    // visitor covering both are false and it is won.
    return (side == LedgerSide::Home) == homeCovered ? LedgerOutcome::Won : LedgerOutcome::Lost;
}

// The bet's money as the review settles it: a won bet pays the bet, a lost one costs the
// bet and the vig.
std::int64_t settledCents(LedgerOutcome bet, int amount, int vigPercent) {
    switch (bet) {
        case LedgerOutcome::Won:
            return Money::fromDollars(amount).cents();
        case LedgerOutcome::Lost:
            // A lost bet of 50 dollars at 10 per cent gives -5500 cents; the same bet won gives
            // 5000.
            return -lostBet(Money::fromDollars(amount), Vig::fromPercent(vigPercent)).cents();
        case LedgerOutcome::Push:
        case LedgerOutcome::None:
            break;
    }
    return 0;
}

// A row from its game's fields, as many as column::Count.
LedgerGame parseRowFields(std::string_view file, int line, const std::vector<std::string>& fields) {
    // Tested before anything else, because LedgerFields relies on the full number of fields.
    if (fields.size() != column::Count) {
        throw LedgerError(std::string(file), line,
                          std::to_string(fields.size()) + " fields where " +
                              std::to_string(column::Count) + " are expected");
    }
    const LedgerFields r(file, line, fields);
    LedgerGame row;
    row.kind = r.word(column::Kind, kKinds);
    row.week = r.integer(column::Week, 1, kSeasonWeeks);
    row.game = r.integer(column::Game, 1, kGameSlots);
    row.date = r.text(column::Date);
    // An empty date passes. The form of the date is not tested here, just its characters.
    if (!std::all_of(row.date.begin(), row.date.end(), isDateCharacter)) {
        r.fail(column::Date, "not a date");
    }
    // The numbers decide which teams played. The name columns beside them are there for people and
    // are not read, so a changed name has no effect.
    row.visitor = r.integer(column::VisitorNo, 1, kTeamCount);
    row.home = r.integer(column::HomeNo, 1, kTeamCount);
    row.homeSpread = r.real(column::HomeSpread, -kLargestSpread, kLargestSpread);
    row.homeField = r.real(column::HomeField, 0, kLargestHomeField);
    row.pointsPerYard = r.projection(column::PpyVisitor, column::PpyHome);
    row.sumOfAverages = r.projection(column::SoaVisitor, column::SoaHome);
    row.play = r.word(column::Play, kSides);
    row.betSide = r.word(column::BetSide, kSides);
    row.bet = r.integer(column::Bet, 0, kLargestBet);
    row.vigPercent = r.integer(column::Vig, 0, 10);
    // The range above lets 1 to 9 through, and this test refuses them.
    if (row.vigPercent != 0 && row.vigPercent != 10) {
        r.fail(column::Vig, "the vig is 0 or 10");
    }
    if (row.kind != LedgerKind::Result) {
        // Stored and dropped rows have to leave all the result columns empty; the first one filled
        // is reported.
        for (int c = column::VisitorScore; c <= column::Money; ++c) {
            if (!r.empty(c)) {
                r.fail(c, "only a result row has a score");
            }
        }
        return row;
    }
    LedgerResult result;
    result.visitorScore = r.integer(column::VisitorScore, 0, kLargestScore);
    result.homeScore = r.integer(column::HomeScore, 0, kLargestScore);
    result.cover = r.word(column::Ats, kCovers);
    result.bet = r.word(column::BetResult, kOutcomes);
    result.play = r.word(column::PlayResult, kOutcomes);
    // The results and the money are written out for the reader of the file but can be derived from
    // other columns. They are compared with what the review would give, so a row in which just one
    // of them was changed by hand is refused.
    if (result.bet != expectedOutcome(row.betSide, result.cover)) {
        r.fail(column::BetResult, "does not follow from the bet side and who covered");
    }
    if (result.play != expectedOutcome(row.play, result.cover)) {
        r.fail(column::PlayResult, "does not follow from the play and who covered");
    }
    result.moneyCents = r.money(column::Money);
    if (result.moneyCents != settledCents(result.bet, row.bet, row.vigPercent)) {
        r.fail(column::Money, "does not follow from the bet, the vig and the bet's result (" +
                                  formatCents(settledCents(result.bet, row.bet, row.vigPercent)) +
                                  ")");
    }
    row.result = result;
    return row;
}

LedgerGame parseRow(std::string_view file, int line, std::string_view text) {
    const auto split = splitCsvLine(text);
    if (!split) {
        throw LedgerError(std::string(file), line, "a quote is left open");
    }
    return parseRowFields(file, line, *split);
}

// Builds and checks the whole addition first and then writes it once, so one bad row keeps all of
// them out of the file. With no rows nothing is written, not even a header.
void append(LedgerStorage& storage, const Ledger& ledger, const std::vector<LedgerGame>& rows) {
    if (rows.empty()) {
        return;
    }
    std::string bytes;
    // Offset 0 means there is no usable header yet, so the file starts with a new one.
    if (ledger.appendOffset == 0) {
        bytes = std::string(kLedgerFileHeader) + "\n";
    } else if (ledger.lastLineOpen) {
        bytes = "\n";  // the last row, kept, was saved without its line end
    }
    for (const auto& row : rows) {
        std::string line = formatLedgerRow(row);
        // What is written must read back: a row out of range is refused before the file.
        parseRow(storage.name(), 0, std::string_view(line).substr(0, line.size() - 1));
        // A new file has just been given the header with the change column, whatever
        // ledger.journal says, hence the test of the offset. The comma adds an empty change field
        // before the line end, so the row counts at once. In a file without that column the row
        // stays as it is.
        if (ledger.appendOffset == 0 || ledger.journal) {
            line.insert(line.size() - 1, ",");
        }
        bytes += line;
    }
    storage.writeFrom(ledger.appendOffset, bytes);
}

// "12" -> 12: a change number, 1 or more.
std::optional<std::uint64_t> changeNumber(std::string_view text) {
    const std::optional<long> value = parseWholeNumber(text);
    // 0 is refused because parseLedger uses it for a row outside any change.
    if (!value || *value < 1) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(*value);
}

}  // namespace

// A line of 0 is left out of the message. The base class is initialised before the members, so the
// message is built while file still holds its text, before file_ takes it over.
LedgerError::LedgerError(std::string file, int line, const std::string& reason, Entry entry)
    : std::runtime_error(file + (line > 0 ? ", line " + std::to_string(line) : std::string()) +
                         ": " + reason),
      file_(std::move(file)),
      line_(line),
      reason_(reason),
      entry_(entry) {}

LedgerError ledgerTooLarge(std::string file, std::uint64_t bytes) {
    return LedgerError(std::move(file), 0,
                       std::to_string(bytes) + " bytes, too large for a ledger");
}

void MemoryLedgerStorage::writeFrom(std::uint64_t offset, std::string_view bytes) {
    if (failWrites) {
        throw LedgerError(name(), 0, "Cannot write (test)");
    }
    std::string text = contents.value_or("");
    // Cuts off everything past the offset, or fills up to it with zero bytes. With 100 bytes held,
    // writing 20 at offset 90 leaves 110, so a line cut short at the end disappears.
    text.resize(static_cast<std::size_t>(offset), '\0');
    contents = text + std::string(bytes);
}

void MemoryLedgerStorage::replace(std::string_view bytes) {
    if (failWrites) {
        throw LedgerError(name(), 0, "Cannot write (test)");
    }
    contents = std::string(bytes);
}

int ledgerVigPercent(float vig) {
    return Vig::fromFraction(vig).percent();
}

LedgerGame ledgerGameFromRecord(int week, int slot, std::string_view date, const GameRecord& game,
                                int vigPercent) {
    LedgerGame row;
    row.week = week;
    row.game = slot;
    row.date = std::string(date);
    row.visitor = game.visitor;
    row.home = game.home;
    const DecodedGameCode sides = decodeGameCode(game.gameCode);
    row.play = sides.play;
    row.betSide = sides.bet;
    // The ledger keeps the home team's spread in every row, while the record of a game played on
    // the visitor keeps the visitor's. Code 8 is a visitor play with a home bet, so a stored -3.5
    // becomes 3.5 here.
    row.homeSpread = sides.play == Side::Visitor ? negatedSpread(game.spread) : game.spread;
    row.homeField = game.homeAdvantage;
    row.bet = storedInteger(game.bet);
    row.vigPercent = vigPercent;
    return row;
}

// Tries the row by formatting and parsing it, the same check append makes, so a caller can ask
// beforehand instead of meeting the exception.
bool fitsLedger(const LedgerGame& row) {
    const std::string line = formatLedgerRow(row);
    try {
        parseRow(kLedgerFileName, 0, std::string_view(line).substr(0, line.size() - 1));
        return true;
    } catch (const LedgerError&) {
        return false;
    }
}

// Compares in the record's own terms, its game code and its stored spread. The spreads and home
// fields are compared exactly, without a tolerance. The date and the vig are not compared, as the
// record does not hold them.
bool sameStoredGame(const LedgerGame& row, const GameRecord& game) {
    return row.home == game.home && row.visitor == game.visitor &&
           row.gameCode() == game.gameCode && row.storedSpread() == game.spread &&
           row.homeField == game.homeAdvantage && row.bet == storedInteger(game.bet);
}

// The pointer leads into games, so it is no longer valid once completePending or another change to
// that list has run. It is null when the game has no row.
const LedgerGame* Ledger::find(int week, int game) const {
    for (const auto& g : games) {
        if (g.week == week && g.game == game) {
            return &g;
        }
    }
    return nullptr;
}

// Lets the rows of an unfinished change count as if its final row had been read. This happens in
// memory only; nothing is written to the file.
void Ledger::completePending() {
    for (auto& row : pending) {
        auto at = std::find_if(games.begin(), games.end(), [&row](const LedgerGame& g) {
            return g.week == row.week && g.game == row.game;
        });
        if (at != games.end()) {
            *at = std::move(row);
        } else {
            games.push_back(std::move(row));
        }
    }
    // Restores the order by week and game that parseLedger gives, since new rows were added at the
    // end.
    std::sort(games.begin(), games.end(), [](const LedgerGame& a, const LedgerGame& b) {
        return std::pair{a.week, a.game} < std::pair{b.week, b.game};
    });
    pending.clear();
    pendingChange = 0;
}

std::string formatJournalRow(const LedgerGame& row, std::uint64_t change) {
    std::string line = formatLedgerRow(row);
    // Inserted before the line end: change 7 makes the row end in ",7", and change 0 leaves the
    // field empty, which marks a row outside any change.
    line.insert(line.size() - 1, "," + (change > 0 ? std::to_string(change) : std::string()));
    return line;
}

std::string formatChangeDone(std::uint64_t change) {
    // The commas leave the other columns empty, which parseLedger requires before it takes a row
    // for a final one. The one before the number starts the change column.
    return std::string(kDoneKind) + std::string(column::Count - 1, ',') + "," +
           std::to_string(change) + "\n";
}

// Every field is followed by a comma, and the comma after the last one becomes the line end. The
// order of the calls has to match the column enum.
std::string formatLedgerRow(const LedgerGame& row) {
    std::string line;
    auto field = [&line](std::string_view text) {
        line += text;
        line += ',';
    };
    auto projection = [&](const std::optional<LedgerProjection>& p) {
        field(p ? shortestDecimal(p->visitor) : "");
        field(p ? shortestDecimal(p->home) : "");
    };
    field(wordOf(kKinds, row.kind));
    field(std::to_string(row.week));
    field(std::to_string(row.game));
    // Anything that would break the row or a spreadsheet's reading of it is left out.
    std::string date;
    for (char c : row.date) {
        if (isDateCharacter(c)) {
            date += c;
        }
    }
    field(date);
    field(std::to_string(row.visitor));
    field(isTeamNumber(row.visitor) ? trimmedName(row.visitor) : "");
    field(std::to_string(row.home));
    field(isTeamNumber(row.home) ? trimmedName(row.home) : "");
    field(shortestDecimal(row.homeSpread));
    field(shortestDecimal(row.homeField));
    projection(row.pointsPerYard);
    projection(row.sumOfAverages);
    field(wordOf(kSides, row.play));
    field(wordOf(kSides, row.betSide));
    field(std::to_string(row.bet));
    field(std::to_string(row.vigPercent));
    if (row.kind == LedgerKind::Result && row.result) {
        const auto& r = *row.result;
        field(std::to_string(r.visitorScore));
        field(std::to_string(r.homeScore));
        field(wordOf(kCovers, r.cover));
        field(wordOf(kOutcomes, r.bet));
        field(wordOf(kOutcomes, r.play));
        field(formatCents(r.moneyCents));
    } else {
        // One comma for each of the six result columns, from the visitor's score to the money.
        line += ",,,,,,";
    }
    line.back() = '\n';
    return line;
}

// Reads the file line by line and keeps the latest row of each game. Suppose two rows carry change
// 3: they wait in open and move to last when the final row of change 3 comes. If a row of change 4
// comes first, the two are given up. A row without a change number counts at once and leaves the
// waiting ones alone.
Ledger parseLedger(std::string_view text, std::string_view fileName) {
    Ledger ledger;
    static const std::vector<std::string> header = *splitCsvLine(kLedgerHeader);
    static const std::vector<std::string> fileHeader = *splitCsvLine(kLedgerFileHeader);
    // Keyed by week and game, so a later row replaces an earlier one and the games come out in
    // order.
    std::map<std::pair<int, int>, LedgerGame> last;
    // The rows of the change being read, until its final row counts them.
    std::uint64_t openChange = 0;
    std::vector<LedgerGame> open;
    // One row of the file: outside any change it counts at once; a change's rows count with
    // its final row.
    const auto readRow = [&](int lineNumber, std::vector<std::string> fields) {
        std::uint64_t change = 0;
        if (ledger.journal) {
            // With the change column a row has one field more. It is taken off here, so the rest
            // can go to parseRowFields, which expects a row without it.
            if (fields.size() != column::Count + 1) {
                throw LedgerError(std::string(fileName), lineNumber,
                                  std::to_string(fields.size()) + " fields where " +
                                      std::to_string(column::Count + 1) + " are expected");
            }
            const std::string changeText = std::move(fields.back());
            fields.pop_back();
            if (!changeText.empty()) {
                const auto number = changeNumber(changeText);
                if (!number) {
                    throw LedgerError(std::string(fileName), lineNumber,
                                      "change " + quotedText(changeText) + ": not a change number");
                }
                change = *number;
            }
            if (fields[column::Kind] == kDoneKind &&
                std::all_of(fields.begin() + 1, fields.end(),
                            [](const std::string& f) { return f.empty(); })) {
                if (change == 0) {
                    throw LedgerError(std::string(fileName), lineNumber,
                                      "a final row without its change number");
                }
                // A final row whose rows were taken out by hand closes nothing.
                ledger.lastChange = std::max(ledger.lastChange, change);
                // Only the change being collected can be closed. Its rows replace what stood for
                // the same games before, all of them together.
                if (change == openChange) {
                    for (auto& row : open) {
                        last[{row.week, row.game}] = std::move(row);
                    }
                    open.clear();
                    openChange = 0;
                }
                return;
            }
        }
        LedgerGame row = parseRowFields(fileName, lineNumber, fields);
        if (change == 0) {
            last[{row.week, row.game}] = std::move(row);
            return;
        }
        if (change != openChange) {
            // A change's rows stand together: one left without its final row never counts.
            open.clear();
            openChange = change;
        }
        // Counts unfinished changes too, so this is the highest number read so far, whether or not
        // its final row came.
        ledger.lastChange = std::max(ledger.lastChange, change);
        open.push_back(std::move(row));
    };
    CsvLines lines(text);
    int lineNumber = 0;
    while (const auto line = lines.next()) {
        ++lineNumber;
        // A last line without its line end is a write cut short unless it reads as a whole
        // line: then it is kept, and the next append starts a new line after it.
        if (lineNumber == 1) {
            const auto fields = splitCsvLine(line->text);
            if (fields == fileHeader) {
                ledger.journal = true;
            } else if (fields == header) {
                ledger.journal = false;
            } else {
                if (!line->complete) {
                    return Ledger{};  // a first write cut short inside its header
                }
                throw LedgerError(
                    std::string(fileName), 1,
                    "the header line is not \"" + std::string(kLedgerFileHeader) + "\"");
            }
        } else if (!line->text.empty()) {
            try {
                auto fields = splitCsvLine(line->text);
                if (!fields) {
                    throw LedgerError(std::string(fileName), lineNumber, "a quote is left open");
                }
                readRow(lineNumber, std::move(*fields));
            } catch (const LedgerError&) {
                // Tolerance ends with the last line: a complete line that cannot be read stops the
                // whole reading, rather than being skipped with its game silently lost.
                if (line->complete) {
                    throw;
                }
                break;  // torn: the next append writes over it
            }
        }
        // Moved on only once the line has been accepted, empty lines included. After the break
        // above it still points at the start of the cut line, which the next append replaces.
        ledger.appendOffset = line->next;
        ledger.lastLineOpen = !line->complete;
    }
    for (auto& [key, row] : last) {
        ledger.games.push_back(std::move(row));
    }
    // Offered as pending only when no higher change number was seen. If change 4 is open and a
    // lone final row of change 5 follows, its rows are not offered.
    if (openChange != 0 && openChange == ledger.lastChange) {
        ledger.pending = std::move(open);
        ledger.pendingChange = openChange;
    }
    return ledger;
}

Ledger readLedger(LedgerStorage& storage) {
    auto text = storage.load();
    // No file yet is an ordinary start: the result is an empty ledger, and the first append
    // creates the header.
    if (!text) {
        return {};
    }
    if (text->size() > kLargestLedgerBytes) {
        throw ledgerTooLarge(storage.name(), text->size());
    }
    return parseLedger(*text, storage.name());
}

// Looks for the first result row that cannot belong to the league file at hand and gives the
// reason as the rest of a sentence. Results of weeks before the stored one are passed over,
// because the league file holds the games of one week only. Stored and dropped rows are not
// compared either.
std::optional<std::string> ledgerDisagreement(const Ledger& ledger, int storedWeek,
                                              std::span<const GameRecord> slots) {
    auto gameText = [](int visitor, int home) {
        return (isTeamNumber(visitor) ? trimmedName(visitor) : std::to_string(visitor)) + " at " +
               (isTeamNumber(home) ? trimmedName(home) : std::to_string(home));
    };
    for (const LedgerGame& row : ledger.games) {
        if (row.kind != LedgerKind::Result) {
            continue;
        }
        const std::string which =
            "week " + std::to_string(row.week) + " game " + std::to_string(row.game);
        if (row.week > storedWeek) {
            return "it holds the result of " + which + " (" + gameText(row.visitor, row.home) +
                   "), and " + std::string(kLeagueFileName) + " has " +
                   (storedWeek < 1 ? std::string("no week stored")
                                   : "week " + std::to_string(storedWeek) + " stored");
        }
        // Game numbers count from 1 and the slots from 0. A game beyond the slots given is passed
        // over.
        const auto slot = static_cast<std::size_t>(row.game - 1);
        if (row.week == storedWeek && slot < slots.size() && !sameStoredGame(row, slots[slot])) {
            const GameRecord& stored = slots[slot];
            // Different teams are named first, as that says more than a differing spread or bet.
            if (stored.visitor != row.visitor || stored.home != row.home) {
                return "its result of " + which + " is of " + gameText(row.visitor, row.home) +
                       ", and " + std::string(kLeagueFileName) + "'s game " +
                       std::to_string(row.game) + " is " + gameText(stored.visitor, stored.home);
            }
            return "its result of " + which + " (" + gameText(row.visitor, row.home) +
                   ") is of another spread, home field, play or bet than " +
                   std::string(kLeagueFileName) + " holds";
        }
    }
    return std::nullopt;
}

// Each row is written as stored and without a result, whatever the caller passed. As the last row
// of a game counts, this also replaces a result the ledger held for it.
void recordStoredWeek(LedgerStorage& storage, const std::vector<LedgerGame>& rows) {
    const Ledger ledger = readLedger(storage);
    std::vector<LedgerGame> stored = rows;
    for (auto& row : stored) {
        row.kind = LedgerKind::Stored;
        row.result.reset();
    }
    append(storage, ledger, stored);
}

// The row has to carry its result, and append refuses it if the outcomes or the money do not
// follow from the bet and the side that covered.
void recordResult(LedgerStorage& storage, const LedgerGame& row) {
    if (!row.result) {
        throw LedgerError(storage.name(), 0, "a reviewed game without its result");
    }
    const Ledger ledger = readLedger(storage);
    LedgerGame result = row;
    result.kind = LedgerKind::Result;
    append(storage, ledger, {result});
}

// Repeats the last known row of each game as dropped, without its result, so the history stays in
// the file. Games without a row and those already dropped are skipped, so a second call writes
// nothing and returns 0.
int markDropped(LedgerStorage& storage, int week, const std::vector<int>& games) {
    const Ledger ledger = readLedger(storage);
    std::vector<LedgerGame> dropped;
    for (int game : games) {
        const LedgerGame* row = ledger.find(week, game);
        if (row != nullptr && row->kind != LedgerKind::Dropped) {
            dropped.push_back(*row);
            dropped.back().kind = LedgerKind::Dropped;
            dropped.back().result.reset();
        }
    }
    append(storage, ledger, dropped);
    return static_cast<int>(dropped.size());
}

}  // namespace linesmith::league
