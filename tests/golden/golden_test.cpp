// Golden frames: whole runs of the program, headless and scripted, with every screen a user
// sees recorded as text and attributes and compared with the frames kept in tests/golden/.
// A frame is kept each time the program waits for the next key or click (and once when the
// script ends), so a run's file holds each menu, prompt, window and page in the order shown.
//
// The files are plain text: per frame the cursor and pointer, the 25 rows of characters
// (cell code 0 shown as "␀"), a legend of the frame's attributes and an attribute map with
// one letter per cell. After a deliberate change of a screen, rewrite them with
//   LINESMITH_GOLDEN_UPDATE=1 tests/golden/golden_test
// (in the build folder) and review the diff before committing it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "../week_one_plan.h"
#include "console/console.h"
#include "console/keys.h"
#include "flow/flow.h"
#include "league/league.h"
#include "league/league_file.h"
#include "league/season_files.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/season_folder.h"
#include "program_sections.h"
#include "review/review_entry.h"
#include "tools/season_tools/season_data.h"

namespace linesmith {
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

// One frame as the golden files hold it.
std::string frameText(const console::Frame& f) {
    std::ostringstream out;
    out << "cursor " << f.cursorRow << "," << f.cursorCol
        << (f.cursorVisible ? " shown" : " hidden") << "; pointer " << f.pointerRow << ","
        << f.pointerCol << (f.pointerVisible ? " shown" : " hidden") << "\n";
    std::map<int, char> letters;
    for (const console::Cell& c : f.cells) {
        letters[c.attr] = 0;
    }
    static constexpr std::string_view kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::size_t next = 0;
    for (auto& [attr, letter] : letters) {
        letter = next < kLetters.size() ? kLetters[next++] : '?';
    }
    for (int r = 1; r <= console::kRows; ++r) {
        char number[8];
        std::snprintf(number, sizeof number, "%2d|", r);
        out << number;
        for (int c = 1; c <= console::kCols; ++c) {
            const int ch = f.at(r, c).ch;
            out << (ch == 0 ? std::string("␀")
                            : platform::utf8Encode(
                                  platform::cp437ToUnicode(static_cast<std::uint8_t>(ch))));
        }
        out << "|\n";
    }
    out << "attributes:";
    for (const auto& [attr, letter] : letters) {
        out << " " << letter << "=" << attr;
    }
    out << "\n";
    for (int r = 1; r <= console::kRows; ++r) {
        char number[8];
        std::snprintf(number, sizeof number, "%2d|", r);
        out << number;
        for (int c = 1; c <= console::kCols; ++c) {
            out << letters[f.at(r, c).attr];
        }
        out << "|\n";
    }
    return out.str();
}

// The click areas the three hotspot tables hold: what a click would hit.
std::string hotspotText(const console::Input& input) {
    std::ostringstream out;
    const std::pair<const char*, console::HotspotTableId> tables[] = {
        {"main", console::HotspotTableId::Main},
        {"list", console::HotspotTableId::List},
        {"second", console::HotspotTableId::Second}};
    for (const auto& [name, id] : tables) {
        const console::HotspotTable& t = input.table(id);
        out << "hotspots " << name << ":";
        for (int n = 1; n <= t.size(); ++n) {
            const console::Hotspot& h = t.record(n);
            out << " " << h.row1 << "," << h.col1 << "-" << h.row2 << "," << h.col2 << "="
                << h.code;
        }
        out << "\n";
    }
    return out.str();
}

// The frames of one run, each kept once when the screen changed since the last one.
class FrameRecorder {
  public:
    FrameRecorder(platform::HeadlessTerminal& terminal, const console::Input& input)
        : terminal_(terminal), input_(input) {
        terminal.beforeStep = [this](const console::Frame& f) {
            keep(f);
            ++steps_;
            if (atStep_ && *atStep_ == steps_) {
                action_();
            }
        };
    }
    ~FrameRecorder() { terminal_.beforeStep = nullptr; }
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    void keep(const console::Frame& f) {
        if (steps_ + 1 < keepFrom_) {
            return;
        }
        std::string text = frameText(f) + hotspotText(input_);
        if (frames_.empty() || frames_.back() != text) {
            frames_.push_back(std::move(text));
        }
    }
    // Runs `action` just before step number `step` (counted from 1) is delivered.
    void beforeStepNumber(std::size_t step, std::function<void()> action) {
        atStep_ = step;
        action_ = std::move(action);
    }
    // Keeps no frame shown before step number `step`.
    void keepFromStep(std::size_t step) { keepFrom_ = step; }
    const std::vector<std::string>& frames() const { return frames_; }

