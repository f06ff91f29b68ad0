// A run of the program from real season files in a temporary folder, driven headless:
// start-up and its errors, week and date selection, the menus and the two exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "../script_terminal.h"
#include "../temporary_season.h"
#include "console/console.h"
#include "console/widgets.h"
#include "flow/flow.h"
#include "league/league_file.h"
#include "league/ledger.h"
#include "league/memory_season_files.h"
#include "league/schedule_file.h"
#include "league/season_changes.h"
#include "league/season_files.h"
#include "league/season_history.h"
#include "platform/file_calls.h"
#include "platform/headless.h"
#include "platform/posix_file.h"
#include "platform/season_folder.h"
#include "tools/season_tools/season_data.h"

namespace linesmith::flow {
namespace {

namespace fs = std::filesystem;
using console::kDown;
using console::kEnter;
using console::kEsc;
using console::kF1;
using console::kF10;
using console::kF2;
using console::kF3;
using console::kF4;

// A fresh 1991 season in its own folder.
class SeasonFolder {
  public:
    SeasonFolder()
        : season_(linesmith::testing::testFolder("linesmith-flow")), dir_(season_.path()) {}
    const fs::path& dir() const { return dir_; }
    league::LeagueFile league() const { return platform::openLeagueFile(dir_); }
    std::vector<std::uint8_t> dateRecordBytes() const {
        std::ifstream in(dir_ / "FOOTBALL.DAT", std::ios::binary);
        std::vector<std::uint8_t> bytes(32);
        in.seekg(28 * 32);
        in.read(reinterpret_cast<char*>(bytes.data()), 8);
        bytes.resize(8);
        return bytes;
    }

  private:
    linesmith::testing::TemporarySeason season_;
    fs::path dir_;
};

// The season's files in the folder, noting which files the program looked for.
class CheckedFolder : public platform::FolderSeasonFiles {
  public:
    using FolderSeasonFiles::FolderSeasonFiles;
    league::SeasonFileEntry describe(std::string_view name) override {
        looked.emplace_back(name);
        return FolderSeasonFiles::describe(name);
    }
    std::vector<std::string> looked;
};

using linesmith::testing::ScriptTerminal;

// One run of the program on a season folder, with seams that record their calls.
struct ProgramRun {
    explicit ProgramRun(const fs::path& dir)
        : system(dir),
          files(std::make_shared<CheckedFolder>(dir)),
          session(console, model, files) {}

    void setDate(int year, int month, int day) { system.setTime({year, month, day, 12, 0, 0}); }

    // Runs until the program ends or waits for input the script does not hold.
    std::optional<RunResult> go(const std::string& commandLine = "/S") {
        try {
            return runProgram(session, sections, RunOptions{commandLine});
        } catch (const platform::ScriptExhausted&) {
            return std::nullopt;
        }
    }

    std::string text(int row, int col, int width) const { return terminal.text(row, col, width); }
    int attr(int row, int col) const { return console.screen().readAttr(row, col); }
    // How many error beeps sounded: effect 6 starts with 659 Hz and plays it twice.
    int beeps() const {
        auto f = speaker.frequencies();
        return static_cast<int>(std::count(f.begin(), f.end(), 659)) / 2;
    }
    std::string dump() const { return terminal.dump(); }

    // Keys from the date screen to the previous-season question: the proposed date, the
    // default week, Yes, the vig as offered.
    void acceptDateWeekAndVig() { terminal.keys({kEnter, kEnter, kEnter, kEnter}); }

    ScriptTerminal terminal;
    platform::HeadlessSpeaker speaker{terminal.clock()};
    platform::HeadlessPrinter printer{terminal.clock()};
    platform::FolderSystem system;
    console::Console console{terminal, speaker, printer, system};
    league::LeagueModel model;
    std::shared_ptr<CheckedFolder> files;
    Session session;
    Sections sections;
};

std::string blanks(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

bool onMainMenu(const ProgramRun& r) {
    return r.text(4, 31, 25) == "      Data Section       ";
}
bool onExitScreen(const ProgramRun& r) {
    return r.text(3, 16, 35) == "We Hope You Enjoyed Linesmith 1991." &&
           r.text(23, 17, 14) == " End Linesmith";
}

// The Sunday already confirmed, confirmed again, changes nothing and so writes nothing: a
// season whose history cannot take a record (a full disk) still opens for its review.
TEST(FlowStart, TheSameDateAgainWritesNothing) {
    SeasonFolder season;
    season.league().writeDate("09/08/91");
    ProgramRun r(season.dir());
    r.setDate(1991, 9, 8);
    r.acceptDateWeekAndVig();
    platform::setFileFault(
        [](platform::FileCall call) { return call == platform::FileCall::Write ? ENOSPC : 0; });
    const std::optional<RunResult> result = r.go();
    platform::setFileFault(nullptr);
    ASSERT_FALSE(result) << result->message << r.dump();
    EXPECT_EQ(r.text(8, 36, 7), "Include") << r.dump();
    EXPECT_EQ(season.league().readDate(), "09/08/91");
}

TEST(FlowStart, FreshSeasonReachesTheMainMenuWithItemsThreeAndFourDimmed) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    int calls = 0;
    r.sections.rerun = r.sections.review = [&](Session&) {
        ++calls;
        return Next::Quit;
    };
    r.acceptDateWeekAndVig();
    r.terminal.key(kEnter);       // include the previous season
    r.terminal.keys({kF3, kF4});  // nothing stored to run again or review
    ASSERT_FALSE(r.go());
    ASSERT_TRUE(onMainMenu(r)) << r.dump();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(r.beeps(), 2);
    EXPECT_EQ(r.text(9, 31, 25), " Game Selection Section  ");
    EXPECT_EQ(r.text(14, 31, 25), "   Run This Weeks Games  ");
    EXPECT_EQ(r.text(19, 31, 25), "   The Week In Review    ");
    EXPECT_EQ(r.text(4, 20, 5), " F1  ");
    EXPECT_EQ(r.attr(4, 34), attributeOf(console::attr::kMenuBackground));
    EXPECT_EQ(r.attr(9, 34), attributeOf(console::attr::kMenuBackground));
    for (int c = 34; c <= 53; ++c) {
        EXPECT_EQ(r.attr(14, c), attributeOf(console::attr::kDisabledItem))
            << "row 14 column " << c;
    }
    for (int c = 34; c <= 51; ++c) {
        EXPECT_EQ(r.attr(19, c), attributeOf(console::attr::kDisabledItem))
            << "row 19 column " << c;
    }
    EXPECT_EQ(r.attr(19, 52), attributeOf(console::attr::kMenuBackground));
    const league::WeekContext& ctx = r.model.context;
    EXPECT_EQ(ctx.week, 1);
    EXPECT_EQ(ctx.defaultWeek, 1);
    EXPECT_EQ(ctx.sundayDate, "09/01/91");
    EXPECT_EQ(ctx.todayNumber, 910901);
    EXPECT_EQ(ctx.storedWeek, 0);
    EXPECT_EQ(ctx.storedWeekGames, 14);
    EXPECT_EQ(ctx.reviewState, league::kNothingToReview);
    EXPECT_EQ(ctx.teamsThisWeek, 28);
    EXPECT_EQ(ctx.gamesThisWeek, 14);
    EXPECT_EQ(ctx.gamesBeforeWeek, 0);
    EXPECT_EQ(ctx.vig, 0.0f);
    EXPECT_TRUE(ctx.includePriorSeason);
    EXPECT_EQ(ctx.priorSeasonGames, 30);
    EXPECT_TRUE(r.session.mouse);
    EXPECT_EQ(r.session.driveSpec, "C:");
}

// An undo killed between its two writes leaves LEDGER.CSV cut back and FOOTBALL.DAT not yet:
// the program finishes it before it reads the season.
TEST(FlowStart, AnUndoStoppedHalfWayIsFinishedBeforeTheSeasonIsRead) {
    SeasonFolder season;
    const fs::path dir = season.dir();
    struct FailOnce : platform::FolderSeasonFiles {
        using FolderSeasonFiles::FolderSeasonFiles;
        void replaceLeague(std::span<const std::uint8_t> bytes) override {
            if (fail) {
                fail = false;
                throw league::LeagueFileError("stopped");
            }
            FolderSeasonFiles::replaceLeague(bytes);
        }
        bool fail = false;
    } files(dir);
    const std::vector<std::uint8_t> before = files.loadLeague();
    league::changeLeague(files, "BEARS totals entered", [](league::LeagueFile& file) {
        file.writeTeamTotals(1, league::TeamStats{1, 2, 3, 4, 5, 6});
    });
    files.fail = true;
    EXPECT_THROW(league::undoChange(files, std::nullopt), league::LeagueFileError);
    ASSERT_NE(files.loadLeague(), before);

    ProgramRun r(dir);
    ASSERT_FALSE(r.go());
    EXPECT_EQ(r.text(6, 24, 31), "Please Enter This Sunday's Date") << r.dump();
    EXPECT_EQ(files.loadLeague(), before);
    EXPECT_FALSE(league::finishUndo(files)) << "finished once";
}

TEST(FlowStart, DateScreenShowsTheProposalAndTheWeekTable) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    r.setDate(1991, 10, 10);  // a Thursday: week 7's Sunday, 10/13/91, is proposed
    ASSERT_FALSE(r.go());
    EXPECT_EQ(r.text(6, 24, 32), "Please Enter This Sunday's Date ");
    EXPECT_EQ(r.text(9, 36, 8), "10/13/91");
    EXPECT_EQ(r.text(6, 63, 17), "╔════╤══════════╗");
    EXPECT_EQ(r.text(7, 63, 17), "║ WK#│   Date   ║");
    EXPECT_EQ(r.text(8, 63, 17), "╟────┼──────────╢");
    EXPECT_EQ(r.text(9, 63, 17), "║  6 │ 10/06/91 ║");
    EXPECT_EQ(r.text(11, 63, 17), "║  7 │ 10/13/91 ║");
    EXPECT_EQ(r.text(15, 63, 17), "║  9 │ 10/27/91 ║");
    EXPECT_EQ(r.text(16, 63, 17), "╚════╧══════════╝");
    EXPECT_EQ(r.attr(9, 70), attributeOf(console::attr::kPanel));
    EXPECT_EQ(r.console.screen().cursorRow(), 9);
    EXPECT_EQ(r.console.screen().cursorColumn(), 36);
    EXPECT_TRUE(r.console.screen().cursorVisible());
}

TEST(FlowStart, KeysPressedDuringTheTitleAreDiscarded) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    r.console.stuffKeys("5");  // typed while the title shows
    ASSERT_FALSE(r.go());
    EXPECT_EQ(r.text(9, 36, 8), "09/01/91");
    EXPECT_EQ(r.text(20, 50, 15), blanks(15));  // the title is gone
}

