// The whole program, headless, on data files and a script taken from the input: start-up,
// the week and date, the sections, the review and the reports, on the in-memory terminal
// with virtual ticks. Besides a crash or a sanitizer report, it fails on a hang (keys left
// waiting while the virtual clock runs past its budget), a number on the screen that is not
// finite, a FOOTBALL.DAT written that a later start could not read, and a game FOOTBALL.DAT
// took whose story LEDGER.CSV does not tell. The season's writes may be made to fail.
//
// Input: for FOOTBALL.DAT, SCHEDULE.91, 1990FOOT.DAT and LEDGER.CSV in turn a 16-bit
// little-endian length and that many bytes (length 0: the file is missing); then one byte
// choosing the day the system sees; then one byte choosing a write that fails (see
// `FailingWrites`); then the script, one byte a step (see `addStep`).
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/input.h"
#include "flow/flow.h"
#include "league/league_file.h"
#include "league/ledger.h"
#include "league/model.h"
#include "league/record_device.h"
#include "league/schedule_file.h"
#include "league/season_changes.h"
#include "platform/headless.h"
#include "platform/ledger_file.h"
#include "platform/season_folder.h"
#include "program_sections.h"

using namespace linesmith;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLongestScript = 3000;
constexpr std::uint64_t kTickBudget = 250'000;  // far beyond any script's own waits

[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "fuzz_program: %s\n", what.c_str());
    std::abort();
}

// Every frame is searched for a number that is not finite ("INF", "NAN" in number format).
class WatchedTerminal : public platform::HeadlessTerminal {
  public:
    void present(const console::Frame& frame) override {
        HeadlessTerminal::present(frame);
        for (int r = 1; r <= 25; ++r) {
            const std::string text = row(r);
            if (text.find("INF") != std::string::npos || text.find("NAN") != std::string::npos ||
                text.find("nan") != std::string::npos || text.find("inf") != std::string::npos) {
                finding("a number that is not finite on the screen:\n" + dump());
            }
        }
    }
};

// The keys a user can type; F10 is rare, so that runs go on long enough to matter.
const std::array<std::string_view, 52> kKeys = {
    console::kEnter,
    console::kEnter,
    console::kEnter,
    console::kEnter,
    console::kEsc,
    console::kTab,
    console::kBackspace,
    console::kF1,
    console::kF2,
    console::kF3,
    console::kF4,
    console::kUp,
    console::kDown,
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "-",
    ".",
    "a",
    "b",
    "c",
    "d",
    "g",
    "m",
    "n",
    "p",
    "s",
    "x",
    "y",
    "Y",
    "N",
    "C",
    "P",
    "M",
    "S",
    "z",
    "q",
    "1",
    "2",
    "0",
    console::kEnter,
    console::kEsc,
    console::kDown,
    " ",
    console::kF10,
};

// One byte of the script: below 0xE0 a key, 0xE0-0xEF a left click and 0xF0-0xF3 a right
// click at the cell of the next two bytes, 0xF4-0xF7 several keys typed ahead at once
// (the next byte's count of the following bytes), 0xF8-0xFF a pause of 1 to 8 times 4 ticks.
std::size_t addStep(platform::HeadlessTerminal& t, std::span<const std::uint8_t> s, std::size_t i) {
    const std::uint8_t b = s[i++];
    if (b < 0xE0) {
        t.key(kKeys[b % kKeys.size()]);
    } else if (b < 0xF4) {
        const int row = i < s.size() ? s[i] % 25 + 1 : 1;
        const int col = i + 1 < s.size() ? s[i + 1] % 80 + 1 : 1;
        i += 2;
        t.click(row, col, b < 0xF0 ? platform::Button::Left : platform::Button::Right);
    } else if (b < 0xF8) {
        const std::size_t count = i < s.size() ? s[i++] % 16 : 0;
        std::string pasted;
        for (std::size_t k = 0; k < count && i < s.size(); ++k, ++i) {
            const std::string_view key = kKeys[s[i] % kKeys.size()];
            if (key.size() == 1) {
                pasted += key;
            }
        }
        t.paste(pasted);
    } else {
        t.wait((b - 0xF7) * 4);
    }
    return i;
}

constexpr std::size_t kFiles = 4;

struct Input {
    std::array<std::vector<std::uint8_t>, kFiles> files;
    std::array<bool, kFiles> present{};
    int dayOffset = 0;
    int failingWrite = 0;
    std::span<const std::uint8_t> script;
};

bool parse(std::span<const std::uint8_t> data, Input& in) {
    std::size_t i = 0;
    for (std::size_t f = 0; f < kFiles; ++f) {
        if (i + 2 > data.size()) {
            return false;
        }
        const std::size_t length = data[i] | (data[i + 1] << 8);
        i += 2;
        if (i + length > data.size()) {
            return false;
        }
        in.files[f].assign(data.begin() + static_cast<std::ptrdiff_t>(i),
                           data.begin() + static_cast<std::ptrdiff_t>(i + length));
        in.present[f] = length > 0;
        i += length;
    }
    if (i >= data.size()) {
        return false;
    }
    in.dayOffset = data[i++] % 160;
    if (i >= data.size()) {
        return false;
    }
    in.failingWrite = data[i++];
    in.script = data.subspan(i, std::min(data.size() - i, kLongestScript));
    return true;
}

