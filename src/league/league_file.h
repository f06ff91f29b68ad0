// FOOTBALL.DAT: the league file of 45 records of 32 bytes, the program's store of the
// season's state. Records are read into and written from one record buffer, field by field
// in explicit byte order; writing always writes the whole buffer, so a field a writer does
// not set keeps what was last read into it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "league/model.h"
#include "league/money.h"
#include "league/record_device.h"

namespace linesmith::league {

inline constexpr std::string_view kLeagueFileName = "FOOTBALL.DAT";
inline constexpr int kLeagueRecordLength = 32;
inline constexpr int kLeagueRecordCount = 45;

// Record numbers.
inline constexpr int kDateRecord = 29;
inline constexpr int kWeekHeaderRecord = 30;
inline constexpr int kFirstGameRecord = 31;  // slot k is record 30 + k
inline constexpr int kSeasonTotalsRecord = 45;

// Fields of a record: 0 is the 8-byte text field (bytes 0-7; as a number, bytes 0-3);
// 1..6 are the 4-byte fields at bytes 8, 12, 16, 20, 24, 28.
inline constexpr int kTextField = 0;

// Review marks (first character of a game record's field 6).
inline constexpr char kMarkNotReviewed = 'N';
inline constexpr char kMarkBetWon = 'W';
inline constexpr char kMarkBetLost = 'L';
inline constexpr char kMarkBetPushed = 'T';
inline constexpr char kMarkReviewed = 'Y';

// The self-inverse scrambling of the date record's text. The key and step are fixed so a
// file written by one run is read by the next.
inline constexpr std::string_view kDateScrambleKey = "GRIDON";
inline constexpr std::uint8_t kDateScrambleStep = 0x1D;
// Byte i is xor-ed with key byte (i mod L) increased by (i div L + 1) * step, modulo 256.
// Does nothing when the key is empty or longer than 44 characters, or the data are empty.
std::string scrambleDate(std::string_view data, std::string_view key = kDateScrambleKey,
                         std::uint8_t step = kDateScrambleStep);

// A team's record against the spread: wins-losses-ties ("3-2-0").
struct SpreadRecord {
    int wins = 0;
    int losses = 0;
    int ties = 0;
    friend bool operator==(const SpreadRecord&, const SpreadRecord&) = default;
};

// "3-2-0   " -> {3, 2, 0}. Each number is read as its leading decimal digits (none reads as
// 0). Empty when the text does not hold two "-" separators.
std::optional<SpreadRecord> parseSpreadRecord(std::string_view text);
// {3, 2, 0} -> "3-2-0" (not padded; the tie count keeps only its last digit).
std::string formatSpreadRecord(const SpreadRecord& record);

// Records 1..28.
struct TeamRecord {
    std::string spreadRecord;  // the raw 8-character text field
    TeamStats stats;
};

// Record 30: the stored week's header.
struct WeekHeader {
    int correctPicks = 0;  // counters of the text field, characters 1-2, 3-4, 5-6, 7-8
    int correctBets = 0;
    int decidedBets = 0;
    int decidedPicks = 0;
    float weekProfit = 0;      // field 1
    float priorProfit = 0;     // field 2
    int betPushes = 0;         // field 3
    int vigDigit = 0;          // field 4, character 1: 1 for a 10 per cent vig, 0 for none
    int week = 0;              // field 4, characters 2-3
    int statsView = 0;         // field 4, character 4
    int pickPushes = 0;        // field 5
    int priorCorrectBets = 0;  // field 6

    // The vig as a fraction: vigDigit / 10.
    float vigFraction() const { return Vig::fromDigit(vigDigit).fraction(); }
};

// The counters text of a fresh week.
inline constexpr std::string_view kFreshCounters = "00000000";

// A counter or week as the right two characters of its decimal text: 5 -> " 5", 12 -> "12".
std::string twoCharacterNumber(int value);
// Two characters read as a number, each non-digit read as 0: " 5" -> 5, "  " -> 0.
int readTwoCharacterNumber(std::string_view text);
// Field 4 of the header: vig digit, week in two characters, view digit ("1 51").
std::string formatWeekTag(int vigDigit, int week, int statsView);

// Records 31..44.
struct GameRecord {
    int home = 0;             // home team number (text field bytes 0-3 as a number)
    int visitor = 0;          // field 1
    float spread = 0;         // field 2: seen from the program's pick
    float homeAdvantage = 0;  // field 3
    float bet = 0;            // field 4
    int gameCode = 0;         // field 5
    char reviewMark = ' ';    // field 6, first character

