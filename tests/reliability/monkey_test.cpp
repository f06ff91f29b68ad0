// Long random use: a seeded "monkey" presses keys and clicks through the whole program,
// headless, on fresh seasons in temporary folders. Each run plays one season folder through
// as many program sessions as its key budget allows (a session that ends on its own is
// followed by the next one on the same folder, as a user starting the program again), in
// the regular season, the play-offs, after the season and over a stored week to review.
// After every session the program must have ended (no crash, no hang) and FOOTBALL.DAT must
// still be a valid league file whose numbers are all finite, and no settled game may count
// twice: each team's record against the spread grows by exactly the games reviewed for it.
//
//   LINESMITH_MONKEY_RUNS   runs (default 16)
//   LINESMITH_MONKEY_KEYS   keys per run (default 3000)
//   LINESMITH_MONKEY_SEED   seed of the first run (default 1); run r has seed SEED + r
//
// A session hangs when it still waits for input after the closing F10s and Enters (the
// script runs out), when virtual time passes its tick budget, or when no step comes for
// LINESMITH_MONKEY_STALL_SECONDS (default 120; a loop that never waits). A failure prints
// its seed, the settings to repeat it and the last keys pressed; a sanitizer error or a
// fatal signal prints the seed and the last keys before the process ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define LINESMITH_MONKEY_SANITIZED 1
#endif

#include "console/console.h"
#include "console/input.h"
#include "flow/flow.h"
#include "flow/week_rules.h"
#include "league/league_file.h"
#include "league/ledger.h"
#include "league/mbf.h"
#include "league/record_device.h"
#include "league/schedule_file.h"
#include "platform/headless.h"
#include "platform/ledger_file.h"
#include "platform/posix_file.h"
#include "platform/season_folder.h"
#include "program_sections.h"
#include "reports/betting_summary.h"
#include "review/settlement.h"
#include "tools/season_tools/ledger_report.h"
#include "tools/season_tools/season_data.h"

namespace linesmith::reliability {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

int envNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    return std::atoi(text);
}

struct Settings {
    int runs = 16;
    int keysPerRun = 3000;
    std::uint64_t firstSeed = 1;

    static Settings fromEnvironment() {
        Settings s;
        s.runs = std::max(envNumber("LINESMITH_MONKEY_RUNS", s.runs), 0);
        s.keysPerRun = std::max(envNumber("LINESMITH_MONKEY_KEYS", s.keysPerRun), 1);
        s.firstSeed =
            static_cast<std::uint64_t>(std::max(envNumber("LINESMITH_MONKEY_SEED", 1), 0));
        return s;
    }
};

// The draws of a run. The engine's sequence is fixed by the standard library; the
// distributions are not, so the draws are made here and a seed repeats everywhere.
class Dice {
  public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}
    int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool percent(int p) { return below(100) < p; }
    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }

  private:
    std::mt19937_64 engine_;
};

// ---------------------------------------------------------------------------------------
// FOOTBALL.DAT checked after a session.

float numberAt(const Bytes& file, int record, int offset) {
    const std::size_t at =
        static_cast<std::size_t>((record - 1) * league::kLeagueRecordLength + offset);
    const std::array<std::uint8_t, 4> b{file[at], file[at + 1], file[at + 2], file[at + 3]};
    return league::fromMbf(b);
}
std::string textAt(const Bytes& file, int record, int offset, int width) {
    const std::size_t at =
        static_cast<std::size_t>((record - 1) * league::kLeagueRecordLength + offset);
    return std::string(file.begin() + static_cast<std::ptrdiff_t>(at),
                       file.begin() + static_cast<std::ptrdiff_t>(at) + width);
}
// Byte offset of field 1..6 (0 the text field's number).
int fieldOffset(int field) {
    return field == 0 ? 0 : 4 + 4 * field;
}

// Everything wrong with a league file's bytes; empty when it is a valid league file whose
// numbers are all finite. MBF holds no infinity: an infinite or overflowing value is
// stored as the largest MBF number, so a magnitude far beyond any season's figure counts as
// a non-finite number that was stored.
std::vector<std::string> leagueFileProblems(const Bytes& file) {
    std::vector<std::string> problems;
    const std::size_t size = league::kLeagueRecordLength * league::kLeagueRecordCount;
    if (file.size() != size) {
        problems.push_back("FOOTBALL.DAT holds " + std::to_string(file.size()) + " bytes, not " +
                           std::to_string(size));
        return problems;
    }
    auto where = [](int record, int field) {
        return "record " + std::to_string(record) + " field " + std::to_string(field);
    };
    auto number = [&](int record, int field) {
        const float v = numberAt(file, record, fieldOffset(field));
        if (!std::isfinite(v) || std::fabs(v) >= 1e15f) {
            std::ostringstream out;
            out << where(record, field) << " holds the number " << v;
            problems.push_back(out.str());
            return std::optional<float>{};
        }
        return std::optional<float>{v};
    };
    auto wholeIn = [&](int record, int field, float lo, float hi) {
        const std::optional<float> v = number(record, field);
        if (v && (*v < lo || *v > hi || *v != std::floor(*v))) {
            std::ostringstream out;
            out << where(record, field) << " holds " << *v << ", not a whole number " << lo << ".."
                << hi;
            problems.push_back(out.str());
        }
        return v;
    };
    for (int team = 1; team <= league::kTeamCount; ++team) {
        const std::string text = textAt(file, team, 0, 8);
        if (!league::parseSpreadRecord(text)) {
            problems.push_back(where(team, 0) + " holds the spread record \"" + text + "\"");
        }
        for (int field = 1; field <= 6; ++field) {
            number(team, field);
        }
    }
    for (int field = 1; field <= 6; ++field) {
        number(league::kDateRecord, field);
    }
    const int header = league::kWeekHeaderRecord;
    for (char c : textAt(file, header, 0, 8)) {
        if (c != ' ' && (c < '0' || c > '9')) {
            problems.push_back(where(header, 0) + " holds the counters \"" +
                               textAt(file, header, 0, 8) + "\"");
            break;
        }
    }
    for (int field : {1, 2, 3, 5, 6}) {
        number(header, field);
    }
    const std::string tag = textAt(file, header, fieldOffset(4), 4);
    const int week = league::readTwoCharacterNumber(tag.substr(1, 2));
    if ((tag[0] != '0' && tag[0] != '1') || week > league::kAfterLastWeek ||
        (tag[3] != '0' && tag[3] != '1')) {
        problems.push_back(where(header, 4) + " holds the week tag \"" + tag + "\"");
    }
    for (int slot = 1; slot <= league::kGameSlots; ++slot) {
        const int record = league::kWeekHeaderRecord + slot;
        const auto home = wholeIn(record, 0, 0, league::kTeamCount);
        const auto visitor = wholeIn(record, 1, 0, league::kTeamCount);
        if (home && visitor && ((*home == 0) != (*visitor == 0))) {
            problems.push_back("record " + std::to_string(record) + " has only one team");
        }
        number(record, 2);
        wholeIn(record, 3, 0, 10);
        const auto bet = number(record, 4);
        if (bet && *bet < 0) {
            problems.push_back(where(record, 4) + " holds a negative bet");
        }
        wholeIn(record, 5, 0, 9);
        const std::string mark = textAt(file, record, fieldOffset(6), 4);
        if (std::string_view("NWLTY").find(mark[0]) == std::string_view::npos) {
            problems.push_back(where(record, 6) + " holds the review mark \"" + mark + "\"");
        }
    }
    for (int field = 1; field <= 5; ++field) {
        wholeIn(league::kSeasonTotalsRecord, field, 0, 1e6f);
    }
    return problems;
}

