// The season's files in memory, for tests that run without a disk: FOOTBALL.DAT, the
// schedule, the previous season and LEDGER.CSV as bytes, with a seam at every call that
// would reach a file, so that a test can make any one of them fail.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/season_files.h"

namespace linesmith::league {

class MemorySeasonFiles : public SeasonFiles {
  public:
    // The calls that reach a file. ReplaceLeague fails before the file changes;
    // FlushAfterReplace fails once the bytes are in place, as a folder's flush after the
    // rename would.
    enum class Call {
        LoadLeague,
        ReplaceLeague,
        FlushAfterReplace,
        FlushLeague,
        LoadLedger,
        WriteLedger,
        ReplaceLedger,
    };
    struct Fault {
        std::string reason;  // "Input/output error"
        // A write that fails part way: the first half of its bytes reach the file.
        bool torn = false;
    };

    MemorySeasonFiles() = default;
    explicit MemorySeasonFiles(std::vector<std::uint8_t> leagueBytes)
        : league(std::move(leagueBytes)) {}

    LeagueFile openLeague() override;
    ScheduleFile openSchedule() override;
    PriorSeasonFile openPriorSeason() override;
    SeasonFileEntry describe(std::string_view name) override;
    std::vector<std::uint8_t> loadLeague() override;
    void replaceLeague(std::span<const std::uint8_t> bytes) override;
    void flushLeague() override;
    LedgerStorage& ledger() override { return ledger_; }
    std::optional<std::string> loadDraft() override { return draftText; }
    void saveDraft(std::string_view text) override { draftText = std::string(text); }
    void removeDraft() override { draftText.reset(); }
    LedgerStorage* history() override { return keepsHistory ? &historyFile : nullptr; }
    std::int64_t now() override { return ++clock; }

    std::vector<std::uint8_t> league;
    std::vector<std::uint8_t> schedule;
    std::vector<std::uint8_t> priorSeason;
    std::optional<std::string> ledgerText;  // nothing: no LEDGER.CSV
    // What stands under a name instead of its bytes (missing, a folder, ...); a name not
    // listed is a regular file of those bytes, and any other name is missing.
    std::map<std::string, SeasonFileEntry::Kind, std::less<>> entries;
    std::optional<std::string> draftText;  // nothing: no DRAFT.DAT
    MemoryLedgerStorage historyFile;       // CHANGES.DAT
    bool keepsHistory = true;
    std::int64_t clock = 0;  // the seconds now() gives, one more at each call
    // Asked before every call: a fault makes the call fail with that reason.
    std::function<std::optional<Fault>(Call)> fault;

  private:
    class Ledger : public LedgerStorage {
      public:
        explicit Ledger(MemorySeasonFiles& files) : files_(files) {}
        std::optional<std::string> load() override;
        void writeFrom(std::uint64_t offset, std::string_view bytes) override;
        void replace(std::string_view bytes) override;
        std::string name() const override { return std::string(kLedgerFileName); }

      private:
        MemorySeasonFiles& files_;
    };

    std::optional<Fault> faultAt(Call call) const { return fault ? fault(call) : std::nullopt; }
    [[noreturn]] void failLeague(const Fault& fault, bool replaced) const;

    Ledger ledger_{*this};
};

}  // namespace linesmith::league