TEST(FlowStart, TitleScreenAndItsFanfareUnlessSilenced) {
    struct Case {
        std::string commandLine;
        bool fanfare;
    };
    const Case cases[] = {{"", true},
                          {"/S", false},
                          {"--date 1991-09-01 /s", false},
                          {"/S x", true},
                          {"season", true}};
    for (const Case& c : cases) {
        SeasonFolder season;
        ProgramRun r(season.dir());
        r.system.setWritable(false);  // stop right after the title
        ASSERT_TRUE(r.go(c.commandLine));
        const std::vector<int> tones = r.speaker.frequencies();
        if (c.fanfare) {
            EXPECT_EQ(tones, (std::vector<int>{400, 470, 600, 700, 600, 700})) << c.commandLine;
        } else {
            EXPECT_TRUE(tones.empty()) << c.commandLine;
        }
        EXPECT_EQ(r.text(3, 26, 31), "        Linesmith 1991         ");
        EXPECT_EQ(r.attr(3, 30), attributeOf(console::attr::kPanel));
        EXPECT_EQ(r.text(19, 19, 14), "SUPER BOWL XXV");
        EXPECT_EQ(r.text(20, 12, 28), "╟──────────────────────────╢");
        EXPECT_EQ(r.text(21, 15, 22), "Buffalo Bills       19");
        EXPECT_EQ(r.text(22, 15, 22), "New York Giants     20");
        EXPECT_EQ(r.attr(21, 15), attributeOf(console::attr::kNameStrip));
    }
}

// The title's three pauses, 18, 9 and 18 ticks, end with "Loading Data..." in view.
TEST(FlowStart, TitleEndsWithLoadingDataAfterItsPauses) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    titleScreen(r.console, true);
    EXPECT_EQ(r.terminal.clock().ticks(), 45u);
    EXPECT_EQ(r.text(20, 50, 15), "Loading Data...");
    EXPECT_EQ(r.attr(20, 50), attributeOf(console::attr::kMenuBackground));
}

// Without its pauses (LINESMITH_TITLE_PAUSES=off, for the tmux tests) the title takes no
// tick.
TEST(FlowStart, TitleWithoutItsPausesTakesNoTime) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    titleScreen(r.console, true, false);
    EXPECT_EQ(r.terminal.clock().ticks(), 0u);
}

TEST(FlowStart, FanfareToneLengths) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    r.system.setWritable(false);
    ASSERT_TRUE(r.go(""));
    std::vector<std::uint64_t> ticks;
    for (const auto& t : r.speaker.tones()) {
        ticks.push_back(t.ticks());
    }
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{4, 4, 4, 8, 5, 10}));
}

// Each start-up error in its order: only the first failing check is reported, drawn over
// the title, and the run ends without the exit screen. A date outside the season keeps its
// DOS screen, while the terminal line says how to start the program.
TEST(FlowStart, StartUpErrorsInTheirOrder) {
    const std::string kAdvice =
        "ERROR: Linesmith plays the 1991 season: start with --date YYYY-MM-DD\n"
        "(a day from 1991-06-18 to 1999-12-31)";
    struct Case {
        const char* what;
        bool writable;
        bool league;
        bool schedule;
        int year;
        int month;
        int day;
        std::string row20;
        std::string row22;
        std::string message;
        std::vector<std::string> looked;  // the files searched for before the error
    };
    const std::vector<std::string> both = {"FOOTBALL.DAT", "SCHEDULE.91"};
    const Case cases[] = {
        {"unwritable, files missing, date refused",
         false,
         false,
         false,
         1991,
         6,
         17,
         " ERROR:   Disk Is Write Protected.",
         "Please Correct... ",
         "ERROR: Disk Is Write Protected. Please Correct...",
         {}},
        {"both files missing, date refused",
         true,
         false,
         false,
         1991,
         6,
         17,
         "ERROR: File \"FOOTBALL.DAT\"",
         " Is Not Found",
         "ERROR: File \"FOOTBALL.DAT\" Is Not Found",
         {"FOOTBALL.DAT"}},
        {"schedule missing, date refused", true, true, false, 1991, 6, 17,
         "ERROR: File \"SCHEDULE.91\"", " Is Not Found", "ERROR: File \"SCHEDULE.91\" Is Not Found",
         both},
        {"17 June 1991", true, true, true, 1991, 6, 17, "ERROR:  Please Correct DOS", "System Date",
         kAdvice, both},
        {"a year after 1999", true, true, true, 2026, 12, 23, "ERROR:  Please Correct DOS",
         "System Date", kAdvice, both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeasonFolder season;
        if (!c.league) {
            fs::remove(season.dir() / "FOOTBALL.DAT");
        }
        if (!c.schedule) {
            fs::remove(season.dir() / "SCHEDULE.91");
        }
        ProgramRun r(season.dir());
        r.system.setWritable(c.writable);
        r.setDate(c.year, c.month, c.day);
        auto result = r.go();
        ASSERT_TRUE(result) << r.dump();
        EXPECT_EQ(result->status, kExitFatal);
        EXPECT_EQ(result->message, c.message);
        EXPECT_EQ(r.text(20, 45, static_cast<int>(c.row20.size())), c.row20) << r.dump();
        const int col22 = c.row22 == "System Date" ? 53 : (c.writable ? 51 : 55);
        EXPECT_EQ(r.text(22, col22, static_cast<int>(c.row22.size())), c.row22) << r.dump();
        EXPECT_EQ(r.attr(20, c.writable ? 45 : 46),
                  attributeOf(console::attr::kErrorOnBlue));  // blinking bright white on blue
        EXPECT_EQ(r.text(3, 34, 14), "Linesmith 1991");       // over the title screen
        EXPECT_FALSE(onExitScreen(r));
        EXPECT_EQ(r.console.screen().cursorRow(), 24);
        EXPECT_EQ(r.console.screen().cursorColumn(), 1);
        // No later check ran: no further file searched for, the mouse reset only after the
        // files were found, the schedule's week dates never read.
        EXPECT_EQ(r.files->looked, c.looked);
        EXPECT_EQ(r.session.mouse, c.looked == both && c.schedule);
        EXPECT_EQ(r.model.weekDates[1], 0);
    }
}

// A data file cut short ends the start with its name: read on, its missing records would
// be taken as blank ones (and the league file's written back over what the user had). A
// file longer than its records starts as usual.
TEST(FlowStart, DataFilesCutShortEndTheStartWithTheirName) {
    struct Case {
        const char* file;
        std::uintmax_t size;
        std::string message;  // empty: the start goes on to the date screen
    };
    const Case cases[] = {
        {"FOOTBALL.DAT", 0, "ERROR: File \"FOOTBALL.DAT\" Is Cut Short"},
        {"FOOTBALL.DAT", 30 * 32 + 5, "ERROR: File \"FOOTBALL.DAT\" Is Cut Short"},
        {"SCHEDULE.91", 8 * 3 + 3, "ERROR: File \"SCHEDULE.91\" Is Cut Short"},
        {"FOOTBALL.DAT", 45 * 32 + 7, ""},
        {"SCHEDULE.91", 1960 + 40, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.size) + " bytes");
        SeasonFolder season;
        fs::resize_file(season.dir() / c.file, c.size);
        const std::uintmax_t size = fs::file_size(season.dir() / "FOOTBALL.DAT");
        ProgramRun r(season.dir());
        auto result = r.go();
        if (c.message.empty()) {
            ASSERT_FALSE(result);
            EXPECT_EQ(r.text(9, 36, 8), "09/01/91") << r.dump();
            continue;
        }
        ASSERT_TRUE(result) << r.dump();
        EXPECT_EQ(result->status, kExitFatal);
        EXPECT_EQ(result->message, c.message);
        EXPECT_EQ(r.text(22, 51, 13), " Is Cut Short") << r.dump();
        EXPECT_EQ(fs::file_size(season.dir() / "FOOTBALL.DAT"), size);  // nothing written
    }
}