Bytes readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// ---------------------------------------------------------------------------------------
// The program under the monkey.

// System services over a real folder: a file exists when the folder holds it.
class FolderSystem : public platform::HeadlessSystem {
  public:
    explicit FolderSystem(fs::path dir) : dir_(std::move(dir)) {}
    bool fileExists(std::string_view name) override {
        return !name.empty() && fs::is_regular_file(dir_ / name);
    }

  private:
    fs::path dir_;
};

// A headless terminal whose script is written while the program runs: whenever the
// program waits for the user and nothing is scripted, the monkey adds its next step.
class MonkeyTerminal final : public platform::HeadlessTerminal {
  public:
    explicit MonkeyTerminal(std::function<void(MonkeyTerminal&)> nextStep)
        : nextStep_(std::move(nextStep)) {}
    std::optional<console::InputEvent> waitInput(std::uint64_t untilTick,
                                                 console::WaitKind kind) override {
        if (stopSoon_) {
            stopSoon_ = false;
            return console::InputEvent::ofTerminate();
        }
        if (kind == console::WaitKind::Input && pendingSteps() == 0) {
            nextStep_(*this);
        }
        return HeadlessTerminal::waitInput(untilTick, kind);
    }
    // The next wait reports that the program was told to end (a signal, the terminal gone).
    void stopSoon() { stopSoon_ = true; }
    // Frames are only kept: comparing every cell of every frame, as the headless screen
    // does for the tests that inspect it, costs most of a sanitized run's time.
    void present(const console::Frame& frame) override { latest_ = frame; }
    // The first row of the last frame that shows "INF" or "NAN" in any case: no text of
    // the program holds them, so they can only be a number that is not finite; 0 when none.
    int nonFiniteRow() const {
        for (int r = 1; r <= console::kRows; ++r) {
            for (int c = 1; c + 2 <= console::kCols; ++c) {
                auto up = [&](int col) {
                    const int ch = latest_.at(r, col).ch;
                    return ch >= 'a' && ch <= 'z' ? ch - 32 : ch;
                };
                const int a = up(c);
                if ((a == 'I' && up(c + 1) == 'N' && up(c + 2) == 'F') ||
                    (a == 'N' && up(c + 1) == 'A' && up(c + 2) == 'N')) {
                    return r;
                }
            }
        }
        return 0;
    }
    // The screen as last presented, for a failure's message.
    std::string screenDump() {
        HeadlessTerminal::present(latest_);
        return dump();
    }

  private:
    std::function<void(MonkeyTerminal&)> nextStep_;
    console::Frame latest_;
    bool stopSoon_ = false;
};

// A printer that is ready but may lose every job handed to it (the print service failed).
class MonkeyPrinter final : public platform::HeadlessPrinter {
  public:
    MonkeyPrinter(const platform::VirtualClock& clock, bool losesJobs)
        : HeadlessPrinter(clock), losesJobs_(losesJobs) {}
    bool print(std::string_view bytes) override {
        return !losesJobs_ && HeadlessPrinter::print(bytes);
    }

  private:
    bool losesJobs_;
};

// How far the runs got: how often each section was entered, and what the sessions left in
// the league file.
struct Reach {
    enum Section { DataEntry, GameSelection, Rerun, Review, Schedules, Chart, Summary, Count };
    static constexpr const char* kNames[Count] = {
        "data entry", "game selection", "rerun", "review", "schedules", "chart", "printed summary"};
    std::array<long, Count> entered{};
    long weeksWritten = 0;   // sessions that wrote a week's games into FOOTBALL.DAT
    long gamesReviewed = 0;  // games whose review mark a session set
    long weeksClosed = 0;    // sessions that added a reviewed week to the season totals
    long stops = 0;          // sessions told to end (a signal) that ended at once

    std::string text() const {
        std::string out;
        for (int i = 0; i < Count; ++i) {
            out += std::string(i == 0 ? "" : ", ") + kNames[i] + " " +
                   std::to_string(entered[static_cast<std::size_t>(i)]);
        }
        return out + "; weeks written " + std::to_string(weeksWritten) + ", games reviewed " +
               std::to_string(gamesReviewed) + ", weeks closed " + std::to_string(weeksClosed) +
               ", stops " + std::to_string(stops);
    }
};

using Section = std::function<Next(Session&)>;

// The sections as the program's main wires them, each counted when entered.
Sections wiredSections(Reach& reach) {
    auto counted = [&reach](Reach::Section which, Section section) -> Section {
        return [&reach, which, section](Session& s) {
            ++reach.entered[which];
            return section(s);
        };
    };
    Sections s = programSections();
    s.dataEntry = counted(Reach::DataEntry, s.dataEntry);
    s.gameSelection = counted(Reach::GameSelection, s.gameSelection);
    s.rerun = counted(Reach::Rerun, s.rerun);
    s.review = counted(Reach::Review, s.review);
    s.schedules = counted(Reach::Schedules, s.schedules);
    s.chart = counted(Reach::Chart, s.chart);
    return s;
}

// Where in the season a run's sessions mostly take place.
enum class Phase { Regular, Playoffs, AfterSeason, StoredWeek };
const char* phaseName(Phase p) {
    switch (p) {
        case Phase::Regular:
            return "regular season";
        case Phase::Playoffs:
            return "play-offs";
        case Phase::AfterSeason:
            return "after the season";
        case Phase::StoredWeek:
            return "stored week";
    }
    return "";
}

console::Date dateOf(std::int32_t yymmdd, int addDays) {
    using namespace std::chrono;
    const year_month_day ymd{year{1900 + yymmdd / 10000},
                             month{static_cast<unsigned>(yymmdd / 100 % 100)},
                             day{static_cast<unsigned>(yymmdd % 100)}};
    const year_month_day d{sys_days{ymd} + days{addDays}};
    return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
            static_cast<int>(static_cast<unsigned>(d.day()))};
}

std::string dateText(const console::Date& d) {
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", d.year, d.month, d.day);
    return out;
}

struct Failure {
    std::uint64_t seed = 0;
    int session = 0;
    std::string reason;
    std::string settings;
    std::string lastKeys;
    std::string screen;
    fs::path folder;
};