std::vector<std::uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A league file the next start can read: whole, every number finite, the week 0-22, the
// stored games' teams and codes in range.
void checkWrittenLeagueFile(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() <
        static_cast<std::size_t>(league::kLeagueRecordLength) * league::kLeagueRecordCount) {
        finding("FOOTBALL.DAT was written short: " + std::to_string(bytes.size()) + " bytes");
    }
    league::LeagueFile file(std::make_unique<league::MemoryRecordDevice>("FOOTBALL.DAT", bytes));
    for (int record = 1; record <= league::kLeagueRecordCount; ++record) {
        file.readRecord(record);
        const bool game =
            record >= league::kFirstGameRecord && record < league::kSeasonTotalsRecord;
        for (int field = game ? 0 : 1; field <= 6; ++field) {
            const bool text = (record == league::kWeekHeaderRecord && field == 4) ||
                              (game && field == 6) || record == league::kDateRecord;
            if (!text && !std::isfinite(file.readNumber(field))) {
                finding("FOOTBALL.DAT written with a number that is not finite in record " +
                        std::to_string(record));
            }
        }
    }
    if (file.readHeader().week > 22) {
        finding("FOOTBALL.DAT written with week " + std::to_string(file.readHeader().week));
    }
    for (int slot = 1; slot <= league::kGameSlots; ++slot) {
        const league::GameRecord g = file.readGame(slot);
        if (g.gameCode < 0 || g.gameCode > 9 || g.home < 0 || g.home > league::kTeamCount ||
            g.visitor < 0 || g.visitor > league::kTeamCount) {
            finding("FOOTBALL.DAT written with game slot " + std::to_string(slot) +
                    " out of range");
        }
    }
}

// The season folder with one of its writes failing: byte b's low four bits choose the
// write (1: the first replace of FOOTBALL.DAT, or append or replace of LEDGER.CSV, ...; 0
// none) and its high bits how: EIO before anything is written, ENOSPC after half of a
// ledger write, or EIO on the folder's flush after FOOTBALL.DAT was renamed into place.
class FailingWrites : public platform::FolderSeasonFiles {
  public:
    FailingWrites(const fs::path& dir, int choice)
        : FolderSeasonFiles(dir),
          which_(choice & 15),
          how_((choice >> 4) % 3),
          ledger_(*this, dir) {}

    void replaceLeague(std::span<const std::uint8_t> bytes) override {
        if (fails() && how_ != 2) {
            throw league::LeagueFileError("Cannot write \"FOOTBALL.DAT\": Input/output error");
        }
        FolderSeasonFiles::replaceLeague(bytes);
        if (failed_ && how_ == 2 && !afterRename_) {
            afterRename_ = true;
            throw league::LeagueFileNotFlushed(
                "\"FOOTBALL.DAT\" was written, but its folder could not be flushed: Input/output "
                "error");
        }
    }
    void flushLeague() override {
        if (fails()) {
            throw league::LeagueFileNotFlushed("\"FOOTBALL.DAT\": Input/output error");
        }
        FolderSeasonFiles::flushLeague();
    }
    league::LedgerStorage& ledger() override { return ledger_; }

  private:
    // True for the chosen write.
    bool fails() {
        if (++writes_ != which_) {
            return false;
        }
        failed_ = true;
        return true;
    }
    struct Ledger : league::LedgerStorage {
        Ledger(FailingWrites& files, const fs::path& dir) : files(files), file(dir) {}
        std::optional<std::string> load() override { return file.load(); }
        void writeFrom(std::uint64_t offset, std::string_view bytes) override {
            if (files.fails()) {
                if (files.how_ == 1) {
                    file.writeFrom(offset, bytes.substr(0, bytes.size() / 2));
                    throw league::LedgerError(name(), 0, "Cannot write: No space left on device");
                }
                throw league::LedgerError(name(), 0, "Cannot write: Input/output error");
            }
            file.writeFrom(offset, bytes);
        }
        void replace(std::string_view bytes) override {
            if (files.fails()) {
                throw league::LedgerError(name(), 0, "Cannot write: Input/output error");
            }
            file.replace(bytes);
        }
        std::string name() const override { return file.name(); }
        FailingWrites& files;
        platform::FolderLedgerStorage file;
    };

    int which_;
    int how_;
    int writes_ = 0;
    bool failed_ = false;
    bool afterRename_ = false;
    Ledger ledger_;
};

