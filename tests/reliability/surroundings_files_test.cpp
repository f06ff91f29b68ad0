// Bad surroundings of the season's files, headless over real files in a folder:
// FOOTBALL.DAT read-only from the start or made read-only while the program runs, the
// folder made read-only or the disk full during the review, and data files cut short or
// grown too long. Every failed write must end the run with a message that names the file,
// and every record written before it must still be there for the next run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../plain_user_rights.h"
#include "console/console.h"
#include "flow/flow.h"
#include "league/league_file.h"
#include "league/season_changes.h"
#include "platform/headless.h"
#include "platform/posix_file.h"
#include "platform/season_folder.h"
#include "program_sections.h"
#include "review/review_fixture.h"
#include "temporary_season.h"
#include "tools/season_tools/season_data.h"

namespace linesmith {
namespace {

namespace fs = std::filesystem;
using console::kEnter;
using console::kF1;
using console::kF10;
using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void setMode(const fs::path& path, fs::perms mode) {
    fs::permissions(path, mode, fs::perm_options::replace);
}

constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read;
constexpr fs::perms kReadWrite = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec;

// The headless terminal with one action run in the middle of the script: when the program
// first waits with only `stepsLeft` steps left, that is, between two keys of the user.
class HookedTerminal : public platform::HeadlessTerminal {
  public:
    void when(std::size_t stepsLeft, std::function<void()> action) {
        stepsLeft_ = stepsLeft;
        action_ = std::move(action);
    }
    std::optional<console::InputEvent> waitInput(std::uint64_t untilTick,
                                                 console::WaitKind kind) override {
        if (action_ && pendingSteps() <= stepsLeft_) {
            std::function<void()> action = std::move(action_);
            action_ = nullptr;
            action();
        }
        return HeadlessTerminal::waitInput(untilTick, kind);
    }

  private:
    std::size_t stepsLeft_ = 0;
    std::function<void()> action_;
};

// A fresh 1991 season in a folder of its own, its modes put back before it is removed.
class SeasonFolder {
  public:
    SeasonFolder()
        : season_(linesmith::testing::testFolder("linesmith-surroundings")), dir_(season_.path()) {}
    const fs::path& dir() const { return dir_; }
    fs::path file(const char* name) const { return dir_ / name; }
    fs::path league() const { return dir_ / league::kLeagueFileName; }

  private:
    linesmith::testing::TemporarySeason season_;
    fs::path dir_;
};

// One run of the whole program on a season folder, sections wired as the program wires
// them, on 1 September 1991 without a mouse.
struct ProgramRun {
    explicit ProgramRun(const fs::path& dir)
        : system(dir), session(console, model, std::make_shared<platform::FolderSeasonFiles>(dir)) {
        terminal.setMouseAvailable(false);
        wireSessionHooks(session);
    }

    // Runs until the program ends (its result) or waits beyond the script (nullopt).
    std::optional<flow::RunResult> go() {
        try {
            return flow::runProgram(session, sections, flow::RunOptions{"/S"});
        } catch (const platform::ScriptExhausted&) {
            return std::nullopt;
        }
    }
    // The date, the week, Yes, the vig and the previous season as offered: the main menu.
    void toMainMenu() { terminal.keys({kEnter, kEnter, kEnter, kEnter, kEnter}); }
    bool onMainMenu() const { return terminal.text(4, 31, 25) == "      Data Section       "; }