std::string describe(const Failure& f, int keysPerRun) {
    std::ostringstream out;
    out << "monkey seed " << f.seed << ", session " << f.session << ": " << f.reason << "\n"
        << "  repeat: LINESMITH_MONKEY_SEED=" << f.seed
        << " LINESMITH_MONKEY_RUNS=1 LINESMITH_MONKEY_KEYS=" << keysPerRun
        << " tests/reliability/monkey_test --gtest_filter='Monkey.*' (in the build folder)\n"
        << "  settings: " << f.settings << "\n"
        << "  season folder kept: " << f.folder.string() << "\n"
        << "  last keys: " << f.lastKeys << "\n"
        << f.screen;
    return out.str();
}

// What the dying process prints when a sanitizer or a signal ends it mid-run.
std::mutex gCurrentMutex;
std::string gCurrentRun;        // seed and settings of the run going on
std::deque<std::string> gLast;  // its last keys
constexpr std::size_t kLastKeys = 40;

std::string lastKeysText() {
    std::string out;
    for (const std::string& k : gLast) {
        out += k + " ";
    }
    return out;
}

void printDyingRun() {
    // No lock: the process is going down, possibly inside a locked section.
    std::fprintf(stderr, "\nmonkey: a fatal error during %s\n  last keys: %s\n",
                 gCurrentRun.c_str(), lastKeysText().c_str());
}

extern "C" void onFatalSignal(int signal) {
    printDyingRun();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installDyingReport() {
#ifdef LINESMITH_MONKEY_SANITIZED
    __sanitizer_set_death_callback(printDyingRun);
#endif
    for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        std::signal(s, onFatalSignal);
    }
}

// One seeded run: a fresh season folder and program sessions until the keys are pressed.
class MonkeyRun {
  public:
    // `adjust` may replace sections (the harness's own tests).
    MonkeyRun(std::uint64_t seed, int keys, Reach& reach,
              const std::function<void(Sections&)>& adjust = {})
        : seed_(seed),
          dice_(seed),
          keysPerRun_(keys),
          keysLeft_(keys),
          reach_(reach),
          sections_(wiredSections(reach)) {
        // Every game a review settles is counted, so that the records can be held to them.
        sections_.review = [this, review = sections_.review](Session& s) {
            folder_ = dynamic_cast<platform::FolderSeasonFiles&>(s.files()).folder();
            const Bytes before = readAll(folder_ / "FOOTBALL.DAT");
            const Next next = review(s);
            countSettled(before, readAll(folder_ / "FOOTBALL.DAT"));
            return next;
        };
        if (adjust) {
            adjust(sections_);
        }
    }

    // The first failure, or nothing when every session ended well.
    std::optional<Failure> go();
    // No stops: for sections that would spin once every key reads as F10.
    void withoutStops() { stops_ = false; }
    // The season folder goes into `parent` rather than the temporary folder.
    void inFolder(fs::path parent) { parent_ = std::move(parent); }

    long keysPressed() const { return keysPressed_; }
    long clicks() const { return clicks_; }
    int sessions() const { return session_; }
    // Bumped at every step: the watchdog's sign of life.
    static std::atomic<std::uint64_t> steps;

  private:
    struct SessionSettings {
        console::Date date;
        bool mouse = false;
        int hour = 12;
        int minute = 0;
        int printer = 0;  // 0 ready, 1 not ready, 2 ready from a tick on, 3 loses the job
        std::string commandLine = "/S";
        std::string text() const;
    };

    void storeWeek(const fs::path& dir, int week);
    SessionSettings sessionSettings();
    void guidedStart(MonkeyTerminal& t);
    void nextStep(MonkeyTerminal& t);
    void randomStep(MonkeyTerminal& t);
    void clickSomewhere(MonkeyTerminal& t);
    void pressKey(MonkeyTerminal& t, std::string_view key);
    void note(std::string text);
    void countProgress(const Bytes& before, const Bytes& after);
    void countSettled(const Bytes& before, const Bytes& after);
    std::string settledCountProblems(const Bytes& file) const;
    std::string ledgerProblems(const fs::path& dir) const;
    std::optional<Failure> session(const fs::path& dir);

    std::uint64_t seed_;
    Dice dice_;
    int keysPerRun_;
    long keysLeft_;
    Reach& reach_;
    Sections sections_;
    Phase phase_ = Phase::Regular;
    bool runMouse_ = false;
    int storedWeek_ = 0;
    int session_ = 0;
    int closingLeft_ = 0;
    bool steady_ = false;         // this session's user seldom goes back or quits
    std::string shownNonFinite_;  // the first screen of the session that showed one
    bool stopped_ = false;        // the session was told to end
    bool stops_ = true;
    fs::path parent_ = fs::temp_directory_path();
    long keysPressed_ = 0;
    long clicks_ = 0;
    console::Console* console_ = nullptr;
    std::string settingsText_;
    // Per team, the results its record against the spread should hold: those it started
    // with and one for every game of a regular-season week reviewed for it; and the games
    // settled so far (week, slot, home, visitor), each counted once.
    std::array<int, league::kTeamCount + 1> results_{};
    std::set<std::array<int, 4>> settled_;
    // The first game a review settled without the ledger telling the same.
    std::string ledgerProblem_;
    fs::path folder_;
};

std::atomic<std::uint64_t> MonkeyRun::steps{0};

std::string MonkeyRun::SessionSettings::text() const {
    static const char* const kPrinters[] = {"ready", "not ready", "ready later", "losing jobs"};
    return "date " + dateText(date) + " " + std::to_string(hour) + ":" + std::to_string(minute) +
           (mouse ? ", mouse" : ", no mouse") + ", printer " + kPrinters[printer] +
           ", command line \"" + commandLine + "\"";
}

void MonkeyRun::note(std::string text) {
    ++steps;
    std::lock_guard<std::mutex> lock(gCurrentMutex);
    gLast.push_back(std::move(text));
    if (gLast.size() > kLastKeys) {
        gLast.pop_front();
    }
}

// What a session left in the file that shows it got deep: a week's games written, games
// reviewed (only a mark changed), a week closed (the season totals changed).
league::LeagueFile leagueFileOf(const Bytes& bytes) {
    return league::LeagueFile(std::make_unique<league::MemoryRecordDevice>("FOOTBALL.DAT", bytes));
}

int resultsOf(league::LeagueFile& file, int team) {
    const std::optional<league::SpreadRecord> r =
        league::parseSpreadRecord(file.readTeam(team).spreadRecord);
    return r ? r->wins + r->losses + r->ties : 0;
}

