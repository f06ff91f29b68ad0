// The linesmith program itself: its options, and on a real terminal in a tmux session of
// its own, started on a fresh season, driven by keys through start-up to the main menu and
// out through the exit screen, stopped by a signal there, and ended by fatal start-up
// errors whose reason stays in view.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../program_pane.h"
#include "league/league_file.h"
#include "platform/posix_file.h"
#include "platform/printer.h"

namespace linesmith::flow {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::FreshSeason;
using testing::kProgram;

// Runs the program without a terminal; standard error joins the output.
platform::CommandResult runProgramWith(const std::string& options) {
    return platform::runCommand({"sh", "-c", "\"$0\" " + options + " 2>&1", kProgram.string()}, {},
                                5s);
}

TEST(ProgramOptions, HelpVersionAndUnknownOptions) {
    struct Case {
        std::string options;
        int status;
        std::string start;  // how the output begins
    };
    const Case cases[] = {
        {"--help", 0, "usage: linesmith [--date YYYY-MM-DD] [/S]\n\nPoint-spread"},
        {"-h", 0, "usage: linesmith"},
        {"--version", 0, "linesmith "},
        {"--bogus", 2, "linesmith: unknown option --bogus\nusage: linesmith [--date"},
        {"--date 1991-02-30", 2, "linesmith: not a date YYYY-MM-DD: 1991-02-30\nusage:"},
        {"--date", 2, "linesmith: --date needs a date YYYY-MM-DD\nusage:"},
    };
    for (const Case& c : cases) {
        const platform::CommandResult r = runProgramWith(c.options);
        EXPECT_EQ(r.exitStatus, c.status) << c.options;
        EXPECT_EQ(r.output.substr(0, c.start.size()), c.start) << c.options << ":\n" << r.output;
    }
}

// The program in a detached 80x25 tmux pane. A shell waits for Enter, starts the program,
// reports its exit status and keeps the pane open, so that what the program left on the
// terminal can be compared with the screen from before.
class ProgramPane {
  public:
    // `titlePauses` false leaves them out (LINESMITH_TITLE_PAUSES=off), for the tests that
    // are not about the title.
    ProgramPane(const std::string& name, const std::vector<std::string>& options,
                bool titlePauses = false)
        : socket_("linesmith-flow-" + std::to_string(getpid()) + "-" + name), season_(name) {
        // The inner shell notes the program's process id before it becomes the program.
        const std::string script =
            "echo 'press Enter to start'; read go; "
            "sh -c 'echo $$ > \"" +
            pidFile().string() +
            "\"; exec \"$0\" \"$@\"' \"$0\" \"$@\"; echo \"exit status $?\"; exec sleep 600";
        // No user configuration: the terminal is tmux's own.
        std::vector<std::string> args = {"-f", "/dev/null", "new-session", "-d", "-s", "run"};
        args.insert(args.end(), {"-x", "80", "-y", "25", "-c", season_.path().string()});
        args.insert(args.end(), {"env", "LANG=C.UTF-8", "LINESMITH_SOUND=off"});
        if (!titlePauses) {
            args.emplace_back("LINESMITH_TITLE_PAUSES=off");
        }
        args.insert(args.end(), {"sh", "-c", script, kProgram.string()});
        args.insert(args.end(), options.begin(), options.end());
        started_ = tmux(args).exitStatus == 0 && shows("press Enter to start");
    }
    ~ProgramPane() {
        tmux({"kill-server"});
        std::error_code ec;
        fs::remove(pidFile(), ec);
    }

    bool started() const { return started_; }
    const fs::path& season() const { return season_.path(); }

    // Notes the screen and the terminal's modes, then starts the program.
    void run() {
        before_ = screen();
        modesBefore_ = modes();
        key("Enter");
    }

    platform::CommandResult tmux(std::vector<std::string> args) {
        args.insert(args.begin(), {"tmux", "-L", socket_});
        return platform::runCommand(args, {}, 5s);
    }
    std::string screen() { return tmux({"capture-pane", "-p", "-t", "run"}).output; }
    void key(const std::string& name) { tmux({"send-keys", "-t", "run", name}); }
    // The alternate screen, mouse reporting, SGR mouse and the cursor shown.
    std::string modes() {
        std::string out = tmux({"display-message", "-p", "-t", "run",
                                "#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}#{cursor_flag}"})
                              .output;
        return out.substr(0, out.find('\n'));
    }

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
    pid_t programPid() {
        std::ifstream in(pidFile());
        pid_t pid = 0;
        in >> pid;
        return pid;
    }

    // After the program ended: the screen from before the start is there again, followed by
    // the lines the program and the shell wrote once the terminal was restored, and the
    // terminal's modes are as they were.
    void expectTerminalBack(const std::vector<std::string>& linesAfter) {
        // The shell's line, and the empty one its read left after the echoed Enter.
        std::string expected = before_.substr(0, before_.find('\n') + 1) + "\n";
        for (const std::string& line : linesAfter) {
            expected += line + "\n";
        }
        const std::string after = screen();
        EXPECT_EQ(after.substr(0, expected.size()), expected) << after;
        EXPECT_EQ(modes(), modesBefore_);
        EXPECT_EQ(modesBefore_, "0001");
    }

  private:
    fs::path pidFile() const { return season_.path().string() + ".pid"; }