    // Both team numbers are 1..28.
    bool hasValidTeams() const { return isTeamNumber(home) && isTeamNumber(visitor); }
};

// Record 45.
struct SeasonTotals {
    int seasonBets = 0;          // field 1
    int seasonBetPushes = 0;     // field 2
    int seasonPickPushes = 0;    // field 3
    int seasonCorrectPicks = 0;  // field 4
    int seasonPicks = 0;         // field 5
};

// Folds a week's settled games into the season: the header's profit and winning bets go to
// its prior fields, its pushes and correct picks and the given games bet and picks (pushes
// included) to the season totals. The header's own counters and week figures are left as
// they are.
void foldWeekIntoSeason(WeekHeader& header, SeasonTotals& season, int gamesBet, int picks);

// A stored number as an integer: rounded to the nearest, 0 when outside the int16 range.
int storedInteger(float value);

class LeagueFile {
  public:
    // Takes the open file. Records past its end read as zero bytes; writes extend it.
    explicit LeagueFile(std::unique_ptr<RecordDevice> device);

    // Transfers record n (1..45) between the file and the buffer. A number outside 1..45
    // throws std::out_of_range; a failed read or write throws LeagueFileError. A write
    // has reached the file when it returns.
    void readRecord(int record);
    void writeRecord(int record);

    // Fields of the buffer: 0 the text field, 1..6 the numbers. Field numbers outside 0..6
    // throw std::out_of_range. readNumber(0) reads bytes 0-3 of the text field.
    float readNumber(int field) const;
    void writeNumber(int field, float value);
    // The raw characters of a field (8 for field 0, 4 otherwise); writing pads with blanks
    // or cuts to the field width.
    std::string readTextField(int field) const;
    void writeTextField(int field, std::string_view text);

    const std::array<std::uint8_t, kLeagueRecordLength>& buffer() const { return buffer_; }

    // True when the file holds all 45 records.
    bool isComplete() const;
    std::uint64_t size() const { return device_->size(); }

    // The first record (1..45) holding a number the program could never have entered or
    // computed: not finite, outside its range (totals, bets, spreads, home field, codes,
    // teams, profits, counters) or a week outside 0..22. Such a file was damaged or made by
    // hand, and read on it would put nonsense on the screen and back into the file.
    std::optional<int> firstImplausibleRecord();
    std::string name() const { return device_->name(); }

    // Typed records. Each write reads the record first, so fields it does not set keep
    // their stored values. Team numbers and slots out of range throw std::out_of_range.
    TeamRecord readTeam(int team);
    void writeTeamTotals(int team, const TeamStats& stats);
    void writeSpreadRecord(int team, std::string_view text);
    // A reviewed game added to a team's record: its new spread record text, and the game's
    // points added to the points for (field 5) and against (field 6).
    void addReviewedGame(int team, std::string_view spreadRecord, float pointsFor,
                         float pointsAgainst);

    // The descrambled date text ("MM/DD/YY") of record 29, and its replacement.
    std::string readDate();
    void writeDate(std::string_view dateText);

    WeekHeader readHeader();
    // Writes every field of the header, the counters as two-character numbers.
    void writeHeader(const WeekHeader& header);
    // The same with the counters text "00000000" (a week's start and its close).
    void writeHeaderWithFreshCounters(const WeekHeader& header);
    // The header of a week just handicapped: fresh counters, no week profit and no pushes,
    // and the week tag (formatWeekTag) in field 4. Fields 2 and 6 (the season before this
    // week) keep what was stored.
    void writeNewWeekHeader(std::string_view weekTag);
    // Only the week tag of the stored header: a week run again keeps what its settled games
    // counted.
    void writeWeekTag(std::string_view weekTag);

    GameRecord readGame(int slot);  // slot 1..14
    // Writes all fields of a game; field 6 is the mark followed by three blanks.
    void writeGame(int slot, const GameRecord& game);
    void writeReviewMark(int slot, char mark);

    SeasonTotals readSeasonTotals();
    void writeSeasonTotals(const SeasonTotals& totals);

  private:
    void writeHeaderFields(const WeekHeader& header, std::string_view counters);

    std::unique_ptr<RecordDevice> device_;
    std::array<std::uint8_t, kLeagueRecordLength> buffer_{};
};

}  // namespace linesmith::league
