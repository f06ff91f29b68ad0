/*
 * Turns the fixed records of the league file into typed values and back, by way of one buffer
 * shared by all calls. A typed read loads a record and decodes its fields; a typed write loads the
 * record, changes some fields and writes the whole buffer back. The load has to come first, or
 * bytes of the record used before would land in this one. Because typed calls replace the buffer,
 * none may stand between a caller's own readRecord and writeRecord.
 */
#include "league/league_file.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "league/limits.h"
#include "league/mbf.h"
#include "league/money.h"

namespace linesmith::league {
namespace {

constexpr int kFieldCount = 7;
// Each offset is the sum of the widths before it, and the last field ends at 28 + 4 = 32, the
// record length. The two tables have to change together.
constexpr std::array<int, kFieldCount> kFieldOffset{0, 8, 12, 16, 20, 24, 28};
constexpr std::array<int, kFieldCount> kFieldWidth{8, 4, 4, 4, 4, 4, 4};
constexpr int kMaxScrambleKey = 44;

// Guards the offset and width tables, which are indexed by the field number without a further
// check.
void checkField(int field) {
    if (field < 0 || field >= kFieldCount) {
        throw std::out_of_range("league record field " + std::to_string(field));
    }
}

// Records count from 1. Record 0 would make the offset computed from record - 1 negative, and the
// cast to unsigned would turn it into a huge one.
void checkRecord(int record) {
    if (record < 1 || record > kLeagueRecordCount) {
        throw std::out_of_range("league record " + std::to_string(record));
    }
}

void checkTeam(int team) {
    if (!isTeamNumber(team)) {
        throw std::out_of_range("team number " + std::to_string(team));
    }
}

// The game records lie between two others: slot 0 would reach the week header (record 30) and slot
// 15 the season totals (record 45).
void checkSlot(int slot) {
    if (slot < 1 || slot > kGameSlots) {
        throw std::out_of_range("game slot " + std::to_string(slot));
    }
}

int digitValue(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Leading decimal digits of a text (blanks before them skipped); none gives 0.
int leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Capped at every digit, so a long run of digits cannot overflow: the largest intermediate
        // value is 99999 * 10 + 9.
        value = std::min(value * 10 + (text[i] - '0'), 99999);
    }
    return value;
}

}  // namespace

// The key copy changes as it is used: with a key of 6 characters and 8 data bytes, bytes 6 and 7
// come back to key bytes 0 and 1, which have then been increased twice. A second call starts from
// the unchanged key again, makes the same sequence and so restores the data.
std::string scrambleDate(std::string_view data, std::string_view key, std::uint8_t step) {
    std::string out(data);
    if (key.empty() || key.size() > kMaxScrambleKey || data.empty()) {
        return out;
    }
    std::string working(key);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto& k = working[i % working.size()];
        k = static_cast<char>(static_cast<std::uint8_t>(k) + step);
        out[i] =
            static_cast<char>(static_cast<std::uint8_t>(out[i]) ^ static_cast<std::uint8_t>(k));
    }
    return out;
}

// Splits at the first two hyphens. The last number ends at its first non-digit, so padding blanks
// after it do no harm, and "12-3-1-9" reads as 12, 3 and 1.
std::optional<SpreadRecord> parseSpreadRecord(std::string_view text) {
    const auto first = text.find('-');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const auto second = text.find('-', first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    return SpreadRecord{leadingNumber(text.substr(0, first)),
                        leadingNumber(text.substr(first + 1, second - first - 1)),
                        leadingNumber(text.substr(second + 1))};
}

// One tie digit keeps the text within the 8-byte field while wins and losses have at most two
// digits each: "10-12-3" takes 7 characters.
std::string formatSpreadRecord(const SpreadRecord& record) {
    return std::to_string(record.wins) + "-" + std::to_string(record.losses) + "-" +
           static_cast<char>('0' + std::abs(record.ties) % 10);
}

// Longer numbers lose their leading digits, so 123 gives "23". The result has two characters for
// any value, which keeps the fixed positions of the header's text fields.
std::string twoCharacterNumber(int value) {
    const std::string text = std::to_string(value);
    if (text.size() >= 2) {
        return text.substr(text.size() - 2);
    }
    return " " + text;
}

// A character that is absent counts as 0 in its place, so the one-character text "5" reads as 50.
// Callers pass exactly two characters to get the number they expect.
int readTwoCharacterNumber(std::string_view text) {
    int value = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        value = value * 10 + (i < text.size() ? digitValue(text[i]) : 0);
    }
    return value;
}