  private:
    platform::HeadlessTerminal& terminal_;
    const console::Input& input_;
    std::vector<std::string> frames_;
    std::size_t steps_ = 0;
    std::size_t keepFrom_ = 0;
    std::optional<std::size_t> atStep_;
    std::function<void()> action_;
};

fs::path goldenPath(const std::string& name) {
    return fs::path(LINESMITH_SOURCE_DIR) / "tests" / "golden" / (name + ".txt");
}

std::vector<std::string> splitFrames(const std::string& all) {
    std::vector<std::string> frames;
    std::istringstream in(all);
    std::string line;
    std::string current;
    bool inFrame = false;
    while (std::getline(in, line)) {
        if (line.rfind("=== frame ", 0) == 0) {
            if (inFrame) {
                frames.push_back(current);
            }
            current.clear();
            inFrame = true;
            continue;
        }
        current += line + "\n";
    }
    if (inFrame) {
        frames.push_back(current);
    }
    return frames;
}

// Compares the run's frames with the golden file `name`, or rewrites the file when
// LINESMITH_GOLDEN_UPDATE is set.
void expectGolden(const std::string& name, const FrameRecorder& recorder) {
    const std::vector<std::string>& got = recorder.frames();
    const fs::path path = goldenPath(name);
    const char* update = std::getenv("LINESMITH_GOLDEN_UPDATE");
    if (update != nullptr && *update != '\0' && std::string(update) != "0") {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (std::size_t i = 0; i < got.size(); ++i) {
            out << "=== frame " << i + 1 << " ===\n" << got[i];
        }
        ASSERT_TRUE(out.good()) << "cannot write " << path;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no golden file " << path << " (LINESMITH_GOLDEN_UPDATE=1 records it)";
    const std::string all{std::istreambuf_iterator<char>(in), {}};
    const std::vector<std::string> want = splitFrames(all);
    for (std::size_t i = 0; i < std::min(want.size(), got.size()); ++i) {
        if (want[i] == got[i]) {
            continue;
        }
        std::istringstream w(want[i]);
        std::istringstream g(got[i]);
        std::string wl;
        std::string gl;
        int line = 0;
        while (std::getline(w, wl) && std::getline(g, gl) && wl == gl) {
            ++line;
        }
        ADD_FAILURE() << name << " frame " << i + 1 << " differs first at its line " << line + 1
                      << ":\n  golden: " << wl << "\n  now:    " << gl << "\nthe frame now:\n"
                      << got[i];
        return;
    }
    EXPECT_EQ(got.size(), want.size()) << name << ": the run showed a different number of frames";
}

// A fresh 1991 season in a folder of its own.
class SeasonFolder {
  public:
    SeasonFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("linesmith-golden-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        tools::makeFreshSeason(dir_, fs::path(LINESMITH_SOURCE_DIR) / "data", false);
    }
    ~SeasonFolder() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    SeasonFolder(const SeasonFolder&) = delete;
    SeasonFolder& operator=(const SeasonFolder&) = delete;
    const fs::path& dir() const { return dir_; }

  private:
    fs::path dir_;
};

// The headless terminal, telling of every frame presented when asked to: a click's
// feedback is shown and taken back within one step.
class PresentingTerminal : public platform::HeadlessTerminal {
  public:
    void present(const console::Frame& frame) override {
        HeadlessTerminal::present(frame);
        if (onPresent) {
            onPresent(frame);
        }
    }
    std::function<void(const console::Frame&)> onPresent;
};

// One run of the program with the sections wired as its main wires them; the clock of
// the system stands still, so every frame is the same in every run.
struct ProgramRun {
    explicit ProgramRun(const fs::path& dir, bool mouse = true)
        : system(dir),
          session(console, model, std::make_shared<platform::FolderSeasonFiles>(dir)),
          sections(programSections()),
          recorder(terminal, console.input()) {
        terminal.setMouseAvailable(mouse);
        wireSessionHooks(session);
    }
    void setDate(int year, int month, int day) { system.setTime({year, month, day, 12, 0, 0}); }
    // Runs until the program ends or the script runs out; the last frame is kept too.
    std::optional<flow::RunResult> go() {
        std::optional<flow::RunResult> result;
        try {
            result = flow::runProgram(session, sections, flow::RunOptions{"/S"});
        } catch (const platform::ScriptExhausted&) {
        }
        console.present();
        recorder.keep(terminal.frame());
        return result;
    }

    PresentingTerminal terminal;
    platform::HeadlessSpeaker speaker{terminal.clock()};
    platform::HeadlessPrinter printer{terminal.clock()};
    platform::FolderSystem system;
    console::Console console{terminal, speaker, printer, system};
    league::LeagueModel model;
    Session session;
    Sections sections;
    FrameRecorder recorder;
};

void typeLine(platform::HeadlessTerminal& t, std::string_view text) {
    t.type(text);
    t.key(kEnter);
}

// The date proposed, its week, Yes, the vig switched to ten per cent, and the previous
// season left out.
void toMainMenu(platform::HeadlessTerminal& t) {
    t.keys({kEnter, kEnter, kEnter, kEsc, kEnter, kDown, kEnter});
}

using linesmith::testing::GamePlan;
using linesmith::testing::kWeekOne;

void scriptGame(platform::HeadlessTerminal& t, const GamePlan& g, bool last, bool keyByKey) {
    const auto line = [&](const std::string& text) {
        if (keyByKey) {
            typeLine(t, text);
        } else {
            t.paste(text + std::string(kEnter));
        }
    };
    line(g.spread);
    t.key(kEnter);
    line(g.homeField);
    t.key(kEnter);
    if (!g.betSide.empty()) {
        t.keys({"b", g.betSide});
        line(g.amount);
    }
    if (!last) {
        t.key("n");
    }
}

// Week 1's data entry of all 28 teams and its games up to the last game's menu. The first
// two teams and games are typed key by key; the other teams are pasted whole, the other
// games a line at a time.
void scriptWeekOne(platform::HeadlessTerminal& t) {
    toMainMenu(t);
    t.keys({kF1, kF1, kEnter});
    for (int team = 1; team <= league::kTeamCount; ++team) {
        std::string pasted(1, console::teamLetter(team));
        for (int v : {1000 + 37 * team, 2000 + 23 * team, 1700 - 29 * team, 2300 - 17 * team,
                      150 + team, 260 - 3 * team}) {
            pasted += std::to_string(v) + std::string(kEnter);
        }
        pasted += kEnter;
        if (team <= 2) {
            for (char c : pasted) {
                t.key(std::string_view(&c, 1));
            }
        } else {
            t.paste(pasted);
        }
    }
    t.key(kEnter);
    for (std::size_t g = 0; g < kWeekOne.size(); ++g) {
        t.type(std::string(1, static_cast<char>('a' + g)));
        t.key(kEnter);
        scriptGame(t, kWeekOne[g], g + 1 == kWeekOne.size(), g < 2);
    }
}

TEST(GoldenFrames, StartUpErrorOverTheTitle) {
    SeasonFolder season;
    fs::remove(season.dir() / "SCHEDULE.91");
    ProgramRun r(season.dir());
    r.go();
    expectGolden("start_up_error", r.recorder);
}

TEST(GoldenFrames, WeekSelectionMenusAndReports) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    auto& t = r.terminal;
    t.keys({kEnter, "x", kEnter, kEnter, kEsc, kEnter, kDown, kEnter});
    t.keys({kF1, kF1, kEsc});                    // the Data Section and the data entry box
    t.keys({kF2, kEnter, kEnter, kEnter, "p"});  // the chart: NFC, AFC, NFC, print
    t.keys({"c", kF3, kEnter, "a", "p", "n"});   // the schedules: 49ers, print, next
    t.keys({"z", kEnter, "3", "2", "c"});        // Chargers, Chiefs
    t.keys({kEsc, kF2, kEsc, kF3, kF4, kF10, kEnter});
    r.go();
    expectGolden("menus_and_reports", r.recorder);
}

// The season's files, refusing every replacement of the league file once told to fail, as
// a full disk would.
class FailingStore : public platform::FolderSeasonFiles {
  public:
    using FolderSeasonFiles::FolderSeasonFiles;
    void replaceLeague(std::span<const std::uint8_t> bytes) override {
        if (failing) {
            throw league::LeagueFileError("Cannot write \"FOOTBALL.DAT\": disk full");
        }
        FolderSeasonFiles::replaceLeague(bytes);
    }
    bool failing = false;
};

// The number the next step added to the script will have.
std::size_t nextStep(const platform::HeadlessTerminal& t) {
    return t.pendingSteps() + 1;
}

// Clicks on every kind of click area, with every frame presented kept: the feedback
// a click gives, then what its key does.
TEST(GoldenFrames, ClicksAndTheirFeedback) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    r.terminal.onPresent = [&r](const console::Frame& f) { r.recorder.keep(f); };
    auto& t = r.terminal;
    t.click(11, 72);           // week 2 in the week table
    t.key(kEnter);             // its week
    t.click(21, 39);           // NO: not correct
    t.keys({kEnter, kEnter});  // week 1 after all
    t.click(19, 39);           // YES
    t.click(24, 51);           // 10 %
    t.click(10, 43);           // the vig box: Esc
    t.key(kEnter);
    t.click(21, 40);  // no previous season
    t.click(4, 22);   // F1: the Data Section
    t.click(19, 21);  // F3: the schedules' box
    t.click(21, 55);  // its Press field
    t.click(8, 7);    // EAGLES
    t.click(25, 11);  // N: the next team
    t.click(18, 61);  // CHIEFS
    t.click(25, 55);  // C: back
    t.click(14, 22);  // F2: the chart's box
    t.click(21, 50);
    t.click(25, 24);                           // Enter: AFC
    t.click(25, 38);                           // P
    t.click(25, 55);                           // C
    t.click(10, 60, platform::Button::Right);  // beside the items: Esc
    t.click(19, 22);                           // F4: nothing to review
    t.click(9, 22);                            // F2: the game selection box
    t.click(21, 55);
    t.type("a");
    t.click(25, 73);  // F10 in the game list
    t.click(23, 14);  // the exit button
    r.go();
    expectGolden("clicks", r.recorder);
}

