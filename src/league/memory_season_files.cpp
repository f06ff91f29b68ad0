/*
 * Serves the season's files from the object's own vectors and strings, so a test can set their
 * contents and look at them afterwards. Writes through an opened LeagueFile land in the same
 * vector that loadLeague copies from, while the schedule and the previous season are handed out as
 * copies. The whole-file league calls and the ledger calls ask faultAt for a planned failure;
 * reads and writes through an opened device do not.
 */
#include "league/memory_season_files.h"

#include <algorithm>
#include <memory>

namespace linesmith::league {

namespace {

// FOOTBALL.DAT read and written record by record in the files' own bytes.
class SharedBytes : public RecordDevice {
  public:
    // Holds a reference and owns nothing, so the MemorySeasonFiles must outlive every LeagueFile
    // it opened.
    explicit SharedBytes(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
        // Tested before the subtraction below, which is unsigned and would wrap for an offset past
        // the end. With 1440 bytes, 128 asked for at 1400 gives 40.
        if (offset >= bytes_.size()) {
            return 0;
        }
        const std::size_t n = std::min<std::size_t>(out.size(), bytes_.size() - offset);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), n, out.begin());
        return n;
    }
    void writeAt(std::uint64_t offset, std::span<const std::uint8_t> data) override {
        // Grows the file but does not shorten it; a gap before offset is filled with zeros.
        if (bytes_.size() < offset + data.size()) {
            bytes_.resize(offset + data.size());
        }
        std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    std::uint64_t size() const override { return bytes_.size(); }
    std::string name() const override { return std::string(kLeagueFileName); }

  private:
    std::vector<std::uint8_t>& bytes_;
};

}  // namespace

// The type thrown tells the caller which bytes the file holds: LeagueFileNotFlushed means the new
// ones. It derives from LeagueFileError, so a handler for it has to come first.
void MemorySeasonFiles::failLeague(const Fault& fault, bool replaced) const {
    const std::string message =
        "Cannot write \"" + std::string(kLeagueFileName) + "\": " + fault.reason;
    if (replaced) {
        throw LeagueFileNotFlushed(message);
    }
    throw LeagueFileError(message);
}

LeagueFile MemorySeasonFiles::openLeague() {
    return LeagueFile(std::make_unique<SharedBytes>(league));
}

ScheduleFile MemorySeasonFiles::openSchedule() {
    return ScheduleFile(
        std::make_unique<MemoryRecordDevice>(std::string(kScheduleFileName), schedule));
}

PriorSeasonFile MemorySeasonFiles::openPriorSeason() {
    return PriorSeasonFile(
        std::make_unique<MemoryRecordDevice>(std::string(kPriorSeasonFileName), priorSeason));
}

SeasonFileEntry MemorySeasonFiles::describe(std::string_view name) {
    // A listed name wins over the bytes held under it and reports size 0.
    if (const auto listed = entries.find(name); listed != entries.end()) {
        return {listed->second, 0};
    }
    const std::vector<std::uint8_t>* bytes = name == kLeagueFileName        ? &league
                                             : name == kScheduleFileName    ? &schedule
                                             : name == kPriorSeasonFileName ? &priorSeason
                                                                            : nullptr;
    if (bytes == nullptr) {
        return {};
    }
    return {SeasonFileEntry::Kind::RegularFile, bytes->size()};
}

std::vector<std::uint8_t> MemorySeasonFiles::loadLeague() {
    if (const auto f = faultAt(Call::LoadLeague)) {
        throw LeagueFileError("Cannot read \"" + std::string(kLeagueFileName) + "\": " + f->reason);
    }
    return league;
}

void MemorySeasonFiles::replaceLeague(std::span<const std::uint8_t> bytes) {
    if (const auto f = faultAt(Call::ReplaceLeague)) {
        failLeague(*f, false);
    }
    league.assign(bytes.begin(), bytes.end());
    // Asked only after the assignment, so this failure leaves the new bytes in league.
    if (const auto f = faultAt(Call::FlushAfterReplace)) {
        failLeague(*f, true);
    }
}

void MemorySeasonFiles::flushLeague() {
    if (const auto f = faultAt(Call::FlushLeague)) {
        failLeague(*f, true);
    }
}

std::optional<std::string> MemorySeasonFiles::Ledger::load() {
    if (const auto f = files_.faultAt(Call::LoadLedger)) {
        throw LedgerError(name(), 0, "Cannot read: " + f->reason);
    }
    return files_.ledgerText;
}

void MemorySeasonFiles::Ledger::writeFrom(std::uint64_t offset, std::string_view bytes) {
    const auto f = files_.faultAt(Call::WriteLedger);
    // A torn fault goes on to write its half before throwing; any other leaves the text as it was.
    if (f && !f->torn) {
        throw LedgerError(name(), 0, "Cannot write: " + f->reason);
    }
    std::string text = files_.ledgerText.value_or("");
    // A write may start at the end but not beyond it, where resize would pad with null characters.
    // A missing ledger counts as empty, so offset 0 creates it.
    if (text.size() < offset) {
        throw LedgerError(name(), 0, "Cannot write: the file was cut short");
    }
    // Drops the old text from offset on. "abcdef" with "WXYZ" written at 4 becomes "abcdWXYZ", or
    // "abcdWX" when torn.
    text.resize(static_cast<std::size_t>(offset));
    text += f ? bytes.substr(0, bytes.size() / 2) : bytes;
    files_.ledgerText = text;
    if (f) {
        throw LedgerError(name(), 0, "Cannot write: " + f->reason);
    }
}

void MemorySeasonFiles::Ledger::replace(std::string_view bytes) {
    if (const auto f = files_.faultAt(Call::ReplaceLedger)) {
        throw LedgerError(name(), 0, "Cannot write: " + f->reason);
    }
    files_.ledgerText = std::string(bytes);
}

}  // namespace linesmith::league