// Something other than a regular file under a data file's name ends the start naming what
// it is, before the title's mouse or any file is read, as for the ledger: a folder or a FIFO
// is no missing file, and a link is refused for what it is, not by a raw error on opening.
TEST(FlowStart, ANonFileUnderADataFileNameIsNamedForWhatItIs) {
    struct Case {
        const char* file;
        std::function<void(const fs::path&)> replace;
        std::string row22;
    };
    const auto folder = [](const fs::path& p) { fs::create_directory(p); };
    const auto fifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
    const auto link = [](const fs::path& p) {
        fs::copy_file(p.string() + ".kept", p.parent_path() / "ELSEWHERE.DAT");
        fs::create_symlink("ELSEWHERE.DAT", p);
    };
    const auto dangling = [](const fs::path& p) { fs::create_symlink("NOWHERE.DAT", p); };
    const Case cases[] = {
        {"FOOTBALL.DAT", folder, " Is A Folder"},
        {"FOOTBALL.DAT", fifo, " Is A FIFO"},
        {"FOOTBALL.DAT", link, " Is A Symbolic Link"},
        {"FOOTBALL.DAT", dangling, " Is A Symbolic Link"},
        {"SCHEDULE.91", folder, " Is A Folder"},
        {"SCHEDULE.91", link, " Is A Symbolic Link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + c.row22);
        SeasonFolder season;
        const fs::path path = season.dir() / c.file;
        fs::rename(path, path.string() + ".kept");
        c.replace(path);
        ProgramRun r(season.dir());
        auto result = r.go();
        ASSERT_TRUE(result) << r.dump();
        EXPECT_EQ(result->status, kExitFatal);
        EXPECT_EQ(result->message, "ERROR: File \"" + std::string(c.file) + "\"" + c.row22);
        EXPECT_EQ(r.text(20, 45, 21), "ERROR: File \"" + std::string(c.file).substr(0, 8))
            << r.dump();
        EXPECT_EQ(r.text(22, 51, static_cast<int>(c.row22.size())), c.row22) << r.dump();
        EXPECT_FALSE(r.session.mouse);
        EXPECT_EQ(r.model.weekDates[1], 0);
    }
}

// Start-up learns what stands under each name from the season's files alone: a season in
// memory starts with no folder behind it, and says what stands in a file's place there too.
TEST(FlowStart, ASeasonInMemoryStartsWithoutADisk) {
    SeasonFolder season;
    const auto bytesOf = [&](std::string_view name) {
        std::ifstream in(season.dir() / name, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    for (const bool folderInPlace : {false, true}) {
        SCOPED_TRACE(folderInPlace ? "a folder named FOOTBALL.DAT" : "the season's files");
        auto files = std::make_shared<league::MemorySeasonFiles>(bytesOf("FOOTBALL.DAT"));
        files->schedule = bytesOf("SCHEDULE.91");
        if (folderInPlace) {
            files->entries.emplace("FOOTBALL.DAT", league::SeasonFileEntry::Kind::Folder);
        }
        ScriptTerminal terminal;
        platform::HeadlessSpeaker speaker{terminal.clock()};
        platform::HeadlessPrinter printer{terminal.clock()};
        platform::HeadlessSystem system;  // holds no file
        console::Console console{terminal, speaker, printer, system};
        league::LeagueModel model;
        Session session(console, model, files);
        Sections sections;
        std::optional<RunResult> result;
        try {
            result = runProgram(session, sections, RunOptions{"/S"});
        } catch (const platform::ScriptExhausted&) {
        }
        if (folderInPlace) {
            ASSERT_TRUE(result) << terminal.dump();
            EXPECT_EQ(result->message, "ERROR: File \"FOOTBALL.DAT\" Is A Folder");
        } else {
            ASSERT_FALSE(result);
            EXPECT_EQ(terminal.text(9, 36, 8), "09/01/91") << terminal.dump();
        }
    }
}

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Numbers the program could never have entered or computed end the start naming the file
// and the record, before anything is written; the largest it can enter start as usual.
TEST(FlowStart, ImplausibleStoredNumbersEndTheStartNamingTheRecord) {
    struct Case {
        const char* what;
        int record;
        int field;  // -1: field 4 as the week header's text
        float value;
        const char* tag;
        bool refused;
    };
    const Case cases[] = {
        {"largest single as a bet", 31, 4, 1.7e38f, "", true},
        {"huge week profit", 30, 1, 1.7e38f, "", true},
        {"huge profit before the week", 30, 2, -3e9f, "", true},
        {"week 99", 30, -1, 0, "0990", true},
        {"week 23", 30, -1, 0, "0230", true},
        {"vig digit 5", 30, -1, 0, "5 10", true},
        {"code 12", 33, 5, 12, "", true},
        {"home field 50", 34, 3, 50, "", true},
        {"spread -40", 35, 2, -40, "", true},
        {"team number 29", 36, 1, 29, "", true},
        {"negative points", 3, 5, -5, "", true},
        {"totals of ten million", 28, 1, 1e7f, "", true},
        {"season bets of a million", 45, 1, 1e6f, "", true},
        {"push count 20", 30, 3, 20, "", true},
        {"largest bet", 31, 4, 99999, "", false},
        {"largest spread", 32, 2, -21.5f, "", false},
        {"week 22", 30, -1, 0, "1221", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeasonFolder season;
        {
            league::LeagueFile file = season.league();
            file.readRecord(c.record);
            if (c.field < 0) {
                file.writeTextField(4, c.tag);
            } else {
                file.writeNumber(c.field, c.value);
            }
            file.writeRecord(c.record);
        }
        const std::string before = fileBytes(season.dir() / "FOOTBALL.DAT");
        ProgramRun r(season.dir());
        auto result = r.go();
        if (!c.refused) {
            ASSERT_FALSE(result);
            EXPECT_EQ(r.text(9, 36, 8), "09/01/91") << r.dump();
            continue;
        }
        ASSERT_TRUE(result) << r.dump();
        EXPECT_EQ(result->status, kExitFatal);
        const std::string second = " Record " + std::to_string(c.record) + " Is Damaged";
        EXPECT_EQ(result->message, "ERROR: File \"FOOTBALL.DAT\"" + second);
        EXPECT_EQ(r.text(22, 51, static_cast<int>(second.size())), second) << r.dump();
        EXPECT_EQ(fileBytes(season.dir() / "FOOTBALL.DAT"), before);
    }
}

// A league file far over its size is refused at the start with its size, not after the
// week's games were entered.
TEST(FlowStart, OversizeLeagueFileEndsTheStartWithItsSize) {
    SeasonFolder season;
    fs::resize_file(season.dir() / "FOOTBALL.DAT", 2u << 20);
    ProgramRun r(season.dir());
    auto result = r.go();
    ASSERT_TRUE(result) << r.dump();
    EXPECT_EQ(result->status, kExitFatal);
    EXPECT_EQ(result->message, "ERROR: File \"FOOTBALL.DAT\" Is Too Large: 2097152 Bytes");
    EXPECT_EQ(r.text(22, 45, 34), " Is Too Large: 2097152 Bytes      ") << r.dump();
    EXPECT_EQ(fs::file_size(season.dir() / "FOOTBALL.DAT"), 2u << 20);
}

// A ledger row of week 1 game 1 of the fresh season (EAGLES at LIONS), stored or reviewed.
std::string ledgerRow(bool reviewed) {
    league::LedgerGame row;
    row.week = 1;
    row.game = 1;
    row.date = "09/01/91";
    row.visitor = 5;
    row.home = 12;
    row.homeSpread = -3.5f;
    row.homeField = 3;
    row.play = league::LedgerSide::Home;
    row.betSide = league::LedgerSide::Home;
    row.bet = 50;
    row.vigPercent = 10;
    if (reviewed) {
        row.kind = league::LedgerKind::Result;
        row.result = league::LedgerResult{24,
                                          20,
                                          league::LedgerCover::Visitor,
                                          league::LedgerOutcome::Lost,
                                          league::LedgerOutcome::Lost,
                                          -5500};
    }
    return league::formatLedgerRow(row);
}

// A message as one line: a break after a comma was inside a word.
std::string unwrapped(std::string text) {
    for (std::size_t at = text.find(",\n"); at != std::string::npos; at = text.find(",\n", at)) {
        text.erase(at + 1, 1);
    }
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// A ledger the program cannot read, or that tells another story than FOOTBALL.DAT, is found
// at the start, before a week is entered that could not be stored: the screen names the file
// and what is wrong with it, and the terminal says the whole reason, in lines that fit, with
// what to do. The ledger is left as it was.
TEST(FlowStart, ALedgerThatCannotBeReadOrIsAnotherSeasonsEndsTheStartWithTheWholeReason) {
    const std::string header = std::string(league::kLedgerHeader) + "\n";
    std::string damaged = ledgerRow(true);
    damaged.replace(damaged.find("lost,lost"), 9, "won,lost");
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string second;                // row 22 from column 51
        std::vector<std::string> message;  // parts of the terminal's message, in order
    };
    auto write = [](const std::string& text) {
        return [text](const fs::path& path) { std::ofstream(path, std::ios::binary) << text; };
    };
    const Case cases[] = {
        {"a damaged line",
         write(header + ledgerRow(false) + damaged),
         " Line 3 Is Damaged",
         {"ERROR: LEDGER.CSV, line 3: bet_result \"won\": does not follow from the bet side and "
          "who covered.",
          "Correct line 3", "move LEDGER.CSV out of this folder"}},
        {"a header of another file",
         write("team,RYF\n"),
         " Line 1 Is Damaged",
         {std::string("line 1: the header line is not \"") +
          std::string(league::kLedgerFileHeader) + "\""}},
        {"a folder",
         [](const fs::path& path) { fs::create_directory(path); },
         " Is A Folder",
         {"is a folder, not a regular file", "remove what stands under its name"}},
        {"a link",
         [](const fs::path& path) {
             std::ofstream(path.parent_path() / "elsewhere.csv") << "";
             fs::create_symlink("elsewhere.csv", path);
         },
         " Is A Symbolic Link",
         {"is a symbolic link"}},
        {"a FIFO",
         [](const fs::path& path) { ::mkfifo(path.c_str(), 0600); },
         " Is A FIFO",
         {"is a FIFO"}},
        {"another season's results",
         write(header + ledgerRow(false) + ledgerRow(true)),
         " Does Not Match FOOTBALL.DAT",
         {"ERROR: LEDGER.CSV does not match FOOTBALL.DAT: it holds the result of week 1 game 1 "
          "(EAGLES at LIONS), and FOOTBALL.DAT has no week stored.",
          "another folder's or another season's ledger", "move LEDGER.CSV out of this folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeasonFolder season;
        const fs::path ledger = season.dir() / "LEDGER.CSV";
        c.make(ledger);
        const std::string before = fs::is_regular_file(ledger) ? fileBytes(ledger) : "";
        ProgramRun r(season.dir());
        auto result = r.go();
        ASSERT_TRUE(result) << r.dump();
        EXPECT_EQ(result->status, kExitFatal);
        EXPECT_EQ(r.text(20, 45, 24), "ERROR: File \"LEDGER.CSV\"") << r.dump();
        EXPECT_EQ(r.text(22, 51, static_cast<int>(c.second.size())), c.second) << r.dump();
        const std::string message = unwrapped(result->message);
        std::size_t from = 0;
        for (const std::string& part : c.message) {
            const std::size_t at = message.find(part, from);
            EXPECT_NE(at, std::string::npos) << part << "\nin: " << result->message;
            from = at == std::string::npos ? from : at + part.size();
        }
        std::size_t start = 0;
        while (start < result->message.size()) {
            const std::size_t end =
                std::min(result->message.find('\n', start), result->message.size());
            const std::string line = result->message.substr(start, end - start);
            // Only a word that cannot be broken (a long path) stands longer on its own line.
            EXPECT_TRUE(line.size() <= 68 || line.find(' ') == std::string::npos)
                << "a line too long for the terminal: " << line;
            start = end + 1;
        }
        if (fs::is_regular_file(ledger)) {
            EXPECT_EQ(fileBytes(ledger), before);
        }
    }
}

// The rows of a store stopped before FOOTBALL.DAT was replaced are no other story: the next
// store writes them again.
TEST(FlowStart, StoredRowsOfAWeekNotYetInFootballDatStartAsUsual) {
    SeasonFolder season;
    std::ofstream(season.dir() / "LEDGER.CSV", std::ios::binary) << league::kLedgerHeader << "\n"
                                                                 << ledgerRow(false);
    ProgramRun r(season.dir());
    EXPECT_FALSE(r.go()) << r.dump();
    EXPECT_EQ(r.text(9, 36, 8), "09/01/91") << r.dump();
}

// Refused keys pasted at the main menu sound one beep and hold nothing up: F10 behind
// them reaches the exit screen within one beep's length of F10 alone.
TEST(FlowMenu, F10BehindPastedRefusedKeysReachesTheExitScreenAtOnce) {
    std::uint64_t ticksAlone = 0;
    for (int pasted : {0, 100, 5000}) {
        SCOPED_TRACE(std::to_string(pasted) + " keys pasted");
        SeasonFolder season;
        ProgramRun r(season.dir());
        r.acceptDateWeekAndVig();
        r.terminal.key(kEnter);
        if (pasted > 0) {
            r.terminal.paste(std::string(static_cast<std::size_t>(pasted), 'x'));
        }
        r.terminal.key(kF10);
        ASSERT_FALSE(r.go());
        ASSERT_TRUE(onExitScreen(r)) << r.dump();
        const std::uint64_t ticks = r.terminal.clock().ticks();
        if (pasted == 0) {
            ticksAlone = ticks;
            continue;
        }
        EXPECT_LE(ticks, ticksAlone + 5);
        EXPECT_LE(r.beeps(), 1);
    }
}

TEST(FlowStart, EighteenthOfJuneIsAccepted) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    r.setDate(1991, 6, 18);
    ASSERT_FALSE(r.go());
    EXPECT_EQ(r.text(9, 36, 8), "09/01/91") << r.dump();
}

TEST(FlowWeek, ConfirmedDateIsStoredScrambledAndProposedOnTheMondayAfter) {
    SeasonFolder season;
    {
        ProgramRun r(season.dir());
        r.setDate(1991, 9, 5);
        r.terminal.type("090891");                  // over the proposal 09/08/91
        r.terminal.keys({kEnter, kEnter, kEnter});  // week 2 by default, Yes
        ASSERT_FALSE(r.go());
        EXPECT_EQ(r.text(10, 25, 14), " Enter Vig % :") << r.dump();
        EXPECT_EQ(r.text(10, 41, 4), "   0");
        EXPECT_EQ(r.model.context.week, 2);
        EXPECT_EQ(r.model.context.sundayDate, "09/08/91");
    }
    const std::string scrambled = league::scrambleDate("09/08/91");
    const std::vector<std::uint8_t> expected(scrambled.begin(), scrambled.end());
    EXPECT_EQ(season.dateRecordBytes(), expected);
    EXPECT_NE(scrambled, "09/08/91");
    EXPECT_EQ(season.league().readDate(), "09/08/91");

    // The next day the confirmed Sunday is offered again, with its week.
    ProgramRun next(season.dir());
    next.setDate(1991, 9, 9);
    next.terminal.key(kEnter);
    ASSERT_FALSE(next.go());
    EXPECT_EQ(next.text(9, 36, 8), "09/08/91");
    EXPECT_EQ(next.text(12, 32, 8), "Week #  ") << next.dump();
    EXPECT_EQ(next.text(12, 42, 3), " 2 ");
}

TEST(FlowWeek, DateEntryKeyByKey) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    const std::string right = console::extendedKey(77);
    const std::string left = console::extendedKey(75);
    // "1" over the first "0"; right twice, over the slash, to the "1" of the day and "2"
    // there; left back over the slash to the "9", and Backspace puts the proposal's "0"
    // back at the start, where a further left arrow beeps.
    r.terminal.keys({"1", right, right, "2", left, left, left, console::kBackspace, left});
    ASSERT_FALSE(r.go());
    EXPECT_EQ(r.text(9, 36, 8), "09/02/91") << r.dump();
    EXPECT_EQ(r.console.screen().cursorColumn(), 36);
    EXPECT_EQ(r.beeps(), 1);
}

TEST(FlowWeek, DateEntryStopsAtTheLastCharacter) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    r.terminal.type("123191678x");  // six digits fill the field; the rest beep
    r.terminal.keys({kEnter, kEnter});
    ASSERT_FALSE(r.go());
    EXPECT_EQ(r.beeps(), 4);
    EXPECT_EQ(r.text(16, 23, 34), "Are 12/31/91 & Week # 1  Correct ?") << r.dump();
}

// A date that is not of the calendar is refused at Enter like a wrong key: the date stays
// to be mended and nothing goes on to the week.
TEST(FlowWeek, ImpossibleDatesAreRefused) {
    for (const char* typed : {"134591", "022991", "043191", "090091"}) {
        SCOPED_TRACE(typed);
        SeasonFolder season;
        ProgramRun r(season.dir());
        r.terminal.type(typed);
        r.terminal.key(kEnter);
        ASSERT_FALSE(r.go());
        EXPECT_EQ(r.beeps(), 1) << r.dump();
        EXPECT_EQ(r.text(12, 32, 6), "      ") << "no week entry";
    }
}

TEST(FlowWeek, ClickOnTheWeekTableTakesThatWeek) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    r.terminal.click(13, 72);  // third line: week 3
    ASSERT_FALSE(r.go());
    EXPECT_EQ(r.text(9, 36, 8), "09/15/91");
    EXPECT_EQ(r.text(12, 42, 3), " 3 ") << r.dump();
    EXPECT_EQ(r.text(16, 23, 34), "Are 09/15/91 & Week # 3  Correct ?");
    EXPECT_EQ(r.attr(13, 72), attributeOf(console::attr::kPanel));  // the flash is over
}

TEST(FlowWeek, WeekEntry) {
    struct Case {
        std::vector<std::string_view> keys;
        int week;
        int beeps;
    };
    const Case cases[] = {
        {{"5", kEnter}, 5, 0},                 // a typed week
        {{kEnter}, 7, 0},                      // the default
        {{"2", "2", kEnter, kEnter}, 7, 1},    // 22 is refused; then the default
        {{"1", "2", "3", "4", kEnter}, 4, 1},  // a third digit empties the field
    };
    for (const Case& c : cases) {
        SeasonFolder season;
        ProgramRun r(season.dir());
        r.setDate(1991, 10, 11);  // week 7 is proposed
        r.terminal.key(kEnter);
        for (const auto& k : c.keys) {
            r.terminal.key(k);
        }
        r.terminal.key(kEnter);  // Yes
        ASSERT_FALSE(r.go());
        EXPECT_EQ(r.model.context.week, c.week) << c.keys[0] << r.dump();
        EXPECT_EQ(r.model.context.defaultWeek, c.week);
        EXPECT_EQ(r.beeps(), c.beeps) << c.keys[0];
    }
}

// The week field leaves black on black in force; the confirmation must still be readable.
TEST(FlowWeek, ConfirmationAfterATypedWeekIsReadable) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    r.terminal.keys({kEnter, "5", kEnter});
    ASSERT_FALSE(r.go());
    EXPECT_EQ(r.text(15, 19, 42), "The Correct Date & Week Are VERY Important") << r.dump();
    EXPECT_EQ(r.text(16, 23, 34), "Are 09/01/91 & Week # 5  Correct ?");
    EXPECT_EQ(r.attr(15, 19), attributeOf(console::attr::kNormal));
    EXPECT_EQ(r.attr(16, 23), attributeOf(console::attr::kNormal));
    EXPECT_FALSE(r.console.screen().cursorVisible());
}

TEST(FlowWeek, NoAtConfirmationShowsTheFirstProposalAgain) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    r.terminal.type("1111");
    r.terminal.keys({kEnter, kEnter, kDown, kEnter});  // default week, No
    ASSERT_FALSE(r.go());
    EXPECT_EQ(r.text(9, 36, 8), "09/01/91") << r.dump();
    EXPECT_EQ(r.text(15, 19, 41), blanks(41));
    EXPECT_EQ(r.text(6, 63, 17), "╔════╤══════════╗");
    EXPECT_EQ(r.console.screen().cursorColumn(), 36);
    EXPECT_EQ(season.league().readDate(), "        ");  // nothing stored before Yes
}