TEST(GoldenFrames, WeekOneEnteredHandicappedStoredAndReviewed) {
    SeasonFolder season;
    {
        ProgramRun r(season.dir());
        scriptWeekOne(r.terminal);
        r.printer.setReady(false);
        r.terminal.keys({"p", kEsc, "n"});  // the printer off at the last game's menu
        r.terminal.key("p");                // and at the plays screen, until it is on
        r.recorder.beforeStepNumber(nextStep(r.terminal), [&r] { r.printer.setReady(true); });
        r.terminal.keys({kEnter, "c", kEnter});
        r.go();
        expectGolden("week_one", r.recorder);
    }
    ProgramRun r(season.dir());
    r.setDate(1991, 9, 8);
    auto& t = r.terminal;
    t.keys({kEnter, kEnter, kEnter, kEnter, kDown, kEnter});  // week 2, the stored vig
    t.keys({kF4, kEnter});
    const int scores[14][2] = {{24, 21}, {10, 13}, {17, 17}, {30, 3},  {7, 14},
                               {21, 20}, {3, 0},   {28, 31}, {14, 14}, {35, 10},
                               {20, 27}, {13, 16}, {42, 7},  {17, 20}};
    for (int g = 0; g < 14; ++g) {
        if (g == 1) {
            t.type("123");  // the third digit starts the entry again
        }
        t.type(std::to_string(scores[g][0]));
        t.key(kEnter);
        t.type(std::to_string(scores[g][1]));
        t.key(kEnter);
        if (g == 2) {
            t.keys({"x", "n"});  // not correct: the scores again
            t.type(std::to_string(scores[g][0]));
            t.key(kEnter);
            t.type(std::to_string(scores[g][1]));
            t.key(kEnter);
        }
        if (g == 4) {
            t.key("s");  // skipped
        } else if (g == 6) {
            t.click(14, 45);  // Y clicked
        } else {
            t.key("y");
        }
        if (g == 5) {
            t.key(console::kTab);  // the other statistics view
        }
        if (g < 13) {
            t.key("n");
        }
    }
    t.keys({"p", kEnter, "m", kF4, kEnter});  // print, the main menu, the skipped game
    t.type("7");
    t.key(kEnter);
    t.type("14");
    t.keys({kEnter, "y", kF10, kEnter});
    r.go();
    expectGolden("review", r.recorder);
}