// The parts make exactly 4 characters whatever the input, the width of header field 4, so
// writeTextField neither cuts nor pads them. readHeader and firstImplausibleRecord take the tag
// apart at the same positions.
std::string formatWeekTag(int vigDigit, int week, int statsView) {
    std::string tag;
    tag.push_back(static_cast<char>('0' + std::abs(vigDigit) % 10));
    tag += twoCharacterNumber(week);
    tag.push_back(static_cast<char>('0' + std::abs(statsView) % 10));
    return tag;
}

// The range is tested before rounding, so lround gets only values that fit. Halves round away from
// zero: 2.5 gives 3 and -2.5 gives -3.
int storedInteger(float value) {
    if (!std::isfinite(value) || value < -32768.0f || value > 32767.0f) {
        return 0;
    }
    return static_cast<int>(std::lround(value));
}

LeagueFile::LeagueFile(std::unique_ptr<RecordDevice> device) : device_(std::move(device)) {}

void LeagueFile::readRecord(int record) {
    checkRecord(record);
    // Cleared first, so that a record past the end of the file cannot show what the previous
    // record left in the buffer.
    buffer_.fill(0);
    // Record 1 starts at byte 0, so record 30 starts at 29 * 32 = 928.
    device_->readAt(static_cast<std::uint64_t>(record - 1) * kLeagueRecordLength, buffer_);
}

void LeagueFile::writeRecord(int record) {
    checkRecord(record);
    device_->writeAt(static_cast<std::uint64_t>(record - 1) * kLeagueRecordLength, buffer_);
}

float LeagueFile::readNumber(int field) const {
    checkField(field);
    return fromMbf(std::span<const std::uint8_t, 4>(buffer_.data() + kFieldOffset[field], 4));
}

// On field 0 this sets bytes 0-3 only and leaves bytes 4-7 as they are.
void LeagueFile::writeNumber(int field, float value) {
    checkField(field);
    const MbfBytes bytes = toMbf(value);
    std::copy(bytes.begin(), bytes.end(), buffer_.begin() + kFieldOffset[field]);
}

std::string LeagueFile::readTextField(int field) const {
    checkField(field);
    const auto* begin = buffer_.data() + kFieldOffset[field];
    return std::string(begin, begin + kFieldWidth[field]);
}

void LeagueFile::writeTextField(int field, std::string_view text) {
    checkField(field);
    const auto width = static_cast<std::size_t>(kFieldWidth[field]);
    for (std::size_t i = 0; i < width; ++i) {
        buffer_[kFieldOffset[field] + i] =
            static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
    }
}

// 45 records of 32 bytes make 1440 bytes. A longer file counts as complete too.
bool LeagueFile::isComplete() const {
    return device_->size() >= static_cast<std::uint64_t>(kLeagueRecordCount) * kLeagueRecordLength;
}

// Goes through the records in file order and stops at the first that fails a test. The date
// record, the teams' spread texts and the review marks take no part. It loads record after record
// into the shared buffer, so whatever a caller had there is gone afterwards.
std::optional<int> LeagueFile::firstImplausibleRecord() {
    // The largest the program can enter: four-digit totals (the review then adds at most 99
    // points a game), five-digit bets, spreads of 21.5, a home field of 10; a week's money
    // and counts are bounded by 14 such bets or games, the season's by far fewer than 100
    // such weeks (room for weeks run and reviewed again).
    constexpr float kLargestWeekProfit = kGameSlots * kLargestBet * 1.1f;
    constexpr float kLargestPriorProfit = 100 * kLargestWeekProfit;
    constexpr float kLargestWeekCount = kGameSlots;
    constexpr float kLargestSeasonCount = 100 * kGameSlots;
    // Tests a field of whichever record was read last, so each group of calls relies on the
    // readRecord before it.
    const auto within = [this](int field, float low, float high) {
        const float value = readNumber(field);
        return std::isfinite(value) && value >= low && value <= high;
    };
    for (int team = 1; team <= kTeamCount; ++team) {
        readRecord(team);
        for (int field = 1; field <= 6; ++field) {
            if (!within(field, 0, kLargestStoredTotal)) {
                return team;
            }
        }
    }
    readRecord(kWeekHeaderRecord);
    const std::string tag = readTextField(4);
    const int vigDigit = digitValue(tag[0]);
    const int view = digitValue(tag[3]);
    const int week = readTwoCharacterNumber(std::string_view(tag).substr(1, 2));
    // Non-digits in the tag were read as 0 above, so a tag of four blanks gives vig 0, week 0 and
    // view 0 and passes.
    if (vigDigit > 1 || view > 1 || week > kAfterLastWeek ||
        !within(1, -kLargestWeekProfit, kLargestWeekProfit) ||
        !within(2, -kLargestPriorProfit, kLargestPriorProfit) || !within(3, 0, kLargestWeekCount) ||
        !within(5, 0, kLargestWeekCount) || !within(6, 0, kLargestSeasonCount)) {
        return kWeekHeaderRecord;
    }
    for (int slot = 1; slot <= kGameSlots; ++slot) {
        const int record = kWeekHeaderRecord + slot;
        readRecord(record);
        // Team number 0 and code 0 are allowed because a slot the week does not fill is a record
        // of zeros.
        if (!within(kTextField, 0, kTeamCount) || !within(1, 0, kTeamCount) ||
            !within(2, -kLargestSpread, kLargestSpread) || !within(3, 0, kLargestHomeField) ||
            !within(4, 0, kLargestBet) || !within(5, 0, 9)) {
            return record;
        }
    }
    readRecord(kSeasonTotalsRecord);
    for (int field = 1; field <= 5; ++field) {
        if (!within(field, 0, kLargestSeasonCount)) {
            return kSeasonTotalsRecord;
        }
    }
    return std::nullopt;
}