TEST(FlowWeek, AlreadyRunWeekEndsTheRunAndStoresNothing) {
    SeasonFolder season;
    {
        league::LeagueFile file = season.league();
        league::WeekHeader h = file.readHeader();
        h.week = 4;
        file.writeHeader(h);
    }
    auto bytes = [&season] {
        std::ifstream in(season.dir() / "FOOTBALL.DAT", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    ProgramRun r(season.dir());
    r.setDate(1991, 9, 12);
    r.terminal.keys({kEnter, "3", kEnter, kEnter});
    auto result = r.go();
    ASSERT_TRUE(result) << r.dump();
    EXPECT_EQ(result->status, kExitFatal);
    EXPECT_EQ(result->message, "ERROR: You Have Already Run Week # 4 !");
    EXPECT_EQ(r.text(16, 20, 38), "ERROR: You Have Already Run Week # 4 !") << r.dump();
    EXPECT_EQ(r.attr(16, 20),
              attributeOf(console::attr::kErrorLabel));  // blinking bright white on black
    EXPECT_EQ(r.text(15, 19, 41), blanks(41));
    EXPECT_FALSE(onExitScreen(r));
    EXPECT_TRUE(bytes() == before) << "the refused date is not stored";

    // The next day proposes what this run did, not the Sunday after the refused one.
    ProgramRun next(season.dir());
    next.setDate(1991, 9, 13);
    ASSERT_FALSE(next.go());
    EXPECT_EQ(next.text(9, 36, 8), "09/15/91") << next.dump();
}

// A stored week with one game left to review.
void storeWeekToReview(const SeasonFolder& season, int week, int vigDigit) {
    league::LeagueFile file = season.league();
    league::WeekHeader h = file.readHeader();
    h.week = week;
    h.vigDigit = vigDigit;
    file.writeHeader(h);
    league::GameRecord g = file.readGame(1);
    g.home = 2;
    g.visitor = 3;
    g.gameCode = 6;  // home pick, bet on the visitor
    g.bet = 50;
    g.reviewMark = 'N';
    file.writeGame(1, g);
}

// Game selection in the stored week goes on only while none of its games is reviewed: the
// fresh season's slots after game 1 count as reviewed, so they become unreviewed games too.
void unreviewStoredGames(const SeasonFolder& season, int games) {
    league::LeagueFile file = season.league();
    for (int slot = 2; slot <= games; ++slot) {
        league::GameRecord g = file.readGame(1);
        g.home = 2 * slot;
        g.visitor = 2 * slot - 1;
        file.writeGame(slot, g);
    }
}

TEST(FlowWeek, StoredVigTurnsTheVigScreenToTen) {
    SeasonFolder season;
    storeWeekToReview(season, 1, 1);
    {
        ProgramRun r(season.dir());
        r.terminal.keys({kEnter, kEnter, kEnter});
        ASSERT_FALSE(r.go());
        EXPECT_EQ(r.text(10, 43, 2), "10") << r.dump();
        EXPECT_EQ(r.text(24, 24, 29), "Use (Esc) To Change  0% / 10%");
        EXPECT_EQ(r.attr(24, 24), attributeOf(console::attr::kHelpText));
        EXPECT_EQ(r.beeps(), 0);
    }
    {
        ProgramRun r(season.dir());
        r.terminal.keys({kEnter, kEnter, kEnter, kEsc});
        ASSERT_FALSE(r.go());
        EXPECT_EQ(r.text(10, 43, 2), " 0");
    }
    ProgramRun r(season.dir());
    r.terminal.keys({kEnter, kEnter, kEnter, kEnter});
    ASSERT_FALSE(r.go());
    EXPECT_EQ(r.model.context.vig, 0.1f);
    EXPECT_EQ(r.text(8, 36, 7), "Include") << r.dump();
    EXPECT_EQ(r.text(11, 32, 15), "Previous Year's");
    EXPECT_EQ(r.text(14, 37, 6), "Data ?");
    EXPECT_EQ(r.text(10, 25, 12), blanks(12));  // the vig prompt is erased
}

TEST(FlowWeek, VigClicks) {
    struct Case {
        int row;
        int col;
        float vig;
    };
    const Case cases[] = {{24, 51, 0.1f}, {24, 45, 0.0f}, {5, 5, 0.0f}};
    for (const Case& c : cases) {
        SeasonFolder season;
        ProgramRun r(season.dir());
        r.terminal.keys({kEnter, kEnter, kEnter});
        r.terminal.click(c.row, c.col);
        ASSERT_FALSE(r.go());
        EXPECT_EQ(r.model.context.vig, c.vig) << c.col;
        EXPECT_EQ(r.text(8, 36, 7), "Include") << r.dump();
    }
    // A click on the value turns it like Esc.
    SeasonFolder season;
    ProgramRun r(season.dir());
    r.terminal.keys({kEnter, kEnter, kEnter});
    r.terminal.click(10, 44);
    ASSERT_FALSE(r.go());
    EXPECT_EQ(r.text(10, 43, 2), "10");
    EXPECT_EQ(r.attr(10, 44), attributeOf(console::attr::kNormal));
}

TEST(FlowWeek, WeekOneWithAVigStoresTheVigFraction) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    r.terminal.keys({kEnter, kEnter, kEnter, kEsc, kEnter});
    ASSERT_FALSE(r.go());
    EXPECT_EQ(r.model.context.vig, 0.1f);
    EXPECT_EQ(r.model.context.storedVig, 0.1f);
}

TEST(FlowWeek, PreviousSeasonMissingOrCutShort) {
    SeasonFolder season;
    fs::remove(season.dir() / "1990FOOT.DAT");
    {
        ProgramRun r(season.dir());
        r.acceptDateWeekAndVig();
        r.terminal.keys({kDown, kEnter});  // No: the file is not needed
        ASSERT_FALSE(r.go());
        EXPECT_TRUE(onMainMenu(r)) << r.dump();
        EXPECT_FALSE(r.model.context.includePriorSeason);
        EXPECT_EQ(r.model.context.priorSeasonGames, 0);
    }
    // Yes: missing, or cut short so that its totals would be added as zeros.
    for (const char* fault : {"Not Found", "Cut Short"}) {
        SCOPED_TRACE(fault);
        if (fault == std::string("Cut Short")) {
            tools::makeFreshSeason(season.dir(), fs::path(LINESMITH_SOURCE_DIR) / "data", true);
            fs::resize_file(season.dir() / "1990FOOT.DAT", 24 * 27);
        }
        ProgramRun r(season.dir());
        r.acceptDateWeekAndVig();
        r.terminal.key(kEnter);
        auto result = r.go();
        ASSERT_TRUE(result) << r.dump();
        const std::string message = "ERROR: File \"1990FOOT.DAT\" Is " + std::string(fault);
        EXPECT_EQ(result->status, kExitFatal);
        EXPECT_EQ(result->message, message);
        EXPECT_EQ(r.text(16, 20, 39), message) << r.dump();
        EXPECT_EQ(r.attr(16, 20), attributeOf(console::attr::kErrorLabel));
        EXPECT_EQ(r.text(8, 36, 7), blanks(7));  // the screen was cleared
    }
}

// A folder or a link under the previous season's name is named for what it is, as at
// start-up, not taken for a missing file nor ended by a raw error on opening.
TEST(FlowWeek, APreviousSeasonThatIsNoFileIsNamedForWhatItIs) {
    for (const bool link : {false, true}) {
        SeasonFolder season;
        const fs::path path = season.dir() / "1990FOOT.DAT";
        if (link) {
            fs::rename(path, season.dir() / "ELSEWHERE.DAT");
            fs::create_symlink("ELSEWHERE.DAT", path);
        } else {
            fs::remove(path);
            fs::create_directory(path);
        }
        ProgramRun r(season.dir());
        r.acceptDateWeekAndVig();
        r.terminal.key(kEnter);
        auto result = r.go();
        ASSERT_TRUE(result) << r.dump();
        const std::string message = std::string("ERROR: File \"1990FOOT.DAT\"") +
                                    (link ? " Is A Symbolic Link" : " Is A Folder");
        EXPECT_EQ(result->status, kExitFatal);
        EXPECT_EQ(result->message, message);
        EXPECT_EQ(r.text(16, 20, static_cast<int>(message.size())), message) << r.dump();
    }
}

TEST(FlowWeek, StoredWeekTallyAndReviewStates) {
    SeasonFolder season;
    storeWeekToReview(season, 5, 0);
    {
        league::LeagueFile file = season.league();
        league::GameRecord g = file.readGame(2);
        g.gameCode = 4;  // a pick without a bet, reviewed
        g.reviewMark = 'Y';
        file.writeGame(2, g);
        g.gameCode = 3;  // a bet without a pick
        g.bet = 25;
        file.writeGame(3, g);
    }
    ProgramRun r(season.dir());
    r.setDate(1991, 9, 25);  // week 5 is proposed
    r.acceptDateWeekAndVig();
    r.terminal.key(kDown);
    r.terminal.key(kEnter);
    ASSERT_FALSE(r.go());
    ASSERT_TRUE(onMainMenu(r)) << r.dump();
    const league::WeekContext& ctx = r.model.context;
    EXPECT_EQ(ctx.storedWeek, 5);
    EXPECT_EQ(ctx.storedWeekGames, 12);
    EXPECT_EQ(ctx.weekTally, (league::WeekTally{2, 2, 75, 11}));
    EXPECT_EQ(ctx.reviewState, league::kUnreviewedGames);
    EXPECT_EQ(r.model.reviewMarks[1], 'N');
    EXPECT_EQ(r.model.reviewMarks[2], 'Y');
    EXPECT_EQ(ctx.gamesBeforeWeek, 56);
    EXPECT_EQ(ctx.gamesThisWeek, 12);
    EXPECT_EQ(r.attr(14, 34),
              attributeOf(console::attr::kMenuBackground));  // Run This Weeks Games is offered
    EXPECT_EQ(r.attr(19, 34), attributeOf(console::attr::kMenuBackground));
}

TEST(FlowWeek, SelectingTheReviewedStoredWeekAgainGivesStateTwo) {
    SeasonFolder season;
    {
        league::LeagueFile file = season.league();
        league::WeekHeader h = file.readHeader();
        h.week = 3;
        file.writeHeader(h);
    }
    ProgramRun r(season.dir());
    int reruns = 0;
    int reviews = 0;
    r.sections.rerun = [&](Session&) {
        ++reruns;
        return Next::Quit;
    };
    r.sections.review = [&](Session&) {
        ++reviews;
        return Next::MainMenu;
    };
    r.setDate(1991, 9, 13);
    r.acceptDateWeekAndVig();
    r.terminal.key(kDown);
    r.terminal.key(kEnter);
    r.terminal.keys({kF3, kF4});  // the week in review is still offered
    ASSERT_FALSE(r.go());
    ASSERT_TRUE(onMainMenu(r)) << r.dump();
    EXPECT_EQ(r.model.context.reviewState, league::kWeekFullyReviewed);
    for (int c = 34; c <= 53; ++c) {
        EXPECT_EQ(r.attr(14, c), attributeOf(console::attr::kDisabledItem));
    }
    EXPECT_EQ(r.attr(19, 34), attributeOf(console::attr::kMenuBackground));
    EXPECT_EQ(reruns, 0);
    EXPECT_EQ(reviews, 1);
    EXPECT_EQ(r.beeps(), 1);
}

TEST(FlowMenu, WeekTwentyTwoOffersOnlyTheWeekInReview) {
    SeasonFolder season;
    storeWeekToReview(season, 21, 0);
    ProgramRun r(season.dir());
    int reviews = 0;
    r.sections.review = [&](Session&) {
        ++reviews;
        return Next::Quit;
    };
    r.sections.gameSelection = [](Session&) { return Next::End; };
    r.sections.rerun = [](Session&) { return Next::End; };
    r.setDate(1992, 2, 1);
    // The proposal, week 22, Yes, no vig: straight to the menu, where only F4 works.
    r.terminal.keys({kEnter, kEnter, kEnter, kEnter, kF1, kF2, kF3});
    ASSERT_FALSE(r.go());
    ASSERT_TRUE(onMainMenu(r)) << r.dump();
    EXPECT_EQ(r.model.context.sundayDate, "MM/DD/YY");
    EXPECT_EQ(r.model.context.week, 22);
    EXPECT_EQ(r.model.context.teamsThisWeek, 0);
    for (auto [row, c1, c2] : {std::tuple{4, 34, 51}, {9, 32, 53}, {14, 34, 53}}) {
        for (int c = c1; c <= c2; ++c) {
            EXPECT_EQ(r.attr(row, c), attributeOf(console::attr::kDisabledItem)) << row << "," << c;
        }
    }
    EXPECT_EQ(r.attr(19, 34), attributeOf(console::attr::kMenuBackground));
    EXPECT_EQ(r.beeps(), 3);
    EXPECT_EQ(reviews, 0);

    ProgramRun review(season.dir());
    review.sections = r.sections;
    review.setDate(1992, 2, 1);
    review.terminal.keys({kEnter, kEnter, kEnter, kEnter, kF4, kEnter});
    auto result = review.go();
    ASSERT_TRUE(result) << review.dump();
    EXPECT_EQ(reviews, 1);
    EXPECT_EQ(result->status, kExitNormal);
}

TEST(FlowWeek, AfterTheLastWeekTheTableShowsThePlayoffs) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    r.setDate(1992, 2, 1);
    r.terminal.key(kEnter);
    ASSERT_FALSE(r.go());
    EXPECT_EQ(r.text(9, 36, 8), "MM/DD/YY");
    EXPECT_EQ(r.text(9, 63, 17), "║ 18 │ 12/29/91 ║") << r.dump();
    EXPECT_EQ(r.text(13, 63, 17), "║ 20 │ 01/12/92 ║");
    EXPECT_EQ(r.text(15, 63, 17), "║ 21 │ 01/26/92 ║");
    EXPECT_EQ(r.text(12, 42, 4), " 22 ");
}