void MonkeyRun::countSettled(const Bytes& before, const Bytes& after) {
    league::LeagueFile was = leagueFileOf(before);
    league::LeagueFile now = leagueFileOf(after);
    const int week = was.readHeader().week;
    if (week < 1 || week > league::kRegularWeeks) {
        return;  // a play-off week's games leave the records alone
    }
    for (int slot = 1; slot <= league::kGameSlots; ++slot) {
        const league::GameRecord a = was.readGame(slot);
        const league::GameRecord b = now.readGame(slot);
        if (a.reviewMark != league::kMarkNotReviewed || b.reviewMark == league::kMarkNotReviewed ||
            a.home != b.home || a.visitor != b.visitor || !b.hasValidTeams()) {
            continue;
        }
        // The ledger took the game as the review settled it: its teams, bet and money.
        const std::string name = "week " + std::to_string(week) + " game " + std::to_string(slot);
        const league::Ledger ledger = [this] {
            platform::FolderLedgerStorage storage(folder_);
            return league::readLedger(storage);
        }();
        const league::LedgerGame* row = ledger.find(week, slot);
        const auto bet = static_cast<std::int64_t>(b.bet);
        const std::int64_t cents =
            b.reviewMark == league::kMarkBetWon ? bet * 100
            : b.reviewMark == league::kMarkBetLost
                ? -league::lostBet(league::Money::fromDollars(b.bet),
                                   league::Vig::fromDigit(was.readHeader().vigDigit))
                       .cents()
                : 0;
        if (ledgerProblem_.empty() &&
            (row == nullptr || !row->result || !league::sameStoredGame(*row, b))) {
            ledgerProblem_ = "the ledger holds no result row of " + name + " as reviewed";
        } else if (ledgerProblem_.empty() && row->result->moneyCents != cents) {
            ledgerProblem_ = "the ledger's money of " + name + " is " +
                             league::formatCents(row->result->moneyCents) + ", the review's " +
                             league::formatCents(cents);
        }
        // Settled a second time, the game is not counted again: the records will show it.
        if (settled_.insert({week, slot, b.home, b.visitor}).second) {
            ++results_[static_cast<std::size_t>(b.home)];
            ++results_[static_cast<std::size_t>(b.visitor)];
        }
    }
}

// The tie count keeps only its last digit, so a record may show ten results fewer per ten
// pushes; a game counted twice shows one or two more.
std::string MonkeyRun::settledCountProblems(const Bytes& bytes) const {
    league::LeagueFile file = leagueFileOf(bytes);
    std::string out;
    int named = 0;
    for (int team = 1; team <= league::kTeamCount && named < 3; ++team) {
        const int shown = resultsOf(file, team);
        const int want = results_[static_cast<std::size_t>(team)];
        if (shown > want || (want - shown) % 10 != 0) {
            ++named;
            out += (out.empty() ? "" : "; ") + std::string("team ") + std::to_string(team) +
                   " has " + std::to_string(shown) + " results against the spread, not " +
                   std::to_string(want) + " (the games reviewed for it)";
        }
    }
    return out;
}

// The ledger report's figures over the season against the review's own settlement of every
// game the ledger holds as reviewed: each game's money to the cent, and the season's bets
// won, lost and pushed and its money.
std::string MonkeyRun::ledgerProblems(const fs::path& dir) const {
    league::Ledger ledger;
    try {
        platform::FolderLedgerStorage storage(dir);
        ledger = league::readLedger(storage);
    } catch (const league::LedgerError& e) {
        return std::string("the ledger cannot be read: ") + e.what();
    }
    tools::WonLostPushed bets;
    std::int64_t cents = 0;
    for (const league::LedgerGame& g : ledger.games) {
        if (!g.result) {
            continue;
        }
        const review::SettlementResult r = review::settleGame(
            static_cast<float>(g.result->homeScore), static_cast<float>(g.result->visitorScore),
            g.storedSpread(), g.gameCode(), static_cast<float>(g.bet), g.vig());
        const std::int64_t money = std::llround(static_cast<double>(r.profitChange) * 100.0);
        if (money != g.result->moneyCents) {
            return "the ledger's money of week " + std::to_string(g.week) + " game " +
                   std::to_string(g.game) + " is " + league::formatCents(g.result->moneyCents) +
                   ", the review's " + league::formatCents(money);
        }
        cents += money;
        bets.won += r.reviewMark == league::kMarkBetWon ? 1 : 0;
        bets.lost += r.reviewMark == league::kMarkBetLost ? 1 : 0;
        bets.pushed += r.reviewMark == league::kMarkBetPushed ? 1 : 0;
    }
    const tools::LedgerWeek season = tools::summarizeLedger(ledger).season;
    if (season.bets.won != bets.won || season.bets.lost != bets.lost ||
        season.bets.pushed != bets.pushed || season.moneyCents != cents) {
        return "the ledger report's season (" + std::to_string(season.bets.won) + "-" +
               std::to_string(season.bets.lost) + "-" + std::to_string(season.bets.pushed) + ", " +
               league::formatCents(season.moneyCents) + ") is not the review's (" +
               std::to_string(bets.won) + "-" + std::to_string(bets.lost) + "-" +
               std::to_string(bets.pushed) + ", " + league::formatCents(cents) + ")";
    }
    return "";
}

void MonkeyRun::countProgress(const Bytes& before, const Bytes& after) {
    const auto record = [](const Bytes& f, int n) {
        const auto at = f.begin() + (n - 1) * league::kLeagueRecordLength;
        return Bytes(at, at + league::kLeagueRecordLength);
    };
    bool gamesChanged = false;
    for (int slot = 1; slot <= league::kGameSlots; ++slot) {
        const int n = league::kWeekHeaderRecord + slot;
        const Bytes was = record(before, n);
        const Bytes now = record(after, n);
        if (was == now) {
            continue;
        }
        if (std::equal(was.begin(), was.begin() + 28, now.begin())) {
            ++reach_.gamesReviewed;  // only the mark changed
        } else {
            gamesChanged = true;
        }
    }
    if (gamesChanged) {
        ++reach_.weeksWritten;
    }
    if (record(before, league::kSeasonTotalsRecord) != record(after, league::kSeasonTotalsRecord)) {
        ++reach_.weeksClosed;
    }
}

void MonkeyRun::pressKey(MonkeyTerminal& t, std::string_view key) {
    t.key(key);
    ++keysPressed_;
    --keysLeft_;
    note(console::keyName(key));
}