// Entry i of kTotals belongs to field i + 1, so the order of that table is part of the file
// format: reordering it would give stored numbers another meaning. writeTeamTotals uses the same
// pairing.
TeamRecord LeagueFile::readTeam(int team) {
    checkTeam(team);
    readRecord(team);
    TeamRecord record{readTextField(kTextField), {}};
    for (std::size_t i = 0; i < kTotals.size(); ++i) {
        record.stats.*kTotals[i].field = readNumber(static_cast<int>(i) + 1);
    }
    return record;
}

void LeagueFile::writeTeamTotals(int team, const TeamStats& stats) {
    checkTeam(team);
    readRecord(team);
    for (std::size_t i = 0; i < kTotals.size(); ++i) {
        writeNumber(static_cast<int>(i) + 1, stats.*kTotals[i].field);
    }
    writeRecord(team);
}

void LeagueFile::writeSpreadRecord(int team, std::string_view text) {
    checkTeam(team);
    readRecord(team);
    writeTextField(kTextField, text);
    writeRecord(team);
}

// Both changes go out in one write, so the spread text and the points stay in step. The points are
// added to the stored ones (120 stored and 24 scored give 144), so a second call for the same game
// would count it twice.
void LeagueFile::addReviewedGame(int team, std::string_view spreadRecord, float pointsFor,
                                 float pointsAgainst) {
    checkTeam(team);
    readRecord(team);
    writeTextField(kTextField, spreadRecord);
    writeNumber(5, readNumber(5) + pointsFor);
    writeNumber(6, readNumber(6) + pointsAgainst);
    writeRecord(team);
}

std::string LeagueFile::readDate() {
    readRecord(kDateRecord);
    return scrambleDate(readTextField(kTextField));
}

void LeagueFile::writeDate(std::string_view dateText) {
    readRecord(kDateRecord);
    std::string text(dateText.substr(0, 8));
    // Padded before scrambling, not after: blanks that writeTextField added to a short scrambled
    // text would not descramble to blanks.
    text.resize(8, ' ');
    writeTextField(kTextField, scrambleDate(text));
    writeRecord(kDateRecord);
}

WeekHeader LeagueFile::readHeader() {
    readRecord(kWeekHeaderRecord);
    const std::string counters = readTextField(kTextField);
    const std::string tag = readTextField(4);
    WeekHeader header;
    header.correctPicks = readTwoCharacterNumber(std::string_view(counters).substr(0, 2));
    header.correctBets = readTwoCharacterNumber(std::string_view(counters).substr(2, 2));
    header.decidedBets = readTwoCharacterNumber(std::string_view(counters).substr(4, 2));
    header.decidedPicks = readTwoCharacterNumber(std::string_view(counters).substr(6, 2));
    header.weekProfit = readNumber(1);
    header.priorProfit = readNumber(2);
    header.betPushes = storedInteger(readNumber(3));
    header.vigDigit = digitValue(tag[0]);
    header.week = readTwoCharacterNumber(std::string_view(tag).substr(1, 2));
    header.statsView = digitValue(tag[3]);
    header.pickPushes = storedInteger(readNumber(5));
    header.priorCorrectBets = storedInteger(readNumber(6));
    return header;
}

// Shared by the two public header writers, which differ only in the counters text they pass.
void LeagueFile::writeHeaderFields(const WeekHeader& header, std::string_view counters) {
    readRecord(kWeekHeaderRecord);
    writeTextField(kTextField, counters);
    writeNumber(1, header.weekProfit);
    writeNumber(2, header.priorProfit);
    writeNumber(3, static_cast<float>(header.betPushes));
    writeTextField(4, formatWeekTag(header.vigDigit, header.week, header.statsView));
    writeNumber(5, static_cast<float>(header.pickPushes));
    writeNumber(6, static_cast<float>(header.priorCorrectBets));
    writeRecord(kWeekHeaderRecord);
}