// Runs to the main menu of week 1 of a fresh season (previous season included).
void toMainMenu(ProgramRun& r) {
    r.acceptDateWeekAndVig();
    r.terminal.key(kEnter);
}

TEST(FlowExit, F10ReachesTheExitScreenFromEveryWaitingScreen) {
    struct Case {
        const char* where;
        std::vector<std::string_view> keys;
    };
    const Case cases[] = {
        {"date screen", {kF10}},
        {"week entry", {kEnter, kF10}},
        {"confirmation", {kEnter, kEnter, kF10}},
        {"vig screen", {kEnter, kEnter, kEnter, kF10}},
        {"previous season", {kEnter, kEnter, kEnter, kEnter, kF10}},
        {"main menu", {kEnter, kEnter, kEnter, kEnter, kEnter, kF10}},
        {"data section", {kEnter, kEnter, kEnter, kEnter, kEnter, kF1, kF10}},
        {"intro box", {kEnter, kEnter, kEnter, kEnter, kEnter, kF1, kF1, kF10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        SeasonFolder season;
        {
            ProgramRun r(season.dir());
            r.sections.dataEntry = [](Session&) { return Next::GameSelection; };
            for (const auto& k : c.keys) {
                r.terminal.key(k);
            }
            r.terminal.keys({"x", kF10, kF1, kEsc});  // only Enter ends the program
            ASSERT_FALSE(r.go());
            ASSERT_TRUE(onExitScreen(r)) << r.dump();
            EXPECT_EQ(r.text(15, 57, 10), "Thank You.");
            EXPECT_EQ(r.attr(23, 12), attributeOf(console::attr::kButtonGlyph));  // blue on white
            EXPECT_EQ(r.attr(23, 17), attributeOf(console::attr::kMenuBackground));
            EXPECT_EQ(r.attr(3, 12), attributeOf(console::attr::kPanel));
            EXPECT_EQ(r.beeps(), 4);
        }
        ProgramRun r(season.dir());
        r.sections.dataEntry = [](Session&) { return Next::GameSelection; };
        for (const auto& k : c.keys) {
            r.terminal.key(k);
        }
        r.terminal.key(kEnter);
        auto result = r.go();
        ASSERT_TRUE(result) << r.dump();
        EXPECT_EQ(result->status, kExitNormal);
        EXPECT_EQ(result->message, "");
        EXPECT_TRUE(onExitScreen(r));
        EXPECT_EQ(r.attr(23, 12), attributeOf(console::attr::kNameStrip));
        EXPECT_EQ(r.console.screen().cursorRow(), 24);
        EXPECT_EQ(r.console.screen().cursorColumn(), 1);
    }
}

TEST(FlowExit, ClickOnTheExitButtonEndsTheProgram) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    r.terminal.key(kF10);
    r.terminal.click(23, 14);
    auto result = r.go();
    ASSERT_TRUE(result) << r.dump();
    EXPECT_EQ(result->status, kExitNormal);
}

// A run to the main menu of week 1 of a fresh season, then the given keys.
struct MenuRun : ProgramRun {
    MenuRun(const fs::path& dir, std::initializer_list<std::string_view> keys) : ProgramRun(dir) {
        toMainMenu(*this);
        terminal.keys(keys);
    }
};

bool onDataSection(const ProgramRun& r) {
    return r.text(3, 28, 22) == "    Data   Section    ";
}

// Week 7's eleven games stored and not reviewed, week 8 chosen: its twelve games would read
// a slot past the stored ones, so only the week in review is offered for them.
TEST(FlowMenu, StoredGamesOfAnotherWeekAreNotRunAgain) {
    SeasonFolder season;
    storeWeekToReview(season, 7, 0);
    ProgramRun r(season.dir());
    int reruns = 0;
    int reviews = 0;
    r.sections.rerun = [&](Session&) {
        ++reruns;
        return Next::End;
    };
    r.sections.review = [&](Session&) {
        ++reviews;
        return Next::MainMenu;
    };
    r.setDate(1991, 10, 17);  // week 8 is proposed
    toMainMenu(r);
    r.terminal.keys({kF3, kF4});
    ASSERT_FALSE(r.go());
    ASSERT_TRUE(onMainMenu(r)) << r.dump();
    EXPECT_EQ(r.model.context.week, 8);
    EXPECT_EQ(r.model.context.reviewState, league::kUnreviewedGames);
    for (int c = 34; c <= 53; ++c) {
        EXPECT_EQ(r.attr(14, c), attributeOf(console::attr::kDisabledItem)) << c;
    }
    EXPECT_EQ(r.attr(19, 34), attributeOf(console::attr::kMenuBackground));
    EXPECT_EQ(reruns, 0);
    EXPECT_EQ(reviews, 1);
    EXPECT_EQ(r.beeps(), 1);
}

TEST(FlowMenu, DataSectionScreen) {
    SeasonFolder season;
    MenuRun r(season.dir(), {kF1});
    ASSERT_FALSE(r.go());
    ASSERT_TRUE(onDataSection(r)) << r.dump();
    EXPECT_EQ(r.attr(3, 28), attributeOf(console::attr::kSectionTitleFrame));
    EXPECT_EQ(r.text(9, 31, 25), "       Data Entry        ");
    EXPECT_EQ(r.text(14, 31, 25), "  Teams vs. The Spread   ");
    EXPECT_EQ(r.text(19, 31, 25), "     Team Schedules      ");
    EXPECT_EQ(r.text(19, 20, 5), " F3  ");
    EXPECT_EQ(r.attr(8, 17), attributeOf(console::attr::kPanel));
    EXPECT_EQ(r.attr(23, 18), attributeOf(console::attr::kShadow));
}

TEST(FlowMenu, IntroBoxesAndSectionsGoWhereTheyShould) {
    struct Case {
        const char* what;
        std::vector<std::string_view> keys;
        bool dataSection;  // else the main menu
        int entries;
        int beeps;
    };
    const Case cases[] = {
        {"data entry box, Esc", {kF1, kF1, kEsc}, true, 0, 0},
        {"data entry, then Esc in the game selection box", {kF1, kF1, kEnter, kEsc}, false, 1, 0},
        {"Esc in the Data Section", {kF1, kEsc}, false, 0, 0},
        {"chart and schedules missing, a letter", {kF1, kF2, kF3, "q"}, true, 0, 3},
        {"game selection box, Esc", {kF2, kEsc}, false, 0, 0},
        {"a right click beside the Data Section items", {kF1}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeasonFolder season;
        ProgramRun r(season.dir());
        int entries = 0;
        r.sections.dataEntry = [&](Session& s) {
            ++entries;
            s.console.input().setListHotspots(console::ListHotspots::None);
            return Next::GameSelection;
        };
        r.sections.gameSelection = [](Session&) { return Next::End; };
        toMainMenu(r);
        for (const auto& k : c.keys) {
            r.terminal.key(k);
        }
        if (std::string_view(c.what).find("right click") != std::string_view::npos) {
            r.terminal.click(12, 5, platform::Button::Right);
        }
        ASSERT_FALSE(r.go());
        EXPECT_EQ(c.dataSection ? onDataSection(r) : onMainMenu(r), true) << r.dump();
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(r.beeps(), c.beeps);
    }
}

// Esc in an intro box goes back to the menu that opened it.
TEST(FlowMenu, EscInTheReportAndRerunBoxesGoesBack) {
    struct Case {
        std::vector<std::string_view> keys;
        bool dataSection;  // else the main menu
    };
    const Case cases[] = {{{kF1, kF2, kEsc}, true}, {{kF1, kF3, kEsc}, true}, {{kF3, kEsc}, false}};
    for (const Case& c : cases) {
        SeasonFolder season;
        storeWeekToReview(season, 1, 0);
        ProgramRun r(season.dir());
        int calls = 0;
        auto section = [&](Session&) {
            ++calls;
            return Next::Quit;
        };
        r.sections.chart = r.sections.schedules = r.sections.rerun = section;
        toMainMenu(r);
        for (const auto& k : c.keys) {
            r.terminal.key(k);
        }
        ASSERT_FALSE(r.go());
        EXPECT_TRUE(c.dataSection ? onDataSection(r) : onMainMenu(r)) << r.dump();
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(r.beeps(), 0);
    }
}

TEST(FlowMenu, IntroBoxTexts) {
    struct Case {
        std::vector<std::string_view> keys;
        std::string title;
        std::string firstLine;
    };
    const Case cases[] = {
        {{kF1, kF1},
         "       Data Entry Section       ",
         "   In This Section, Enter The YEAR TO       "},
        {{kF1, kF2},
         "      Teams vs. The Spread      ",
         "   In This Section, The CURRENT Statistics  "},
        {{kF1, kF3},
         "         Team Schedules         ",
         "   In This Section, The 1991 Schedule       "},
        {{kF2}, "     Game Selection Section     ", "   In This Section, Indicate Which Teams    "},
        {{kF3}, "      Run This Weeks Games      ", "   In This Section, You Will Be Able To     "},
    };
    for (const Case& c : cases) {
        SeasonFolder season;
        storeWeekToReview(season, 1, 0);
        unreviewStoredGames(season, league::gamesInWeek(1));
        ProgramRun r(season.dir());
        auto none = [](Session&) { return Next::End; };
        r.sections = {none, none, none, none, none, none};
        toMainMenu(r);
        for (const auto& k : c.keys) {
            r.terminal.key(k);
        }
        ASSERT_FALSE(r.go());
        EXPECT_EQ(r.text(7, 23, 32), c.title) << r.dump();
        EXPECT_EQ(r.text(11, 17, 44), c.firstLine);
    }
}

TEST(FlowMenu, FullDataEntryGoesStraightOnToGameSelection) {
    SeasonFolder season;
    int entries = 0;
    int selections = 0;
    ProgramRun r(season.dir());
    r.sections.dataEntry = [&](Session&) {
        ++entries;
        return Next::GameSelection;
    };
    r.sections.gameSelection = [&](Session&) {
        ++selections;
        return Next::Quit;  // as the plays screen ends the program
    };
    toMainMenu(r);
    r.terminal.keys({kF1, kF1, kEnter, kEnter, kEnter});
    auto result = r.go();
    ASSERT_TRUE(result) << r.dump();
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(result->status, kExitNormal);
    EXPECT_TRUE(onExitScreen(r));
}

// Data entry leads into game selection through the same question as F2 when the stored
// week still has games to review: NO goes back to the main menu, YES on to game selection.
TEST(FlowMenu, DataEntryIntoGameSelectionAsksBeforeReplacingTheStoredWeek) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        SeasonFolder season;
        storeWeekToReview(season, 1, 0);
        int selections = 0;
        ProgramRun r(season.dir());
        r.setDate(1991, 9, 8);
        r.sections.dataEntry = [](Session&) { return Next::GameSelection; };
        r.sections.gameSelection = [&](Session&) {
            ++selections;
            return Next::Quit;
        };
        toMainMenu(r);
        r.terminal.keys({kF1, kF1, kEnter});
        if (yes) {
            r.terminal.keys({console::kUp, kEnter, kEnter});
        } else {
            r.terminal.key(kEnter);
        }
        ASSERT_FALSE(r.go());
        if (!yes) {
            EXPECT_TRUE(onMainMenu(r)) << r.dump();
        }
        EXPECT_EQ(selections, yes ? 1 : 0);
    }
}