// A week as the week's plays leave it, with totals and spread records that earlier weeks
// could have left: the sessions then find games to review and to run again.
void MonkeyRun::storeWeek(const fs::path& dir, int week) {
    league::LeagueFile file = platform::openLeagueFile(dir);
    const int played = std::min(week - 1, league::kRegularWeeks);
    for (int team = 1; team <= league::kTeamCount; ++team) {
        const auto g = static_cast<float>(played);
        file.writeTeamTotals(team, {g * static_cast<float>(dice_.between(60, 180)),
                                    g * static_cast<float>(dice_.between(120, 280)),
                                    g * static_cast<float>(dice_.between(60, 180)),
                                    g * static_cast<float>(dice_.between(120, 280)),
                                    g * static_cast<float>(dice_.between(7, 35)),
                                    g * static_cast<float>(dice_.between(7, 35))});
        const int wins = dice_.between(0, played);
        const int losses = dice_.between(0, played - wins);
        file.writeSpreadRecord(
            team, league::formatSpreadRecord({wins, losses, std::min(played - wins - losses, 9)}));
    }
    std::vector<std::pair<int, int>> games;  // home, visitor
    if (week <= league::kRegularWeeks) {
        league::ScheduleFile schedule = platform::openScheduleFile(dir);
        for (int g = 1; g <= league::gamesInWeek(week); ++g) {
            const league::ScheduleGame game = schedule.scheduleGame(week, g);
            games.emplace_back(game.home, game.visitor);
        }
    } else {
        std::vector<int> teams;
        for (int t = 1; t <= league::kTeamCount; ++t) {
            teams.push_back(t);
        }
        for (int g = 0; g < league::gamesOfTeams(league::teamsInWeek(week)); ++g) {
            const int home =
                teams[static_cast<std::size_t>(dice_.below(static_cast<int>(teams.size())))];
            std::erase(teams, home);
            const int visitor =
                teams[static_cast<std::size_t>(dice_.below(static_cast<int>(teams.size())))];
            std::erase(teams, visitor);
            games.emplace_back(home, visitor);
        }
    }
    league::WeekHeader header;
    header.vigDigit = dice_.below(2);
    header.week = week;
    header.statsView = dice_.below(2);
    header.priorProfit = static_cast<float>(dice_.between(-2000, 2000));
    header.priorCorrectBets = dice_.between(0, 3 * played);
    file.writeHeaderWithFreshCounters(header);
    for (int slot = 1; slot <= league::kGameSlots; ++slot) {
        league::GameRecord record;
        record.gameCode = 1;
        record.reviewMark = league::kMarkReviewed;
        if (slot <= static_cast<int>(games.size())) {
            const auto [home, visitor] = games[static_cast<std::size_t>(slot - 1)];
            const int code = dice_.between(1, 9);
            const bool bet = code % 3 != 1;
            record = {home,
                      visitor,
                      static_cast<float>(dice_.between(-28, 28)) / 2,
                      static_cast<float>(dice_.between(0, 10)),
                      bet ? static_cast<float>(5 * dice_.between(1, 100)) : 0.0f,
                      code,
                      dice_.percent(75) ? league::kMarkNotReviewed : league::kMarkReviewed};
        }
        file.writeGame(slot, record);
    }
    league::SeasonTotals totals;
    totals.seasonBets = dice_.between(0, 5 * played);
    totals.seasonPicks = dice_.between(0, 6 * played);
    totals.seasonCorrectPicks = dice_.between(0, totals.seasonPicks);
    file.writeSeasonTotals(totals);
    storedWeek_ = week;
}

MonkeyRun::SessionSettings MonkeyRun::sessionSettings() {
    SessionSettings s;
    Phase phase = dice_.percent(85) ? phase_ : static_cast<Phase>(dice_.below(4));
    if (phase == Phase::StoredWeek && storedWeek_ == 0) {
        phase = Phase::Regular;
    }
    switch (phase) {
        case Phase::Regular:
            // Any day of a week up to its Sunday, or the Monday after it.
            s.date = dateOf(tools::seasonSunday(dice_.between(1, league::kRegularWeeks)),
                            dice_.between(-6, 1));
            break;
        case Phase::Playoffs:
            s.date = dateOf(
                tools::seasonSunday(dice_.between(league::kRegularWeeks + 1, league::kSeasonWeeks)),
                dice_.between(-6, 1));
            break;
        case Phase::AfterSeason:
            s.date = dateOf(tools::seasonSunday(league::kSeasonWeeks), dice_.between(2, 200));
            break;
        case Phase::StoredWeek:
            // The stored week itself (its games can be run again) or the week after it.
            s.date = dateOf(tools::seasonSunday(std::min(storedWeek_ + (dice_.percent(70) ? 0 : 1),
                                                         league::kSeasonWeeks)),
                            dice_.between(-3, 1));
            break;
    }
    if (dice_.percent(2)) {
        s.date = {1991, dice_.between(1, 5), dice_.between(1, 28)};  // too early: refused
    }
    s.mouse = dice_.percent(90) ? runMouse_ : !runMouse_;
    const int printer = dice_.below(20);
    s.printer = printer < 14 ? 0 : printer < 16 ? 1 : printer < 18 ? 2 : 3;
    s.hour = dice_.below(24);
    s.minute = dice_.below(60);
    if (dice_.percent(10)) {
        s.commandLine = "";
    }
    return s;
}

// The keys from the date screen to the main menu as a user gives them, so that most
// sessions spend their keys in the sections.
void MonkeyRun::guidedStart(MonkeyTerminal& t) {
    pressKey(t, console::kEnter);  // the proposed date
    if (dice_.percent(30)) {
        const int week = dice_.between(1, league::kAfterLastWeek);
        for (char c : std::to_string(week)) {
            pressKey(t, std::string_view(&c, 1));
        }
    }
    pressKey(t, console::kEnter);
    pressKey(t, "y");
    if (dice_.percent(25)) {
        pressKey(t, console::kEsc);  // the other vig
    }
    pressKey(t, console::kEnter);
    pressKey(t, dice_.percent(60) ? "y" : "n");  // the previous season (weeks 1-17)
}

void MonkeyRun::clickSomewhere(MonkeyTerminal& t) {
    int row = dice_.between(1, console::kRows);
    int col = dice_.between(1, console::kCols);
    if (console_ != nullptr && dice_.percent(75)) {
        const console::Input& input = console_->input();
        const console::HotspotTableId ids[] = {console::HotspotTableId::Main,
                                               console::HotspotTableId::List,
                                               console::HotspotTableId::Second};
        const console::HotspotTable& table = input.table(ids[dice_.below(3)]);
        if (table.size() > 0) {
            // The quit keys' hotspots (F10 is code 68, or 11 in the menu bars) mostly
            // passed over, so that clicks do not end sessions before they get deep.
            int n = dice_.between(1, table.size());
            for (int retry = 0;
                 retry < 3 && (table.record(n).code == 68 || table.record(n).code == 11) &&
                 dice_.percent(90);
                 ++retry) {
                n = dice_.between(1, table.size());
            }
            const console::Hotspot& h = table.record(n);
            row = std::clamp(
                dice_.between(std::min<int>(h.row1, h.row2), std::max<int>(h.row1, h.row2)), 1,
                console::kRows);
            col = std::clamp(
                dice_.between(std::min<int>(h.col1, h.col2), std::max<int>(h.col1, h.col2)), 1,
                console::kCols);
        }
    }
    const int b = dice_.below(20);
    const platform::Button button = b < 17   ? platform::Button::Left
                                    : b < 19 ? platform::Button::Right
                                             : platform::Button::Both;
    const char* name = button == platform::Button::Left    ? "L"
                       : button == platform::Button::Right ? "R"
                                                           : "LR";
    if (dice_.percent(50)) {
        t.click(row, col, button);  // press and release at once
        note("click(" + std::to_string(row) + "," + std::to_string(col) + "," + name + ")");
    } else {
        // Held as a person holds a button: the release comes some ticks later, and it may
        // come over another cell.
        const int held = dice_.between(1, 12);
        t.press(row, col, button);
        t.wait(held);
        if (dice_.percent(20)) {
            row = dice_.between(1, console::kRows);
            col = dice_.between(1, console::kCols);
            t.move(row, col);
        }
        t.release(row, col);
        note("held(" + std::to_string(row) + "," + std::to_string(col) + "," + name + "," +
             std::to_string(held) + ")");
    }
    ++clicks_;
    ++keysPressed_;
    --keysLeft_;
}

