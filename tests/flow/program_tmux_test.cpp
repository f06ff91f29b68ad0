// The linesmith program itself on a real terminal: started in a tmux session of its own on
// a fresh season, driven by keys through start-up to the main menu and out through the exit
// screen, and started without a date, which the date check refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "league/league_file.h"
#include "platform/posix_file.h"
#include "platform/printer.h"
#include "tools/season_data.h"

namespace linesmith::flow {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kProgram = fs::path(LINESMITH_BINARY_DIR) / "src" / "linesmith";

// The program in a detached 80x25 tmux pane that stays after the program ends.
class ProgramPane {
  public:
    ProgramPane(const std::string& name, const std::vector<std::string>& options)
        : socket_("linesmith-flow-" + std::to_string(getpid()) + "-" + name),
          season_(fs::path(LINESMITH_BINARY_DIR) / "flow_tmux" / name) {
        fs::remove_all(season_);
        tools::makeFreshSeason(season_, fs::path(LINESMITH_SOURCE_DIR) / "data", false);
        // A shell around the program reports its exit status and keeps the pane open, so
        // that what the program left on the terminal can be read afterwards.
        std::vector<std::string> args = {"new-session",
                                         "-d",
                                         "-x",
                                         "80",
                                         "-y",
                                         "25",
                                         "-s",
                                         "run",
                                         "-c",
                                         season_.string(),
                                         "env",
                                         "LANG=C.UTF-8",
                                         "LINESMITH_SOUND=off",
                                         "sh",
                                         "-c",
                                         "\"$0\" \"$@\"; echo \"exit status $?\"; exec sleep 600",
                                         kProgram.string()};
        args.insert(args.end(), options.begin(), options.end());
        started_ = tmux(args).exitStatus == 0;
    }
    ~ProgramPane() {
        tmux({"kill-server"});
        std::error_code ec;
        fs::remove_all(season_, ec);
    }

    bool started() const { return started_; }
    const fs::path& season() const { return season_; }

    platform::CommandResult tmux(std::vector<std::string> args) {
        args.insert(args.begin(), {"tmux", "-L", socket_});
        return platform::runCommand(args, {}, 5s);
    }
    std::string screen() { return tmux({"capture-pane", "-p", "-t", "run"}).output; }
    void key(const std::string& name) { tmux({"send-keys", "-t", "run", name}); }

    // Waits until the screen shows the text; the program draws within a few seconds.
    bool shows(const std::string& text) {
        for (auto end = std::chrono::steady_clock::now() + 10s;
             std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(20ms)) {
            if (screen().find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The program's exit status once it has ended, -1 when it does not end.
    int exitStatus() {
        if (!shows("exit status ")) {
            return -1;
        }
        const std::string text = screen();
        return std::stoi(text.substr(text.find("exit status ") + 12));
    }

  private:
    std::string socket_;
    fs::path season_;
    bool started_ = false;
};

bool haveTmux() {
    return platform::runCommand({"tmux", "-V"}, {}, 5s).exitStatus == 0;
}

TEST(ProgramInTmux, FromTheTitleToTheMainMenuAndOutThroughTheExitScreen) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    ProgramPane pane("week1", {"--date", "1991-09-01", "/S"});
    ASSERT_TRUE(pane.started());
    ASSERT_TRUE(pane.shows("Linesmith 1991")) << pane.screen();
    ASSERT_TRUE(pane.shows("Please Enter This Sunday's Date")) << pane.screen();
    EXPECT_TRUE(pane.shows("║  1 │ 09/01/91 ║"));
    const std::pair<const char*, const char*> steps[] = {
        {"Enter", "Week #"},                   // the proposed date
        {"Enter", "Are 09/01/91 & Week # 1"},  // the default week
        {"Enter", "Enter Vig %"},              // Yes
        {"Escape", "10  │"},                   // the vig turned to 10
        {"Enter", "Previous Year's"},
        {"Enter", "Data Section"},  // Yes: the previous season is there
        {"F10", "We Hope You Enjoyed Linesmith 1991."},
    };
    for (auto [key, text] : steps) {
        pane.key(key);
        ASSERT_TRUE(pane.shows(text)) << key << " -> " << text << "\n" << pane.screen();
    }
    pane.key("x");  // only Enter ends the program
    pane.key("Enter");
    EXPECT_EQ(pane.exitStatus(), 0) << pane.screen();
    EXPECT_EQ(pane.screen().find("Linesmith 1991"), std::string::npos);  // the terminal is back
    EXPECT_EQ(platform::openLeagueFile(pane.season()).readDate(), "09/01/91");
}

TEST(ProgramInTmux, TodaysDateIsRefusedAndTheReasonStaysInView) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    ProgramPane pane("today", {"/S"});
    ASSERT_TRUE(pane.started());
    EXPECT_EQ(pane.exitStatus(), 1) << pane.screen();
    EXPECT_NE(pane.screen().find("linesmith: ERROR: Please Correct DOS System Date"),
              std::string::npos)
        << pane.screen();
}

}  // namespace
}  // namespace linesmith::flow