TEST(FlowMenu, MissingSectionsOnlyBeep) {
    SeasonFolder season;
    storeWeekToReview(season, 1, 0);
    MenuRun r(season.dir(), {kF2, kF3, kF4, "x", kF1, kF1});
    ASSERT_FALSE(r.go());
    EXPECT_TRUE(onDataSection(r)) << r.dump();
    EXPECT_EQ(r.beeps(), 5);
}

TEST(FlowMenu, MainMenuClickActsAsItsFunctionKey) {
    SeasonFolder season;
    MenuRun r(season.dir(), {});
    r.terminal.click(4, 22);
    ASSERT_FALSE(r.go());
    EXPECT_TRUE(onDataSection(r)) << r.dump();
    EXPECT_EQ(r.attr(4, 22), attributeOf(console::attr::kMenuKeyFrame));  // the flash is over
}

TEST(FlowMenu, ChartLeavesTheNamesInUpperCase) {
    SeasonFolder season;
    MenuRun r(season.dir(), {kF1, kF2, kEnter});
    r.sections.chart = [](Session& s) {
        s.model.names.setTeamName(2, "Bears");
        return Next::DataSection;
    };
    ASSERT_FALSE(r.go());
    EXPECT_EQ(r.model.names.teamName(2), "BEARS   ");
    EXPECT_TRUE(onDataSection(r)) << r.dump();
}