// One step of the monkey, biased toward the keys the screens offer: digits and Enter most,
// then the answers, the function keys, the arrows and the menu letters; F10 seldom, so that
// sessions get deep. Numbers are often typed whole, as users do.
void MonkeyRun::randomStep(MonkeyTerminal& t) {
    static const std::vector<std::string> kAnswers = {"y", "n", "Y", "N"};
    static const std::vector<std::string> kFunctionKeys = {
        std::string(console::kF1), std::string(console::kF2), std::string(console::kF3),
        std::string(console::kF4)};
    static const std::vector<std::string> kArrows = {
        std::string(console::kUp), std::string(console::kDown), console::extendedKey(75),
        console::extendedKey(77)};
    static const std::vector<std::string> kLetters = {"b", "n", "p", "c", "r", "s", "B", "N", "P",
                                                      "C", "R", "S", "a", "e", "q", "x", "m", "t"};
    static const std::vector<std::string> kMarks = {".", "-", "+", " ", ",", "/"};
    // Home, End, PgUp, PgDn, Ins, Del, F5-F9, F11, F12.
    static const std::vector<int> kOddScans = {71, 79, 73, 81, 82,  83, 63,
                                               64, 65, 66, 67, 133, 134};
    int roll = dice_.below(1000);
    // A steady user seldom goes back or quits: most of those keys become digits and Enter.
    const bool backOrQuit =
        (roll >= 400 && roll < 450) || roll == 590 || (roll >= 790 && roll < 805);
    if (steady_ && backOrQuit && dice_.percent(85)) {
        roll = dice_.below(400);
    }
    if (roll < 260) {
        const char digit = static_cast<char>('0' + dice_.below(10));
        pressKey(t, std::string_view(&digit, 1));
    } else if (roll < 400) {
        pressKey(t, console::kEnter);
    } else if (roll < 450) {
        pressKey(t, console::kEsc);
    } else if (roll < 510) {
        pressKey(t, dice_.pick(kAnswers));
    } else if (roll < 590) {
        pressKey(t, dice_.pick(kFunctionKeys));
    } else if (roll < 591) {
        pressKey(t, console::kF10);
    } else if (roll < 670) {
        pressKey(t, dice_.pick(kArrows));
    } else if (roll < 700) {
        pressKey(t, dice_.percent(50) ? console::kBackspace : console::kTab);
    } else if (roll < 770) {
        pressKey(t, dice_.pick(kLetters));
    } else if (roll < 790) {
        pressKey(t, dice_.pick(kMarks));
    } else if (roll < 805) {
        if (dice_.percent(60)) {
            pressKey(t, console::extendedKey(dice_.pick(kOddScans)));
        } else if (dice_.percent(50)) {
            pressKey(t, console::extendedKey(dice_.between(0, 255)));
        } else {
            const char c = static_cast<char>(dice_.between(1, 255));
            pressKey(t, std::string_view(&c, 1));
        }
    } else if (roll < 835) {
        // Keys typed ahead: they arrive together.
        const std::string a = dice_.percent(50)
                                  ? std::string(1, static_cast<char>('0' + dice_.below(10)))
                                  : std::string(console::kEnter);
        const std::string b = dice_.pick(kAnswers);
        if (dice_.percent(50)) {
            t.keysAtOnce({a, b});
        } else {
            t.keysAtOnce({a, b, console::kEnter});
        }
        keysPressed_ += 2;
        keysLeft_ -= 2;
        note("together(" + console::keyName(a) + " " + console::keyName(b) + " ..)");
    } else if (roll < 870) {
        // A number typed whole and confirmed; now and then one longer than any field takes.
        std::string number = dice_.percent(15) ? "-" : "";
        for (int i = dice_.percent(90) ? dice_.between(1, 4) : dice_.between(5, 9); i > 0; --i) {
            number += static_cast<char>('0' + dice_.below(10));
        }
        if (dice_.percent(15)) {
            number += ".5";
        }
        for (char c : number) {
            pressKey(t, std::string_view(&c, 1));
        }
        pressKey(t, console::kEnter);
    } else if (roll < 890 || console_ == nullptr || !t.mouseAvailable()) {
        // The user waits, then acts: a pause that ends with nothing after it would leave
        // the script exhausted before the monkey is asked again.
        const int ticks = dice_.between(1, 60);
        t.wait(ticks);
        note("wait(" + std::to_string(ticks) + ")");
        randomStep(t);
    } else {
        clickSomewhere(t);
    }
}

// The monkey's next step while keys are left; then F10 and Enter in turn, which end the
// program from any screen (F10 quits, Enter leaves the exit screen). When those run out the
// script is exhausted and the session counts as hung.
void MonkeyRun::nextStep(MonkeyTerminal& t) {
    if (shownNonFinite_.empty()) {
        if (const int row = t.nonFiniteRow()) {
            shownNonFinite_ = "a number that is not finite shown in row " + std::to_string(row) +
                              ":\n" + t.screenDump();
        }
    }
    if (keysLeft_ > 0 && stops_ && dice_.below(3000) == 0) {
        // Now and then the program is told to end while it waits: it must take the quit
        // path at once, whatever screen it is on.
        t.stopSoon();
        stopped_ = true;
        note("stop");
    }
    if (keysLeft_ > 0) {
        randomStep(t);
    } else if (closingLeft_ > 0) {
        --closingLeft_;
        pressKey(t, closingLeft_ % 2 == 1 ? console::kF10 : console::kEnter);
    }
}