// The order of the four counters has to match the positions readHeader uses. Counts of 5, 12, 12
// and 6 become " 51212 6", which fills the 8-byte field exactly.
void LeagueFile::writeHeader(const WeekHeader& header) {
    writeHeaderFields(header, twoCharacterNumber(header.correctPicks) +
                                  twoCharacterNumber(header.correctBets) +
                                  twoCharacterNumber(header.decidedBets) +
                                  twoCharacterNumber(header.decidedPicks));
}

void LeagueFile::writeHeaderWithFreshCounters(const WeekHeader& header) {
    writeHeaderFields(header, kFreshCounters);
}

// The old week's profit, pushes and counters are overwritten here, so they count for the season
// only if they were folded into it and stored beforehand.
void LeagueFile::writeNewWeekHeader(std::string_view weekTag) {
    readRecord(kWeekHeaderRecord);
    writeTextField(kTextField, kFreshCounters);
    writeNumber(1, 0);
    writeNumber(3, 0);
    writeTextField(4, weekTag);
    writeNumber(5, 0);
    writeRecord(kWeekHeaderRecord);
}

void LeagueFile::writeWeekTag(std::string_view weekTag) {
    readRecord(kWeekHeaderRecord);
    writeTextField(4, weekTag);
    writeRecord(kWeekHeaderRecord);
}

GameRecord LeagueFile::readGame(int slot) {
    checkSlot(slot);
    readRecord(kWeekHeaderRecord + slot);
    GameRecord game;
    game.home = storedInteger(readNumber(kTextField));
    game.visitor = storedInteger(readNumber(1));
    game.spread = readNumber(2);
    game.homeAdvantage = readNumber(3);
    game.bet = readNumber(4);
    game.gameCode = storedInteger(readNumber(5));
    game.reviewMark = static_cast<char>(buffer_[kFieldOffset[6]]);
    return game;
}

void LeagueFile::writeGame(int slot, const GameRecord& game) {
    checkSlot(slot);
    readRecord(kWeekHeaderRecord + slot);
    // The home team's number fills only bytes 0-3 of the field. Blanking all 8 first keeps older
    // content out of bytes 4-7.
    writeTextField(kTextField, "");
    writeNumber(kTextField, static_cast<float>(game.home));
    writeNumber(1, static_cast<float>(game.visitor));
    writeNumber(2, game.spread);
    writeNumber(3, game.homeAdvantage);
    writeNumber(4, game.bet);
    writeNumber(5, static_cast<float>(game.gameCode));
    writeTextField(6, std::string(1, game.reviewMark));
    writeRecord(kWeekHeaderRecord + slot);
}

void LeagueFile::writeReviewMark(int slot, char mark) {
    checkSlot(slot);
    readRecord(kWeekHeaderRecord + slot);
    writeTextField(6, std::string(1, mark));
    writeRecord(kWeekHeaderRecord + slot);
}

// Works on the two structures in memory; the caller has to write both records back. As the week's
// own figures stay in the header, calling this twice for one week would add them to the season
// twice.
void foldWeekIntoSeason(WeekHeader& header, SeasonTotals& season, int gamesBet, int picks) {
    header.priorProfit = addDollars(header.priorProfit, header.weekProfit);
    header.priorCorrectBets += header.correctBets;
    season.seasonBets += gamesBet;
    season.seasonBetPushes += header.betPushes;
    season.seasonPickPushes += header.pickPushes;
    season.seasonCorrectPicks += header.correctPicks;
    season.seasonPicks += picks;
}

SeasonTotals LeagueFile::readSeasonTotals() {
    readRecord(kSeasonTotalsRecord);
    // The braces fill the members in the order SeasonTotals declares them, so that order has to
    // stay the same as fields 1 to 5.
    return {storedInteger(readNumber(1)), storedInteger(readNumber(2)),
            storedInteger(readNumber(3)), storedInteger(readNumber(4)),
            storedInteger(readNumber(5))};
}

void LeagueFile::writeSeasonTotals(const SeasonTotals& totals) {
    readRecord(kSeasonTotalsRecord);
    writeNumber(1, static_cast<float>(totals.seasonBets));
    writeNumber(2, static_cast<float>(totals.seasonBetPushes));
    writeNumber(3, static_cast<float>(totals.seasonPickPushes));
    writeNumber(4, static_cast<float>(totals.seasonCorrectPicks));
    writeNumber(5, static_cast<float>(totals.seasonPicks));
    writeRecord(kSeasonTotalsRecord);
}

}  // namespace linesmith::league
