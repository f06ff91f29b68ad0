// SCHEDULE.91 (the season's week dates and regular-season games) and 1990FOOT.DAT (each
// team's totals of the previous season). Both are read only.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "league/calendar.h"
#include "league/model.h"
#include "league/record_device.h"

namespace linesmith::league {

inline constexpr std::string_view kScheduleFileName = "SCHEDULE.91";
inline constexpr int kScheduleRecordLength = 8;
inline constexpr int kScheduleWeekRecords = 21;  // records 1..21: week dates
inline constexpr int kScheduleGames = 224;       // games of weeks 1..17
inline constexpr int kScheduleRecordCount = kScheduleWeekRecords + kScheduleGames;

// Record number of game g of week w: 21 + gamesBeforeWeek(w) + g (week 7 game 1 is 102).
int scheduleRecordOfGame(int week, int game);

// One scheduled game, the four 16-bit fields as stored.
struct ScheduleGame {
    std::int16_t visitor = 0;
    std::int16_t home = 0;
    std::int16_t visitorGamesBefore = 0;  // the visitor's games count for the analysis, minus one
    std::int16_t homeGamesBefore = 0;

    bool hasValidTeams() const { return isTeamNumber(visitor) && isTeamNumber(home); }
};

class ScheduleFile {
  public:
    // Takes the open file. Records past its end read as zeros.
    explicit ScheduleFile(std::unique_ptr<RecordDevice> device);

    // The Sunday of week n (1..21) as YYMMDD; other weeks throw std::out_of_range. A stored
    // value that is not a whole number 0..999999 reads as 0.
    std::int32_t weekDate(int week);
    // Game g (1..gamesInWeek(w)) of week w (1..17); others throw std::out_of_range.
    ScheduleGame scheduleGame(int week, int game);

    // True when the file holds all 245 records.
    bool isComplete() const;
    std::string name() const { return device_->name(); }

  private:
    std::unique_ptr<RecordDevice> device_;
};

inline constexpr std::string_view kPriorSeasonFileName = "1990FOOT.DAT";
inline constexpr int kPriorSeasonRecordLength = 24;

class PriorSeasonFile {
  public:
    explicit PriorSeasonFile(std::unique_ptr<RecordDevice> device);

    // The team's six totals of the previous season (team 1..28, else std::out_of_range).
    // Records past the end of the file read as zeros.
    TeamStats readTeam(int team);

    bool isComplete() const;
    std::string name() const { return device_->name(); }

  private:
    std::unique_ptr<RecordDevice> device_;
};

}  // namespace linesmith::league