std::optional<Failure> MonkeyRun::session(const fs::path& dir) {
    ++session_;
    const SessionSettings settings = sessionSettings();
    settingsText_ = std::string(phaseName(phase_)) +
                    (storedWeek_ ? " (week " + std::to_string(storedWeek_) + " stored)" : "") +
                    "; session " + std::to_string(session_) + ": " + settings.text();
    {
        std::lock_guard<std::mutex> lock(gCurrentMutex);
        gCurrentRun = "monkey seed " + std::to_string(seed_) + " of " +
                      std::to_string(keysPerRun_) + " keys, " + settingsText_ + "; season folder " +
                      dir.string();
    }
    MonkeyTerminal terminal([this](MonkeyTerminal& t) { nextStep(t); });
    platform::HeadlessSpeaker speaker{terminal.clock()};
    MonkeyPrinter printer{terminal.clock(), settings.printer == 3};
    FolderSystem system{dir};
    console::Console console{terminal, speaker, printer, system};
    league::LeagueModel model;
    Session session{console, model, std::make_shared<platform::FolderSeasonFiles>(dir)};
    session.printBettingSummary = [this](Session& s) {
        ++reach_.entered[Reach::Summary];
        return reports::printWeekBets(s);
    };
    terminal.setMouseAvailable(settings.mouse);
    system.setTime({settings.date.year, settings.date.month, settings.date.day, settings.hour,
                    settings.minute, 0});
    system.setFixedDate(settings.date);
    printer.setReady(settings.printer == 0 || settings.printer == 3);
    if (settings.printer == 2) {
        printer.setReadyFromTick(static_cast<std::uint64_t>(dice_.between(20, 4000)), true);
    }
    // Every wait the program makes is short: a session may use 60 ticks a key on average.
    terminal.setTickBudget(static_cast<std::uint64_t>(5000 + 60 * std::max(keysLeft_, 0L)));
    console_ = &console;
    closingLeft_ = 16;
    shownNonFinite_.clear();
    stopped_ = false;
    steady_ = dice_.percent(25);
    if (dice_.percent(70)) {
        guidedStart(terminal);
    }

    const Bytes before = readAll(dir / "FOOTBALL.DAT");
    Failure failure;
    failure.seed = seed_;
    failure.session = session_;
    failure.settings = settingsText_;
    failure.folder = dir;
    std::optional<flow::RunResult> result;
    try {
        result = flow::runProgram(session, sections_, flow::RunOptions{settings.commandLine});
    } catch (const platform::ScriptExhausted&) {
        failure.reason = "hang: the program did not end after F10 and Enter";
    } catch (const platform::TickBudgetExceeded&) {
        failure.reason = "hang: the tick budget is used up";
    } catch (const std::exception& e) {
        failure.reason = std::string("crash: an exception left the program: ") + e.what();
    }
    console_ = nullptr;
    const bool stoppedAsTold = stopped_ && result && result->message == "stopped by a signal";
    if (result && result->status != flow::kExitNormal && result->message.rfind("ERROR:", 0) != 0 &&
        !stoppedAsTold) {
        // Only the on-screen errors (a refused date or week) and a stop the monkey asked for
        // may end a run this way; a file that could not be read or written is not the
        // monkey's doing.
        failure.reason = "the run ended with: " + result->message;
    }
    if (failure.reason.empty() && !shownNonFinite_.empty()) {
        failure.reason = shownNonFinite_;
    }
    const Bytes after = readAll(dir / "FOOTBALL.DAT");
    if (failure.reason.empty()) {
        const std::vector<std::string> problems = leagueFileProblems(after);
        for (const std::string& p : problems) {
            failure.reason += (failure.reason.empty() ? "FOOTBALL.DAT spoilt: " : "; ") + p;
        }
    }
    if (failure.reason.empty()) {
        failure.reason = settledCountProblems(after);
    }
    if (failure.reason.empty()) {
        failure.reason = ledgerProblem_.empty() ? ledgerProblems(dir) : ledgerProblem_;
    }
    if (failure.reason.empty()) {
        countProgress(before, after);
        reach_.stops += stoppedAsTold ? 1 : 0;
        return std::nullopt;
    }
    {
        std::lock_guard<std::mutex> lock(gCurrentMutex);
        failure.lastKeys = lastKeysText();
    }
    failure.screen = terminal.screenDump();
    return failure;
}

