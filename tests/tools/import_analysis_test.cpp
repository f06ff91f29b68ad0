// Totals brought in with `import-totals` are the totals the program handicaps with: a fresh
// season, the import, then week 1's first game from the main menu to its analysis screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "../temporary_season.h"
#include "console/console.h"
#include "flow/flow.h"
#include "handicap/handicap.h"
#include "league/model.h"
#include "platform/headless.h"
#include "platform/season_folder.h"
#include "tools/season_tools/season_commands.h"
#include "tools/season_tools/season_data.h"

namespace linesmith {
namespace {

namespace fs = std::filesystem;
using console::kDown;
using console::kEnter;
using console::kEsc;
using console::kF2;

class ImportThenAnalysis : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = season_.emplace(linesmith::testing::testFolder("import-analysis")).path();
    }
    void TearDown() override { season_.reset(); }
    std::optional<linesmith::testing::TemporarySeason> season_;
    fs::path dir_;
};

TEST_F(ImportThenAnalysis, TheAnalysisScreenShowsTheImportedTotals) {
    // One team by name, the other by number; short labels and an entry-screen label mixed.
    const fs::path csv = dir_ / "totals.csv";
    std::ofstream(csv) << "team,RYF,PYF,RYA,PYA,PTF,Points Scored Against\n"
                          "Vikings,1200,2000,1100,1900,200,180\n"
                          "2,1000,2200,1300,2100,220,210\n";
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(tools::runSeasonCommand("import-totals", {dir_.string(), csv.string()}, out, err),
              std::optional<int>(0))
        << err.str();

    platform::HeadlessTerminal terminal;
    terminal.setMouseAvailable(false);
    platform::HeadlessSpeaker speaker{terminal.clock()};
    platform::HeadlessPrinter printer{terminal.clock()};
    platform::FolderSystem system(dir_);
    console::Console console{terminal, speaker, printer, system};
    league::LeagueModel model;
    Session session(console, model, std::make_shared<platform::FolderSeasonFiles>(dir_));
    Sections sections;
    sections.gameSelection = handicap::runGameSelection;

    // Date, week and Yes; Esc makes the vig 10 per cent; no previous season; then the
    // game selection, week 1's first game (Vikings at Bears), 3 points and 3 home field.
    terminal.keys({kEnter, kEnter, kEnter, kEsc, kEnter, kDown, kEnter});
    terminal.keys({kF2, kEnter, "a", kEnter});
    terminal.type("-3");
    terminal.keys({kEnter, kEnter});
    terminal.type("3");
    terminal.keys({kEnter, kEnter});
    try {
        flow::runProgram(session, sections, flow::RunOptions{"/S"});
        FAIL() << "the program ended before the analysis";
    } catch (const platform::ScriptExhausted&) {
    }
    console.present();
    const std::string screen = terminal.dump();
    auto text = [&](int r, int col, int width) {
        std::string s;
        for (int c = col; c < col + width; ++c) {
            s += static_cast<char>(console.screen().readChar(r, c));
        }
        return s;
    };
    ASSERT_EQ(text(3, 26, 31), "Vikings     AT    BEARS     -3 ") << screen;
    // RYF RYA PYF PYA PTF PTA TYF TYA #WP (HFA): the imported figures, one game each.
    EXPECT_EQ(text(7, 1, 71),
              "Vikings   1200   1100   2000   1900    200    180   3200   3000      1 ")
        << screen;
    EXPECT_EQ(text(8, 1, 78),
              "BEARS     1000   1300   2200   2100    220    210   3200   3400      1      3 ")
        << screen;
}

}  // namespace
}  // namespace linesmith