    std::string socket_;
    FreshSeason season_;
    bool started_ = false;
    std::string before_;
    std::string modesBefore_;
};

// Start-up to the main menu: the proposed date, the default week, Yes, the vig turned to
// 10, the previous season included.
void toMainMenu(ProgramPane& pane) {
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
    };
    for (auto [key, text] : steps) {
        pane.key(key);
        ASSERT_TRUE(pane.shows(text)) << key << " -> " << text << "\n" << pane.screen();
    }
}

TEST(ProgramInTmux, FromTheTitleToTheMainMenuAndOutThroughTheExitScreen) {
    LINESMITH_REQUIRE_TMUX();
    ProgramPane pane("week1", {"--date", "1991-09-01", "/S"}, true);
    ASSERT_TRUE(pane.started()) << pane.screen();
    pane.run();
    toMainMenu(pane);
    pane.key("F10");
    ASSERT_TRUE(pane.shows("We Hope You Enjoyed Linesmith 1991.")) << pane.screen();
    pane.key("x");  // only Enter ends the program
    pane.key("Enter");
    EXPECT_EQ(pane.exitStatus(), 0) << pane.screen();
    pane.expectTerminalBack({"exit status 0"});
    EXPECT_EQ(platform::openLeagueFile(pane.season()).readDate(), "09/01/91");
}

// A click on YES held as long as a person holds it: the vig screen comes up and keeps
// last week's 10 per cent, waiting for a press of its own.
TEST(ProgramInTmux, HeldClickOnTheConfirmationLeavesTheStoredVig) {
    LINESMITH_REQUIRE_TMUX();
    ProgramPane pane("heldclick", {"--date", "1991-09-08", "/S"});
    ASSERT_TRUE(pane.started()) << pane.screen();
    {
        league::LeagueFile file = platform::openLeagueFile(pane.season());
        league::WeekHeader h = file.readHeader();
        h.week = 1;
        h.vigDigit = 1;
        file.writeHeader(h);
    }
    pane.run();
    ASSERT_TRUE(pane.shows("Please Enter This Sunday's Date")) << pane.screen();
    pane.key("Enter");
    ASSERT_TRUE(pane.shows("Week #")) << pane.screen();
    pane.key("Enter");
    ASSERT_TRUE(pane.shows("Are 09/08/91 & Week # 2  Correct ?")) << pane.screen();
    pane.tmux(testing::mouseReportKeys(0, 19, 40, "M"));
    std::this_thread::sleep_for(150ms);
    pane.tmux(testing::mouseReportKeys(0, 19, 40, "m"));
    ASSERT_TRUE(pane.shows("Enter Vig %")) << pane.screen();
    std::this_thread::sleep_for(300ms);  // time for a wrong Enter to show
    EXPECT_TRUE(pane.shows("Enter Vig % : │  10")) << pane.screen();
    EXPECT_EQ(pane.screen().find("Previous Year's"), std::string::npos) << pane.screen();
    pane.key("Enter");
    ASSERT_TRUE(pane.shows("Previous Year's")) << pane.screen();
    pane.key("F10");
    ASSERT_TRUE(pane.shows("End Linesmith")) << pane.screen();
    pane.key("Enter");
    EXPECT_EQ(pane.exitStatus(), 0) << pane.screen();
}

TEST(ProgramInTmux, SignalAtTheExitScreenEndsTheProgram) {
    LINESMITH_REQUIRE_TMUX();
    for (int sig : {SIGTERM, SIGHUP}) {
        ProgramPane pane("signal" + std::to_string(sig), {"--date", "1991-09-01", "/S"});
        ASSERT_TRUE(pane.started()) << pane.screen();
        pane.run();
        ASSERT_TRUE(pane.shows("Please Enter This Sunday's Date")) << pane.screen();
        pane.key("F10");
        ASSERT_TRUE(pane.shows("End Linesmith")) << pane.screen();
        const pid_t pid = pane.programPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, sig), 0);
        EXPECT_EQ(pane.exitStatus(), 1) << pane.screen();
        pane.expectTerminalBack({"linesmith: stopped by a signal", "exit status 1"});
    }
}

// A fatal start-up error: the program ends with a non-zero status and the reason stays on
// the user's restored screen.
TEST(ProgramInTmux, FatalStartUpErrorsStayInView) {
    LINESMITH_REQUIRE_TMUX();
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* missing;  // a file removed from the season
        std::string message;
    };
    const Case cases[] = {
        {"today",
         {"/S"},
         nullptr,
         "linesmith: ERROR: Linesmith plays the 1991 season: start with --date YYYY-MM-DD\n"
         "(a day from 1991-06-18 to 1999-12-31)"},
        {"noschedule",
         {"--date", "1991-09-01", "/S"},
         "SCHEDULE.91",
         "linesmith: ERROR: File \"SCHEDULE.91\" Is Not Found"},
    };
    for (const Case& c : cases) {
        ProgramPane pane(c.name, c.options);
        ASSERT_TRUE(pane.started()) << pane.screen();
        if (c.missing != nullptr) {
            fs::remove(pane.season() / c.missing);
        }
        pane.run();
        EXPECT_EQ(pane.exitStatus(), 1) << pane.screen();
        pane.expectTerminalBack({c.message, "exit status 1"});
    }
}

}  // namespace
}  // namespace linesmith::flow