// A stored week reviewed two weeks later: the warning first, then Esc back to the menu.
TEST(GoldenFrames, ReviewOfAnEarlierWeekWarnsFirst) {
    SeasonFolder season;
    {
        ProgramRun r(season.dir());
        scriptWeekOne(r.terminal);
        r.terminal.keys({kEsc, "n", "c", kEnter});
        r.go();
    }
    ProgramRun r(season.dir());
    r.setDate(1991, 9, 22);
    r.terminal.keys({kEnter, kEnter, kEnter, kEnter, kDown, kEnter, kF4, "x", kEsc, kF4, kEnter});
    r.go();
    expectGolden("review_warning", r.recorder);
}

// A line of the year-to-date entry corrected, then the question before a later week's
// games replace the stored, unreviewed ones; and the previous season asked for but missing.
TEST(GoldenFrames, CorrectionReplaceQuestionAndMissingPreviousSeason) {
    SeasonFolder season;
    {
        ProgramRun r(season.dir());
        auto& t = r.terminal;
        toMainMenu(t);
        t.keys({kF1, kF1, kEnter, "a"});
        for (const char* v : {"1000", "2000", "1500", "2500", "150", "200"}) {
            typeLine(t, v);
        }
        t.keys({kDown, kEnter});  // not correct: the correction dialog
        typeLine(t, "3");
        typeLine(t, "1234");
        t.keys({kEnter, kF10, kEnter});
        r.go();
        expectGolden("correction", r.recorder);
    }
    {
        ProgramRun r(season.dir());
        scriptWeekOne(r.terminal);
        r.terminal.keys({kEsc, "n", "c", kEnter});
        r.go();
    }
    {
        ProgramRun r(season.dir());
        r.setDate(1991, 9, 15);
        r.terminal.keys({kEnter, kEnter, kEnter, kEnter, kDown, kEnter, kF2, kEnter, kF10, kEnter});
        r.go();
        expectGolden("replace_question", r.recorder);
    }
    fs::remove(season.dir() / "1990FOOT.DAT");
    ProgramRun r(season.dir());
    r.setDate(1991, 9, 15);
    r.terminal.keys({kEnter, kEnter, kEnter, kEnter, kEnter});
    r.go();
    expectGolden("previous_season_missing", r.recorder);
}

