/*
 * Reads the schedule and the previous season's totals as fixed-length records through a
 * RecordDevice. Records are numbered from 1, so each byte offset is the number less one times the
 * record length. The schedule holds its week records first and the games after them. Each read
 * goes into a zeroed buffer, so whatever a short file lacks reads as 0.
 */
#include "league/schedule_file.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "league/mbf.h"

namespace linesmith::league {
namespace {

// Low byte first whatever the machine's own order: 02 01 is 258.
std::int16_t readInt16(const std::uint8_t* bytes) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0]) |
                                     (static_cast<std::uint16_t>(bytes[1]) << 8));
}

}  // namespace

// Games count from 1 within their week, so game 1 takes the record right after all earlier weeks'
// games.
int scheduleRecordOfGame(int week, int game) {
    return kScheduleWeekRecords + gamesBeforeWeek(week) + game;
}

ScheduleFile::ScheduleFile(std::unique_ptr<RecordDevice> device) : device_(std::move(device)) {}

std::int32_t ScheduleFile::weekDate(int week) {
    if (!isSeasonWeek(week)) {
        throw std::out_of_range("schedule week " + std::to_string(week));
    }
    std::array<std::uint8_t, kScheduleRecordLength> record{};
    device_->readAt(static_cast<std::uint64_t>(week - 1) * kScheduleRecordLength, record);
    const float value = fromMbf(std::span<const std::uint8_t, 4>(record.data(), 4));
    // Checked before the cast, which is undefined for a value the integer cannot hold. The negated
    // range also turns away NaN. A stored value that is negative, fractional or over six digits
    // gives 0 instead of a date.
    if (!(value >= 0.0f && value <= 999999.0f) || std::floor(value) != value) {
        return 0;
    }
    return static_cast<std::int32_t>(value);
}

ScheduleGame ScheduleFile::scheduleGame(int week, int game) {
    if (!isRegularWeek(week) || game < 1 || game > gamesInWeek(week)) {
        throw std::out_of_range("schedule game " + std::to_string(game) + " of week " +
                                std::to_string(week));
    }
    std::array<std::uint8_t, kScheduleRecordLength> record{};
    const int number = scheduleRecordOfGame(week, game);
    device_->readAt(static_cast<std::uint64_t>(number - 1) * kScheduleRecordLength, record);
    return {readInt16(&record[0]), readInt16(&record[2]), readInt16(&record[4]),
            readInt16(&record[6])};
}

// Compares the length only; the contents of the records are not looked at.
bool ScheduleFile::isComplete() const {
    return device_->size() >=
           static_cast<std::uint64_t>(kScheduleRecordCount) * kScheduleRecordLength;
}

PriorSeasonFile::PriorSeasonFile(std::unique_ptr<RecordDevice> device)
    : device_(std::move(device)) {}

TeamStats PriorSeasonFile::readTeam(int team) {
    if (!isTeamNumber(team)) {
        throw std::out_of_range("team number " + std::to_string(team));
    }
    std::array<std::uint8_t, kPriorSeasonRecordLength> record{};
    device_->readAt(static_cast<std::uint64_t>(team - 1) * kPriorSeasonRecordLength, record);
    std::array<float, 6> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Total i starts at byte 4 * i, so PTF, the fifth, is bytes 16 to 19.
        values[i] = fromMbf(std::span<const std::uint8_t, 4>(record.data() + 4 * i, 4));
    }
    // Filled by position, so the members of TeamStats must keep the record's order.
    return {values[0], values[1], values[2], values[3], values[4], values[5]};
}

bool PriorSeasonFile::isComplete() const {
    return device_->size() >= static_cast<std::uint64_t>(kTeamCount) * kPriorSeasonRecordLength;
}

}  // namespace linesmith::league
