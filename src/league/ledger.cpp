#include "league/ledger.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "league/teams.h"

namespace linesmith::league {

const std::string_view kLedgerHeader =
    "kind,week,game,date,visitor_no,visitor,home_no,home,home_spread,home_field,ppy_visitor,"
    "ppy_home,soa_visitor,soa_home,play,bet_side,bet,vig,visitor_score,home_score,ats,"
    "bet_result,play_result,money";
const std::string_view kLedgerFileHeader =
    "kind,week,game,date,visitor_no,visitor,home_no,home,home_spread,home_field,ppy_visitor,"
    "ppy_home,soa_visitor,soa_home,play,bet_side,bet,vig,visitor_score,home_score,ats,"
    "bet_result,play_result,money,change";

namespace {

// The ledger's columns by position.
namespace column {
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

constexpr int kLargestBet = 99999;
constexpr int kLargestScore = 99;
constexpr std::size_t kLargestLedger = 16u << 20;
constexpr std::string_view kDoneKind = "done";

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
constexpr std::array<Word<LedgerOutcome>, 4> kOutcomes{{
    {LedgerOutcome::None, ""},
    {LedgerOutcome::Won, "won"},
    {LedgerOutcome::Lost, "lost"},
    {LedgerOutcome::Push, "push"},
}};

template <typename Enum, std::size_t N>
std::string_view wordOf(const std::array<Word<Enum>, N>& words, Enum value) {
    for (const auto& w : words) {
        if (w.value == value) {
            return w.text;
        }
    }
    return words[0].text;
}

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

std::string shortestDecimal(float value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

std::string formatCents(std::int64_t cents) {
    const std::int64_t whole = cents < 0 ? -cents : cents;
    char text[40];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "",
                  static_cast<long long>(whole / 100), static_cast<long long>(whole % 100));
    return text;
}

namespace {

std::string trimmedName(int team) {
    std::string name(fixedTeamName(team));
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name;
}

std::optional<long> wholeNumber(std::string_view text) {
    long value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> decimal(std::string_view text) {
    float value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// "-55.00" -> -5500: an optional minus, digits, a point and exactly two digits.
std::optional<std::int64_t> cents(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    if (point == std::string_view::npos || point == 0 || point > 12 || text.size() != point + 3) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == point) {
            continue;
        }
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// Printable ASCII but the comma and the quote: a date is written as MM/DD/YY, and a
// spreadsheet may have saved it in another form.
bool isDateCharacter(char c) {
    return c >= 0x20 && c < 0x7f && c != ',' && c != '"';
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const auto comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

class RowReader {
  public:
    RowReader(std::string_view file, int line, const std::vector<std::string_view>& fields)
        : file_(file), line_(line), fields_(fields) {}

    [[noreturn]] void fail(int column, std::string_view what) const {
        const auto header = splitFields(kLedgerHeader);
        throw LedgerError(std::string(file_), line_,
                          std::string(header[static_cast<std::size_t>(column)]) + " \"" +
                              std::string(fields_[static_cast<std::size_t>(column)]) +
                              "\": " + std::string(what));
    }
    std::string_view text(int column) const { return fields_[static_cast<std::size_t>(column)]; }
    bool empty(int column) const { return text(column).empty(); }

    int integer(int column, long low, long high) const {
        auto value = wholeNumber(text(column));
        if (!value || *value < low || *value > high) {
            fail(column,
                 "not a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        }
        return static_cast<int>(*value);
    }
    float real(int column) const {
        auto value = decimal(text(column));
        if (!value) {
            fail(column, "not a number");
        }
        return *value;
    }
    template <typename Enum, std::size_t N>
    Enum word(int column, const std::array<Word<Enum>, N>& words) const {
        auto value = valueOf(words, text(column));
        if (!value) {
            std::string allowed;
            for (const auto& w : words) {
                if (!w.text.empty()) {
                    allowed += (allowed.empty() ? "" : ", ") + std::string(w.text);
                }
            }
            fail(column, "not one of " + allowed);
        }
        return *value;
    }
    std::optional<LedgerProjection> projection(int visitorColumn, int homeColumn) const {
        if (empty(visitorColumn) && empty(homeColumn)) {
            return std::nullopt;
        }
        return LedgerProjection{real(visitorColumn), real(homeColumn)};
    }

  private:
    std::string_view file_;
    int line_;
    const std::vector<std::string_view>& fields_;
};

LedgerOutcome expectedOutcome(LedgerSide side, LedgerCover cover) {
    if (side == LedgerSide::None) {
        return LedgerOutcome::None;
    }
    if (cover == LedgerCover::Push) {
        return LedgerOutcome::Push;
    }
    const bool homeCovered = cover == LedgerCover::Home;
    return (side == LedgerSide::Home) == homeCovered ? LedgerOutcome::Won : LedgerOutcome::Lost;
}

LedgerGame parseRow(std::string_view file, int line, std::string_view text) {
    const auto fields = splitFields(text);
    if (fields.size() != column::Count) {
        throw LedgerError(std::string(file), line,
                          std::to_string(fields.size()) + " fields where " +
                              std::to_string(column::Count) + " are expected");
    }
    const RowReader r(file, line, fields);
    LedgerGame row;
    row.kind = r.word(column::Kind, kKinds);
    row.week = r.integer(column::Week, 1, kSeasonWeeks);
    row.game = r.integer(column::Game, 1, kGameSlots);
    row.date = std::string(r.text(column::Date));
    if (!std::all_of(row.date.begin(), row.date.end(), isDateCharacter)) {
        r.fail(column::Date, "not a date");
    }
    row.visitor = r.integer(column::VisitorNo, 1, kTeamCount);
    row.home = r.integer(column::HomeNo, 1, kTeamCount);
    row.homeSpread = r.real(column::HomeSpread);
    row.homeField = r.real(column::HomeField);
    row.pointsPerYard = r.projection(column::PpyVisitor, column::PpyHome);
    row.sumOfAverages = r.projection(column::SoaVisitor, column::SoaHome);
    row.play = r.word(column::Play, kSides);
    row.betSide = r.word(column::BetSide, kSides);
    row.bet = r.integer(column::Bet, 0, kLargestBet);
    row.vigPercent = r.integer(column::Vig, 0, 10);
    if (row.vigPercent != 0 && row.vigPercent != 10) {
        r.fail(column::Vig, "the vig is 0 or 10");
    }
    if (row.kind != LedgerKind::Result) {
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
    if (result.bet != expectedOutcome(row.betSide, result.cover)) {
        r.fail(column::BetResult, "does not follow from the bet side and who covered");
    }
    if (result.play != expectedOutcome(row.play, result.cover)) {
        r.fail(column::PlayResult, "does not follow from the play and who covered");
    }
    auto amount = cents(r.text(column::Money));
    if (!amount) {
        r.fail(column::Money, "not an amount with two decimals");
    }
    result.moneyCents = *amount;
    row.result = result;
    return row;
}

void append(LedgerStorage& storage, const Ledger& ledger, const std::vector<LedgerGame>& rows) {
    if (rows.empty()) {
        return;
    }
    std::string bytes;
    if (ledger.appendOffset == 0) {
        bytes = std::string(kLedgerFileHeader) + "\n";
    }
    for (const auto& row : rows) {
        std::string line = formatLedgerRow(row);
        // What is written must read back: a row out of range is refused before the file.
        parseRow(storage.name(), 0, std::string_view(line).substr(0, line.size() - 1));
        if (ledger.appendOffset == 0 || ledger.journal) {
            line.insert(line.size() - 1, ",");
        }
        bytes += line;
    }
    storage.writeFrom(ledger.appendOffset, bytes);
}

// "12" -> 12: a change number, 1 or more.
std::optional<std::uint64_t> changeNumber(std::string_view text) {
    std::uint64_t value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end || value == 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

LedgerError::LedgerError(std::string file, int line, const std::string& reason)
    : std::runtime_error(file + (line > 0 ? ", line " + std::to_string(line) : std::string()) +
                         ": " + reason),
      file_(std::move(file)),
      line_(line),
      reason_(reason) {}

void MemoryLedgerStorage::writeFrom(std::uint64_t offset, std::string_view bytes) {
    if (failWrites) {
        throw LedgerError(name(), 0, "Cannot write (test)");
    }
    std::string text = contents.value_or("");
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
    return std::isfinite(vig) && std::lround(vig * 100.0f) == 10 ? 10 : 0;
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
    row.homeSpread = sides.play == Side::Visitor ? negatedSpread(game.spread) : game.spread;
    row.homeField = game.homeAdvantage;
    row.bet = storedInteger(game.bet);
    row.vigPercent = vigPercent;
    return row;
}

bool fitsLedger(const LedgerGame& row) {
    const std::string line = formatLedgerRow(row);
    try {
        parseRow(kLedgerFileName, 0, std::string_view(line).substr(0, line.size() - 1));
        return true;
    } catch (const LedgerError&) {
        return false;
    }
}

bool sameStoredGame(const LedgerGame& row, const GameRecord& game) {
    return row.home == game.home && row.visitor == game.visitor &&
           row.gameCode() == game.gameCode && row.storedSpread() == game.spread &&
           row.homeField == game.homeAdvantage && row.bet == storedInteger(game.bet);
}

const LedgerGame* Ledger::find(int week, int game) const {
    for (const auto& g : games) {
        if (g.week == week && g.game == game) {
            return &g;
        }
    }
    return nullptr;
}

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
    std::sort(games.begin(), games.end(), [](const LedgerGame& a, const LedgerGame& b) {
        return std::pair{a.week, a.game} < std::pair{b.week, b.game};
    });
    pending.clear();
    pendingChange = 0;
}

std::string formatJournalRow(const LedgerGame& row, std::uint64_t change) {
    std::string line = formatLedgerRow(row);
    line.insert(line.size() - 1, "," + (change > 0 ? std::to_string(change) : std::string()));
    return line;
}

std::string formatChangeDone(std::uint64_t change) {
    return std::string(kDoneKind) + std::string(column::Count - 1, ',') + "," +
           std::to_string(change) + "\n";
}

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
        line += ",,,,,,";
    }
    line.back() = '\n';
    return line;
}

Ledger parseLedger(std::string_view text, std::string_view fileName) {
    Ledger ledger;
    const auto lastNewline = text.rfind('\n');
    if (lastNewline == std::string_view::npos) {
        return ledger;  // empty, or a first write cut short
    }
    ledger.appendOffset = lastNewline + 1;
    std::map<std::pair<int, int>, LedgerGame> last;
    // The rows of the change being read, until its final row counts them.
    std::uint64_t openChange = 0;
    std::vector<LedgerGame> open;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < ledger.appendOffset) {
        const auto end = text.find('\n', start);
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);  // saved again by a spreadsheet with CRLF line ends
        }
        if (lineNumber == 1) {
            if (line == kLedgerFileHeader) {
                ledger.journal = true;
            } else if (line == kLedgerHeader) {
                ledger.journal = false;
            } else {
                throw LedgerError(
                    std::string(fileName), 1,
                    "the header line is not \"" + std::string(kLedgerFileHeader) + "\"");
            }
            continue;
        }
        if (line.empty()) {
            continue;
        }
        std::uint64_t change = 0;
        if (ledger.journal) {
            const auto fields =
                static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
            if (fields != column::Count + 1) {
                throw LedgerError(std::string(fileName), lineNumber,
                                  std::to_string(fields) + " fields where " +
                                      std::to_string(column::Count + 1) + " are expected");
            }
            const auto comma = line.rfind(',');
            const std::string_view changeText = line.substr(comma + 1);
            line = line.substr(0, comma);
            if (!changeText.empty()) {
                const auto number = changeNumber(changeText);
                if (!number) {
                    throw LedgerError(
                        std::string(fileName), lineNumber,
                        "change \"" + std::string(changeText) + "\": not a change number");
                }
                change = *number;
            }
            if (line.starts_with(kDoneKind) &&
                line.substr(kDoneKind.size()) == std::string(column::Count - 1, ',')) {
                if (change == 0) {
                    throw LedgerError(std::string(fileName), lineNumber,
                                      "a final row without its change number");
                }
                // A final row whose rows were taken out by hand closes nothing.
                ledger.lastChange = std::max(ledger.lastChange, change);
                if (change != openChange) {
                    continue;
                }
                for (auto& row : open) {
                    last[{row.week, row.game}] = std::move(row);
                }
                open.clear();
                openChange = 0;
                continue;
            }
        }
        LedgerGame row = parseRow(fileName, lineNumber, line);
        if (change == 0) {
            last[{row.week, row.game}] = std::move(row);
            continue;
        }
        if (change != openChange) {
            // A change's rows stand together: one left without its final row never counts.
            open.clear();
            openChange = change;
        }
        ledger.lastChange = std::max(ledger.lastChange, change);
        open.push_back(std::move(row));
    }
    for (auto& [key, row] : last) {
        ledger.games.push_back(std::move(row));
    }
    if (openChange != 0 && openChange == ledger.lastChange) {
        ledger.pending = std::move(open);
        ledger.pendingChange = openChange;
    }
    return ledger;
}

Ledger readLedger(LedgerStorage& storage) {
    auto text = storage.load();
    if (!text) {
        return {};
    }
    if (text->size() > kLargestLedger) {
        throw LedgerError(storage.name(), 0,
                          std::to_string(text->size()) + " bytes, too large for a ledger");
    }
    return parseLedger(*text, storage.name());
}

void recordStoredWeek(LedgerStorage& storage, const std::vector<LedgerGame>& rows) {
    const Ledger ledger = readLedger(storage);
    std::vector<LedgerGame> stored = rows;
    for (auto& row : stored) {
        row.kind = LedgerKind::Stored;
        row.result.reset();
    }
    append(storage, ledger, stored);
}

void recordResult(LedgerStorage& storage, const LedgerGame& row) {
    if (!row.result) {
        throw LedgerError(storage.name(), 0, "a reviewed game without its result");
    }
    const Ledger ledger = readLedger(storage);
    LedgerGame result = row;
    result.kind = LedgerKind::Result;
    append(storage, ledger, {result});
}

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