// The first play-off week: eight teams entered, the grid of the teams left, four games.
TEST(GoldenFrames, PlayoffWeekFromDataEntryToItsGames) {
    SeasonFolder season;
    ProgramRun r(season.dir());
    r.setDate(1991, 12, 26);  // week 18's Sunday, 12/29/91, is proposed
    auto& t = r.terminal;
    toMainMenu(t);
    t.keys({kF1, kF1, kEnter});
    const std::string teams = "ABGX1MQT";
    for (const char team : teams) {
        t.paste(std::string(1, team) + std::string(7, kEnter[0]));
    }
    t.keys({kEnter, "c"});  // the game selection box, then a team not playing
    for (std::size_t g = 0; g < 4; ++g) {
        t.keys({teams.substr(2 * g, 1), teams.substr(2 * g + 1, 1), kEnter});
        scriptGame(t, {"-3", "3", "", ""}, false, g == 0);
    }
    t.keys({"c", kEnter});
    r.go();
    expectGolden("playoff_week", r.recorder);
}

TEST(GoldenFrames, StoresThatFail) {
    SeasonFolder season;
    {
        // The week's games, kept from the step that stores them on.
        ProgramRun r(season.dir());
        auto store = std::make_shared<FailingStore>(season.dir());
        r.session.seasonFiles = store;
        scriptWeekOne(r.terminal);
        r.terminal.key(kEsc);
        const std::size_t storing = nextStep(r.terminal);
        r.recorder.beforeStepNumber(storing, [store] { store->failing = true; });
        r.recorder.keepFromStep(storing);
        r.terminal.keys({"n", "x", kEnter, kEsc, kEnter});
        r.go();
        expectGolden("week_store_failed", r.recorder);
    }
    {
        ProgramRun r(season.dir());
        scriptWeekOne(r.terminal);
        r.terminal.keys({kEsc, "n", "c", kEnter});
        r.go();
    }
    // The reviewed game's store fails; the confirmed date before it is stored.
    ProgramRun r(season.dir());
    auto store = std::make_shared<FailingStore>(season.dir());
    r.session.seasonFiles = store;
    r.setDate(1991, 9, 8);
    r.terminal.keys({kEnter, kEnter, kEnter, kEnter, kDown, kEnter, kF4, kEnter});
    r.terminal.type("24");
    r.terminal.key(kEnter);
    r.terminal.type("21");
    r.terminal.key(kEnter);
    r.recorder.beforeStepNumber(nextStep(r.terminal), [store] { store->failing = true; });
    r.terminal.keys({"y", "x", kEnter, kEsc, kEnter});
    r.go();
    expectGolden("review_store_failed", r.recorder);
}

}  // namespace
}  // namespace linesmith