TEST(FlowMenu, SchedulesReportingF10TakeTheQuitPath) {
    SeasonFolder season;
    MenuRun r(season.dir(), {kF1, kF3, kEnter});
    int schedules = 0;
    r.sections.schedules = [&](Session&) {
        ++schedules;
        return Next::Quit;
    };
    ASSERT_FALSE(r.go());
    EXPECT_EQ(schedules, 1);
    EXPECT_TRUE(onExitScreen(r)) << r.dump();
}

TEST(FlowMenu, PlayoffGamesArePreparedBeforeGameSelectionAndTheRerun) {
    for (bool rerun : {false, true}) {
        SeasonFolder season;
        storeWeekToReview(season, 18, 0);
        unreviewStoredGames(season, 4);
        ProgramRun r(season.dir());
        std::optional<league::WeekContext> seen;
        auto record = [&](Session& s) {
            seen = s.model.context;
            return Next::End;
        };
        r.sections.gameSelection = record;
        r.sections.rerun = record;
        r.setDate(1991, 12, 26);  // week 18
        r.terminal.keys({kEnter, kEnter, kEnter, kEnter});
        r.terminal.keys({rerun ? kF3 : kF2, kEnter});
        auto result = r.go();
        ASSERT_TRUE(result) << r.dump();
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->week, 18);
        EXPECT_EQ(seen->playoffTeamGames, 17);
        EXPECT_EQ(seen->teamsThisWeek, 8);
        EXPECT_EQ(seen->gamesThisWeek, 4);
    }
}