// Each game FOOTBALL.DAT took in the run (its record changed) that a ledger row can hold is
// in the ledger as the file has it: open when not reviewed, its result when reviewed. A
// ledger that cannot be read takes no change, and one unreadable from the start is left.
void checkLedgerAgreement(const fs::path& dir, const std::vector<std::uint8_t>& before,
                          const std::vector<std::uint8_t>& after) {
    const auto length = static_cast<std::size_t>(league::kLeagueRecordLength);
    if (after.size() < length * league::kLeagueRecordCount) {
        return;
    }
    platform::FolderSeasonFiles files(dir);
    league::Ledger ledger;
    try {
        ledger = league::readSeasonLedger(files);
    } catch (const std::runtime_error&) {
        return;
    }
    league::LeagueFile file(std::make_unique<league::MemoryRecordDevice>("FOOTBALL.DAT", after));
    const league::WeekHeader header = file.readHeader();
    for (int slot = 1; slot <= league::kGameSlots; ++slot) {
        const std::size_t start = (league::kWeekHeaderRecord + slot - 1) * length;
        if (before.size() >= start + length &&
            std::equal(after.begin() + static_cast<std::ptrdiff_t>(start),
                       after.begin() + static_cast<std::ptrdiff_t>(start + length),
                       before.begin() + static_cast<std::ptrdiff_t>(start))) {
            continue;
        }
        const league::GameRecord game = file.readGame(slot);
        if (!game.hasValidTeams() ||
            !league::fitsLedger(league::ledgerGameFromRecord(header.week, slot, "", game, 10))) {
            continue;
        }
        const league::LedgerGame* row = ledger.find(header.week, slot);
        const std::string name =
            "week " + std::to_string(header.week) + " game " + std::to_string(slot);
        if (row == nullptr) {
            finding(name + " stored in FOOTBALL.DAT has no row in the ledger");
        }
        if (!league::sameStoredGame(*row, game)) {
            finding(name + "'s ledger row is of another game than FOOTBALL.DAT's");
        }
        const bool reviewed = game.reviewMark != league::kMarkNotReviewed;
        if (reviewed != (row->kind == league::LedgerKind::Result)) {
            finding(name + (reviewed ? " reviewed in FOOTBALL.DAT has no result in the ledger"
                                     : " open in FOOTBALL.DAT is not open in the ledger"));
        }
    }
}

const fs::path& folder() {
    static const fs::path dir = [] {
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("linesmith-fuzz-program-" + std::to_string(::getpid()));
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in;
    if (!parse(std::span<const std::uint8_t>(data, size), in)) {
        return -1;
    }
    const fs::path& dir = folder();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string_view names[kFiles] = {league::kLeagueFileName, league::kScheduleFileName,
                                            league::kPriorSeasonFileName, league::kLedgerFileName};
    for (std::size_t f = 0; f < kFiles; ++f) {
        if (in.present[f]) {
            std::ofstream(dir / names[f], std::ios::binary)
                .write(reinterpret_cast<const char*>(in.files[f].data()),
                       static_cast<std::streamsize>(in.files[f].size()));
        }
    }

    WatchedTerminal terminal;
    terminal.setMouseAvailable(true);
    terminal.setTickBudget(kTickBudget);
    for (std::size_t i = 0; i < in.script.size();) {
        i = addStep(terminal, in.script, i);
    }
    platform::HeadlessSpeaker speaker{terminal.clock()};
    platform::HeadlessPrinter printer{terminal.clock()};
    platform::FolderSystem system(dir);
    using namespace std::chrono;
    const year_month_day day{sys_days{1991y / August / 1} + days{in.dayOffset}};
    system.setTime({static_cast<int>(day.year()), static_cast<int>(unsigned(day.month())),
                    static_cast<int>(unsigned(day.day())), 12, 0, 0});
    console::Console console{terminal, speaker, printer, system};
    league::LeagueModel model;
    Session session(console, model, std::make_shared<FailingWrites>(dir, in.failingWrite));
    wireSessionHooks(session);
    try {
        (void)flow::runProgram(session, programSections(), flow::RunOptions{"/S"});
    } catch (const platform::ScriptExhausted&) {
        // The user stopped typing: the run ends here.
    } catch (const platform::TickBudgetExceeded&) {
        if (terminal.pendingSteps() > 0) {
            finding("keys left waiting while the clock ran on:\n" + terminal.dump());
        }
    } catch (const std::logic_error& e) {
        finding(std::string("a logic error escaped: ") + e.what());
    } catch (const std::exception&) {
        // Reported by the program's main as the reason the run ended.
    }

    // To see where an input leads: LINESMITH_FUZZ_SHOW=1 fuzz_program INPUT.
    if (std::getenv("LINESMITH_FUZZ_SHOW") != nullptr) {
        std::fprintf(stderr, "%s\n", terminal.dump().c_str());
    }
    if (in.present[0]) {
        const std::vector<std::uint8_t> after = readAll(dir / league::kLeagueFileName);
        if (after != in.files[0]) {
            checkWrittenLeagueFile(after);
            checkLedgerAgreement(dir, in.files[0], after);
        }
    }
    return 0;
}