    HookedTerminal terminal;
    platform::HeadlessSpeaker speaker{terminal.clock()};
    platform::HeadlessPrinter printer{terminal.clock()};
    platform::FolderSystem system;
    console::Console console{terminal, speaker, printer, system};
    league::LeagueModel model;
    Session session;
    Sections sections = programSections();
};

// A fatal result whose message names the file and the reason.
::testing::AssertionResult endedNaming(const std::optional<flow::RunResult>& result,
                                       const std::string& file, const std::string& reason) {
    if (!result) {
        return ::testing::AssertionFailure() << "the run did not end";
    }
    if (result->status != flow::kExitFatal ||
        result->message.find('"' + file + '"') == std::string::npos ||
        result->message.find(reason) == std::string::npos) {
        return ::testing::AssertionFailure()
               << "status " << result->status << ", message \"" << result->message << "\"";
    }
    return ::testing::AssertionSuccess();
}

TEST(SurroundingsFiles, UnwritableOrUnreadableDataFileEndsTheStartWithItsNameAndChangesNothing) {
    REQUIRE_PLAIN_USER_RIGHTS();
    struct Case {
        const char* file;
        fs::perms mode;
    };
    const Case cases[] = {
        {"FOOTBALL.DAT", kReadOnly},
        {"FOOTBALL.DAT", fs::perms::none},
        {"SCHEDULE.91", fs::perms::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(static_cast<int>(c.mode)));
        SeasonFolder season;
        const Bytes before = readBytes(season.league());
        setMode(season.file(c.file), c.mode);
        ProgramRun r(season.dir());
        r.toMainMenu();
        EXPECT_TRUE(endedNaming(r.go(), c.file, "Permission denied")) << r.terminal.dump();
        EXPECT_EQ(r.terminal.pendingSteps(), 5u);  // not one key was taken
        setMode(season.file(c.file), kReadWrite);
        EXPECT_EQ(readBytes(season.league()), before);
    }
}

// Data entry writes each team's totals when they are confirmed and opens the file afresh
// for the next team: a file made read-only once the first team is written refuses the
// second team.
TEST(SurroundingsFiles, LeagueFileMadeReadOnlyBetweenTwoTeamsKeepsTheFirstForTheNextRun) {
    REQUIRE_PLAIN_USER_RIGHTS();
    SeasonFolder season;
    {
        ProgramRun r(season.dir());
        r.toMainMenu();
        r.terminal.keys({kF1, kF1, kEnter});  // Data Section, Data Entry, its intro box
        const auto team = [&r](char letter, const std::string& rushing) {
            r.terminal.type(std::string(1, letter) + rushing);
            for (int i = 0; i < 7; ++i) {  // six lines and Yes
                r.terminal.key(kEnter);
            }
        };
        team('a', "321");
        team('b', "654");
        r.terminal.when(10, [&season] { setMode(season.league(), kReadOnly); });
        EXPECT_TRUE(endedNaming(r.go(), "FOOTBALL.DAT", "Permission denied")) << r.terminal.dump();
        EXPECT_EQ(r.terminal.pendingSteps(), 10u);  // the second team's letter opened the file
    }
    setMode(season.league(), kReadWrite);
    league::LeagueFile file = platform::openLeagueFile(season.dir());
    EXPECT_EQ(file.readTeam(1).stats.RYF, 321.0f);
    EXPECT_EQ(file.readTeam(2).stats.RYF, 0.0f);
    EXPECT_EQ(file.readDate(), "09/01/91");

    ProgramRun next(season.dir());
    next.toMainMenu();
    EXPECT_FALSE(next.go());
    EXPECT_TRUE(next.onMainMenu()) << next.terminal.dump();
}

// A league or schedule file cut short ends the start with its name and is left as it was;
// files grown long still run, and the run writes only its own records. The previous
// season's file is only read when the user includes it.
TEST(SurroundingsFiles, ShortOrOverlongDataFilesRunAndKeepTheirOtherBytes) {
    struct Case {
        const char* file;
        std::uintmax_t size;
        bool cutShort;
    };
    const Case cases[] = {
        {"FOOTBALL.DAT", 0, true},  {"FOOTBALL.DAT", 100, true},  {"FOOTBALL.DAT", 5000, false},
        {"SCHEDULE.91", 100, true}, {"SCHEDULE.91", 5000, false}, {"1990FOOT.DAT", 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.size) + " bytes");
        SeasonFolder season;
        fs::resize_file(season.file(c.file), c.size);
        const Bytes before = readBytes(season.league());
        ProgramRun r(season.dir());
        r.toMainMenu();  // the previous season included
        r.terminal.keys({kF10, kEnter});
        const std::optional<flow::RunResult> result = r.go();
        ASSERT_TRUE(result) << r.terminal.dump();
        if (c.cutShort) {
            EXPECT_EQ(result->status, flow::kExitFatal);
            EXPECT_EQ(result->message, "ERROR: File \"" + std::string(c.file) + "\" Is Cut Short");
        } else {
            EXPECT_EQ(result->status, flow::kExitNormal) << result->message;
        }
        // Nothing changed but the date record (29), and that only once the start was done.
        const bool started = !c.cutShort || c.file == std::string("1990FOOT.DAT");
        Bytes after = readBytes(season.league());
        EXPECT_EQ(after.size(),
                  started ? std::max<std::size_t>(before.size(), 29 * 32) : before.size());
        after.resize(before.size());
        for (std::size_t i = 28 * 32; i < 29 * 32 && i < before.size(); ++i) {
            after[i] = before[i];
        }
        EXPECT_EQ(after, before);
    }
}

// The review hands each settled game to the file in one step. A file or a folder made
// read-only after the first game, or a full disk, refuses the second; the first stays settled.
class SurroundingsReview : public review::testing::ReviewTest {};

// The real store, with an action after its first replacement of the file.
class StoreWithAHook : public platform::FolderSeasonFiles {
  public:
    StoreWithAHook(const fs::path& dir, std::function<void()> afterFirst)
        : FolderSeasonFiles(dir), afterFirst_(std::move(afterFirst)) {}
    void replaceLeague(std::span<const std::uint8_t> bytes) override {
        FolderSeasonFiles::replaceLeague(bytes);
        if (afterFirst_) {
            std::function<void()> action = std::move(afterFirst_);
            afterFirst_ = nullptr;
            action();
        }
    }