// Game selection makes every team selectable again, unless data entry has prepared the
// play-off teams.
TEST(FlowMenu, GameSelectionResetsTeamStatesUnlessPlayoffTeamsArePrepared) {
    for (bool prepared : {false, true}) {
        SeasonFolder season;
        ProgramRun r(season.dir());
        std::array<int, league::kTeamCount + 1> status{};
        r.sections.dataEntry = [prepared](Session& s) {
            s.model.teamStatus.fill(league::kTaken);
            s.model.teamStatus[7] = league::kSelectable;
            s.playoffTeamsPrepared = prepared;
            return Next::GameSelection;
        };
        r.sections.gameSelection = [&](Session& s) {
            status = s.model.teamStatus;
            return Next::End;
        };
        r.setDate(1991, 12, 26);
        r.terminal.keys({kEnter, kEnter, kEnter, kEnter});
        r.terminal.keys({kF1, kF1, kEnter, kEnter});
        ASSERT_TRUE(r.go()) << r.dump();
        EXPECT_EQ(status[7], league::kSelectable) << prepared;
        EXPECT_EQ(status[8], prepared ? league::kTaken : league::kSelectable) << prepared;
        EXPECT_EQ(status[28], prepared ? league::kTaken : league::kSelectable) << prepared;
    }
}

TEST(FlowMenu, FileErrorInASectionEndsTheRunWithItsMessage) {
    // A league file error and any other error end the run through the same clean-up.
    const std::function<void()> throwers[] = {
        [] {
            throw league::LeagueFileError("FOOTBALL.DAT: write failed: No space left on device");
        },
        [] { throw std::runtime_error("FOOTBALL.DAT: write failed: No space left on device"); },
    };
    for (const auto& thrower : throwers) {
        SeasonFolder season;
        ProgramRun r(season.dir());
        r.sections.gameSelection = [&thrower](Session&) -> Next {
            thrower();
            return Next::MainMenu;
        };
        toMainMenu(r);
        r.terminal.keys({kF2, kEnter});
        auto result = r.go();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, kExitFatal);
        EXPECT_EQ(result->message, "FOOTBALL.DAT: write failed: No space left on device");
    }
}

// A store given up ends the run with a line that says what was not stored, then why; a
// store kept after a later step failed goes on.
TEST(FlowMenu, AStoreGivenUpEndsTheRunSayingWhatWasNotStored) {
    struct Refused : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    SeasonFolder season;
    ProgramRun r(season.dir());
    r.sections.gameSelection = [](Session& s) -> Next {
        console::storeOrGiveUp<Refused>(s.console, "The Week's Games Were Not Stored", [] {
            throw Refused("Cannot write \"LEDGER.CSV\": No space left on device");
        });
        return Next::MainMenu;
    };
    toMainMenu(r);
    r.terminal.keys({kF2, kEnter, kEsc});  // the section, Try Again, Give Up
    const std::optional<RunResult> result = r.go();
    ASSERT_TRUE(result) << r.dump();
    EXPECT_EQ(result->status, kExitFatal);
    EXPECT_EQ(result->message,
              "ERROR: The Week's Games Were Not Stored. Cannot write \"LEDGER.CSV\": No space "
              "left on device");
}

TEST(FlowStart, NoMouseLeavesEveryScreenToTheKeyboard) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    r.terminal.setMouseAvailable(false);
    r.terminal.click(13, 72);  // ignored
    toMainMenu(r);
    ASSERT_FALSE(r.go());
    EXPECT_TRUE(onMainMenu(r)) << r.dump();
    EXPECT_FALSE(r.session.mouse);
    EXPECT_EQ(r.model.context.week, 1);
}

}  // namespace
}  // namespace linesmith::flow

namespace linesmith::flow {
namespace {

// A signal before the exit screen or while it waits: the run ends at once, with the
// non-zero status of a run that did not end by the user's choice.
TEST(FlowExit, SignalEndsTheRunWithoutWaitingAtTheExitScreen) {
    for (bool whileWaiting : {false, true}) {
        SCOPED_TRACE(whileWaiting ? "while the exit screen waits" : "before it");
        SeasonFolder season;
        ProgramRun r(season.dir());
        if (whileWaiting) {
            r.terminal.keys({kF10, "x"});
            r.terminal.signalWhenIdle = true;
        } else {
            r.console.input().feed(console::InputEvent::ofTerminate());
        }
        auto result = r.go();  // nothing may wait for a key the script does not hold
        ASSERT_TRUE(result) << r.dump();
        EXPECT_EQ(result->status, kExitFatal);
        EXPECT_EQ(result->message, "stopped by a signal");
        EXPECT_TRUE(onExitScreen(r));
        EXPECT_EQ(r.beeps(), whileWaiting ? 1 : 0);
        EXPECT_EQ(r.console.screen().cursorRow(), 24);
        if (!whileWaiting) {
            // Told to end before the title's pauses: none of them is waited out.
            EXPECT_LT(r.terminal.tickCount(), 5u);
        }
    }
}

}  // namespace
}  // namespace linesmith::flow

namespace linesmith::flow {
namespace {

// A click held for several ticks acts once, on the screen where it was made: the screen
// that follows waits for a press of its own, whatever the held button is over by then.
TEST(FlowMouse, HeldClickOnConfirmationLeavesTheVigScreenWaitingWithTheStoredTen) {
    SeasonFolder season;
    storeWeekToReview(season, 1, 1);
    ProgramRun r(season.dir());
    r.terminal.keys({kEnter, kEnter});
    r.terminal.press(19, 40);  // YES
    r.terminal.wait(3);        // about 150 ms
    r.terminal.release(19, 40);
    ASSERT_FALSE(r.go());
    EXPECT_EQ(r.text(10, 25, 15), " Enter Vig % : ") << r.dump();
    EXPECT_EQ(r.text(10, 43, 2), "10");
    EXPECT_EQ(r.text(8, 36, 7), "       ");  // not taken: no previous-season question yet
    EXPECT_EQ(r.beeps(), 0);
}

TEST(FlowMouse, HeldClickOnThePreviousSeasonQuestionLeavesTheMainMenuWaiting) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    int entries = 0;
    int reviews = 0;
    r.sections.dataEntry = [&](Session&) {
        ++entries;
        return Next::Quit;
    };
    r.sections.review = [&](Session&) {
        ++reviews;
        return Next::Quit;
    };
    r.acceptDateWeekAndVig();
    r.terminal.press(19, 40);  // YES
    r.terminal.wait(2);
    r.terminal.move(19, 22);  // over F4 of the main menu, still held
    r.terminal.wait(8);
    r.terminal.release(19, 22);
    r.terminal.click(4, 22);  // the next press acts: F1
    ASSERT_FALSE(r.go());
    EXPECT_TRUE(onDataSection(r)) << r.dump();
    EXPECT_TRUE(r.model.context.includePriorSeason);
    EXPECT_EQ(reviews, 0);
    EXPECT_EQ(entries, 0);
    EXPECT_EQ(r.beeps(), 0);
}

TEST(FlowMouse, HeldClickOnAnIntroDoesNotActInItsSection) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    std::vector<std::optional<char>> answers;
    r.sections.dataEntry = [&](Session& s) {
        answers.push_back(console::yesNo(s.console, s.mouse));
        return Next::Quit;
    };
    toMainMenu(r);
    r.terminal.keys({kF1, kF1});  // the Data Section, then its data entry
    r.terminal.press(21, 50);     // the intro's Press field
    r.terminal.wait(2);
    r.terminal.move(21, 40);  // over NO, still held
    r.terminal.wait(8);
    r.terminal.release(21, 40);
    r.terminal.click(19, 40);  // the next press acts: YES
    ASSERT_FALSE(r.go());      // then the exit screen waits
    EXPECT_EQ(answers, std::vector<std::optional<char>>{'Y'}) << r.dump();
}

}  // namespace
}  // namespace linesmith::flow