std::optional<Failure> MonkeyRun::go() {
    {
        std::lock_guard<std::mutex> lock(gCurrentMutex);
        gLast.clear();
    }
    const fs::path dir =
        parent_ / ("linesmith-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(seed_));
    fs::remove_all(dir);
    tools::makeFreshSeason(dir, fs::path(LINESMITH_SOURCE_DIR) / "data", false);
    const int phase = dice_.below(100);
    phase_ = phase < 40   ? Phase::Regular
             : phase < 65 ? Phase::Playoffs
             : phase < 70 ? Phase::AfterSeason
                          : Phase::StoredWeek;
    runMouse_ = dice_.percent(50);
    if (phase_ == Phase::StoredWeek) {
        storeWeek(dir, dice_.between(1, league::kSeasonWeeks));
    }
    {
        league::LeagueFile file = platform::openLeagueFile(dir);
        for (int team = 1; team <= league::kTeamCount; ++team) {
            results_[static_cast<std::size_t>(team)] = resultsOf(file, team);
        }
    }
    // A session that ends before it reads a key (a refused system date) still counts, so
    // a run cannot go on for ever.
    const long maxSessions = 10 + keysLeft_ / 10;
    std::optional<Failure> failure;
    while (keysLeft_ > 0 && session_ < maxSessions && !failure) {
        failure = session(dir);
    }
    if (!failure) {
        fs::remove_all(dir);
    }
    return failure;
}

// Ends the process with the run's seed and last keys when no step was made for a while:
// a loop that never waits for the user cannot be caught by the tick budget.
class Watchdog {
  public:
    explicit Watchdog(std::chrono::seconds stall) : thread_([this, stall] { watch(stall); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

  private:
    void watch(std::chrono::seconds stall) {
        std::unique_lock<std::mutex> lock(mutex_);
        std::uint64_t seen = MonkeyRun::steps.load();
        auto since = std::chrono::steady_clock::now();
        while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return done_; })) {
            const std::uint64_t now = MonkeyRun::steps.load();
            if (now != seen) {
                seen = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > stall) {
                std::fprintf(stderr, "\nmonkey: no step for %lld seconds: a hang\n",
                             static_cast<long long>(stall.count()));
                printDyingRun();
                std::abort();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

struct Figure {
    long runs = 0;
    long sessions = 0;
    long keys = 0;
    long clicks = 0;
    std::vector<Failure> failures;
    Reach reach;
};

Figure runMonkey(const Settings& settings) {
    installDyingReport();
    Watchdog watchdog(std::chrono::seconds(envNumber("LINESMITH_MONKEY_STALL_SECONDS", 120)));
    Figure figure;
    for (int r = 0; r < settings.runs; ++r) {
        MonkeyRun run(settings.firstSeed + static_cast<std::uint64_t>(r), settings.keysPerRun,
                      figure.reach);
        if (std::optional<Failure> failure = run.go()) {
            figure.failures.push_back(std::move(*failure));
        }
        ++figure.runs;
        figure.sessions += run.sessions();
        figure.keys += run.keysPressed();
        figure.clicks += run.clicks();
    }
    return figure;
}

TEST(Monkey, RandomUseNeverCrashesHangsOrSpoilsTheLeagueFile) {
    const Settings settings = Settings::fromEnvironment();
    const auto start = std::chrono::steady_clock::now();
    const Figure figure = runMonkey(settings);
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "monkey: %ld keys pressed (%ld of them clicks), %ld runs, %ld sessions, "
        "%zu failures, %.1f s\nmonkey reach: %s\n",
        figure.keys, figure.clicks, figure.runs, figure.sessions, figure.failures.size(), seconds,
        figure.reach.text().c_str());
    for (const Failure& f : figure.failures) {
        ADD_FAILURE() << describe(f, settings.keysPerRun);
    }
    // The default runs reach every section, so a change that keeps the monkey out of one
    // shows here rather than as a test that silently checks less.
    if (settings.runs >= Settings{}.runs && settings.keysPerRun >= Settings{}.keysPerRun) {
        for (int i = 0; i < Reach::Count; ++i) {
            EXPECT_GT(figure.reach.entered[static_cast<std::size_t>(i)], 0)
                << "no run reached " << Reach::kNames[i];
        }
    }
}

// The checks after a session: a spoilt league file is named; a hang, a crash and a number
// shown that is not finite are caught with the seed, so that the monkey cannot pass by
// looking away.
Bytes freshLeague() {
    return tools::freshLeagueBytes();
}
void putNumber(Bytes& file, int record, int field, const league::MbfBytes& b) {
    std::copy(b.begin(), b.end(),
              file.begin() + (record - 1) * league::kLeagueRecordLength + fieldOffset(field));
}

TEST(MonkeyChecks, ASpoiltLeagueFileIsNamed) {
    EXPECT_TRUE(leagueFileProblems(freshLeague()).empty());
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
        const char* expected;
    };
    const Case cases[] = {
        {"short", [](Bytes& f) { f.resize(f.size() - 1); }, "holds 1439 bytes"},
        {"infinite total", [](Bytes& f) { putNumber(f, 7, 5, league::toMbf(INFINITY)); },
         "record 7 field 5 holds the number"},
        {"infinite profit", [](Bytes& f) { putNumber(f, 30, 1, league::toMbf(-INFINITY)); },
         "record 30 field 1 holds the number"},
        {"season count", [](Bytes& f) { putNumber(f, 45, 2, league::toMbf(2.5f)); },
         "record 45 field 2 holds 2.5"},
        {"game code", [](Bytes& f) { putNumber(f, 33, 5, league::toMbf(12)); },
         "record 33 field 5 holds 12"},
        {"one team", [](Bytes& f) { putNumber(f, 31, 0, league::toMbf(3)); },
         "record 31 has only one team"},
        {"review mark", [](Bytes& f) { f[40 * 32 + 28] = 'Q'; }, "review mark \"Q   \""},
        {"spread record", [](Bytes& f) { f[2 * 32 + 1] = 'x'; }, "record 3 field 0"},
        {"week tag", [](Bytes& f) { f[29 * 32 + 20] = '7'; }, "week tag"},
    };
    for (const Case& c : cases) {
        Bytes file = freshLeague();
        c.spoil(file);
        const std::vector<std::string> problems = leagueFileProblems(file);
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << c.what << ": " << problems[0];
    }
}

TEST(MonkeyChecks, ABrokenSectionFailsWithItsSeed) {
    struct Case {
        const char* what;
        Section section;
        const char* expected;
    };
    // Reads keys for ever and ignores F10.
    const Section deaf = [](Session& s) -> Next {
        for (;;) {
            (void)s.console.waitKey();
        }
    };
    // Lets time pass for ever.
    const Section sleeper = [](Session& s) -> Next {
        for (;;) {
            s.console.waitTicks(100);
        }
    };
    const Section thrower = [](Session&) -> Next { throw std::out_of_range("slot 15"); };
    // Shows a quotient of nothing, then quits on F10 as it should.
    const Section divider = [](Session& s) -> Next {
        s.console.locate(12, 30);
        s.console.writeNumber(std::numeric_limits<double>::infinity());
        while (s.console.waitKey().key != console::kF10) {
        }
        return Next::Quit;
    };
    const Case cases[] = {{"deaf", deaf, "hang: the program did not end"},
                          {"sleeper", sleeper, "hang: the tick budget"},
                          {"thrower", thrower, "the run ended with: slot 15"},
                          {"divider", divider, "a number that is not finite shown in row 12"}};
    for (const Case& c : cases) {
        Reach reach;
        std::optional<Failure> failure;
        // Seeds until one reaches a section; every section here is the broken one.
        for (std::uint64_t seed = 1; seed <= 40 && !failure; ++seed) {
            MonkeyRun run(seed, 400, reach, [&c](Sections& s) {
                s.dataEntry = s.gameSelection = s.rerun = s.review = s.schedules = s.chart =
                    c.section;
            });
            run.withoutStops();  // the deaf section would spin on F10 for ever
            failure = run.go();
        }
        ASSERT_TRUE(failure) << c.what;
        EXPECT_EQ(failure->reason.rfind(c.expected, 0), 0u) << c.what << ": " << failure->reason;
        EXPECT_NE(failure->lastKeys, "") << c.what;
        const std::string text = describe(*failure, 400);
        EXPECT_NE(text.find("LINESMITH_MONKEY_SEED=" + std::to_string(failure->seed)),
                  std::string::npos);
        fs::remove_all(failure->folder);
    }
}

#ifdef LINESMITH_MONKEY_SANITIZED
// A section that reads past its buffer, and one whose sum overflows: the sanitizers end the
// process, which still names the seed and the last keys.
TEST(MonkeyChecksDeathTest, ASanitizerErrorNamesTheSeed) {
    const Section overrun = [](Session& s) -> Next {
        std::vector<int> three(3);
        volatile std::size_t past = three.size() + static_cast<std::size_t>(s.mouse) + 2;
        return three[past] == 0 ? Next::Quit : Next::MainMenu;
    };
    const Section overflow = [](Session& s) -> Next {
        volatile int big = std::numeric_limits<int>::max() - 1;
        return big + (s.mouse + 3) == 0 ? Next::Quit : Next::MainMenu;
    };
    // The dying runs leave their season folders behind: they go where the test can clear them.
    const fs::path parent =
        fs::temp_directory_path() / ("linesmith-monkey-deaths-" + std::to_string(::getpid()));
    for (const Section& broken : {overrun, overflow}) {
        EXPECT_DEATH(
            {
                installDyingReport();
                Reach reach;
                fs::create_directories(parent);
                for (std::uint64_t seed = 1; seed <= 40; ++seed) {
                    MonkeyRun run(seed, 400, reach, [&broken](Sections& s) {
                        s.dataEntry = s.gameSelection = s.rerun = s.review = s.schedules = s.chart =
                            broken;
                    });
                    run.inFolder(parent);
                    run.go();
                }
            },
            "monkey: a fatal error during monkey seed [0-9]+ of 400 keys,.*\n  last keys: .");
    }
    fs::remove_all(parent);
}
#endif

}  // namespace
}  // namespace linesmith::reliability

// The undefined-behaviour sanitizer calls this before each of its reports, after which
// the sanitizer build ends the process; its death callback is not called then.
extern "C" void __ubsan_on_report() {
    linesmith::reliability::printDyingRun();
}