  private:
    std::function<void()> afterFirst_;
};

// What happens to the season after the first game, and how it is put right again.
struct Mishap {
    const char* what;
    const char* reason;  // in the message
    std::function<void(const fs::path& dir)> happen;
    std::function<void(const fs::path& dir)> mend;
};

// As a full disk would: no file may grow past 1000 bytes (and the signal that would end
// the process for trying is ignored).
rlimit gSavedFileSize{};
void (*gSavedFileSizeSignal)(int) = nullptr;

const Mishap kMishaps[] = {
    {"file made read-only", "Permission denied",
     [](const fs::path& dir) { setMode(dir / "FOOTBALL.DAT", kReadOnly); },
     [](const fs::path& dir) { setMode(dir / "FOOTBALL.DAT", kReadWrite); }},
    {"folder made read-only", "Permission denied",
     [](const fs::path& dir) { setMode(dir, kReadOnlyFolder); },
     [](const fs::path& dir) { setMode(dir, fs::perms::owner_all); }},
    {"disk full", "File too large",
     [](const fs::path&) {
         ::getrlimit(RLIMIT_FSIZE, &gSavedFileSize);
         gSavedFileSizeSignal = ::signal(SIGXFSZ, SIG_IGN);
         rlimit small = gSavedFileSize;
         small.rlim_cur = 1000;
         ::setrlimit(RLIMIT_FSIZE, &small);
     },
     [](const fs::path&) {
         ::setrlimit(RLIMIT_FSIZE, &gSavedFileSize);
         ::signal(SIGXFSZ, gSavedFileSizeSignal);
     }},
};

TEST_F(SurroundingsReview, SeasonThatCannotBeWrittenAfterTheFirstGameRefusesTheSecond) {
    REQUIRE_PLAIN_USER_RIGHTS();
    for (const Mishap& m : kMishaps) {
        SCOPED_TRACE(m.what);
        // Week 3: BEARS -3 v EAGLES bet on, COLTS +2.5 v LIONS a play.
        storeWeek(3, 0.1f, {{2, 5, -3, 5, 100}, {3, 4, 2.5, 4, 0}});
        startRun(4);
        term().key(kEnter);
        scores(24, 14);
        term().type("n");
        scores(10, 14);
        term().key(console::kEsc);  // the store of the second game given up
        Bytes afterFirst;
        StoreWithAHook store(dir_, [&] {
            afterFirst = leagueBytes();
            m.happen(dir_);
        });
        std::string error = "the second game was taken as stored";
        try {
            review::reviewEntry(*session_, store);
        } catch (const league::ChangeFailed& e) {
            error = e.what();
        } catch (const platform::ScriptExhausted&) {
        }
        m.mend(dir_);
        // The season's history takes FOOTBALL.DAT as it was before the file is replaced:
        // either refuses the change.
        EXPECT_TRUE(error.find("\"FOOTBALL.DAT\"") != std::string::npos ||
                    error.find("CHANGES.DAT") != std::string::npos)
            << error;
        EXPECT_NE(error.find(m.reason), std::string::npos) << error;
        EXPECT_EQ(leagueBytes(), afterFirst);
        EXPECT_FALSE(fs::exists(dir_ / "FOOTBALL.DAT.new"));
        EXPECT_EQ(file().readGame(1).reviewMark, 'W');
        EXPECT_EQ(file().readGame(2).reviewMark, 'N');
    }
}

// Bytes after the records survive the review; a file far too large to be a league file is
// refused before it is read into memory.
TEST_F(SurroundingsReview, OverlongLeagueFileKeepsItsTailAndAHugeOneIsRefused) {
    storeWeek(3, 0.1f, {{2, 5, -3, 5, 100}});
    Bytes stored = leagueBytes();
    stored.resize(stored.size() + 3000, 0xAB);
    writeBytes(stored);
    startRun(4);
    term().key(kEnter);
    scores(24, 14);
    term().type("m");  // the closing menu: Main Menu
    ASSERT_EQ(run(), Next::MainMenu) << dump();
    const Bytes after = leagueBytes();
    ASSERT_EQ(after.size(), stored.size());
    EXPECT_TRUE(std::equal(stored.end() - 3000, stored.end(), after.end() - 3000));
    EXPECT_EQ(file().readGame(1).reviewMark, 'W');

    const std::uintmax_t huge = std::uintmax_t{1} << 40;  // a sparse file of a terabyte
    fs::resize_file(dir_ / "FOOTBALL.DAT", huge);
    storeWeek(3, 0.1f, {{2, 5, -3, 5, 100}});
    startRun(4);
    term().key(kEnter);
    scores(24, 14);
    std::string error = "the review went ahead";
    try {
        run();
    } catch (const league::LeagueFileError& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("\"FOOTBALL.DAT\""), std::string::npos) << error;
    EXPECT_NE(error.find("too large for a league file"), std::string::npos) << error;
    EXPECT_EQ(fs::file_size(dir_ / "FOOTBALL.DAT"), huge);
    EXPECT_EQ(file().readGame(1).reviewMark, 'N');
}

}  // namespace
}  // namespace linesmith
