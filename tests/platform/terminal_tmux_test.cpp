// The real terminal backend as a user meets it: terminal_demo runs in a detached
// tmux session of its own; keys and raw mouse reports are sent with send-keys and
// the screen is read back with capture-pane.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

#include "../tmux_server.h"
#include "platform/printer.h"

namespace linesmith::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kDemo = fs::path(LINESMITH_BINARY_DIR) / "tests" / "platform" / "terminal_demo";

std::string bytesAsHex(std::string_view bytes) {
    std::string out;
    const char* digits = "0123456789abcdef";
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// The demo in a tmux server of its own, with tmux's own terminal type (or the one asked
// for), its pane kept after the demo ends.
class TmuxSession {
  public:
    TmuxSession(const std::string& name, int width, int height, const fs::path& stats,
                std::vector<std::string> demoOptions = {}, const std::string& term = "")
        : server_(name) {
        dir_ = fs::path(LINESMITH_BINARY_DIR) / "tmux_test" / name;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path conf = dir_ / "tmux.conf";
        std::ofstream(conf) << "set -g default-terminal tmux-256color\n"
                               "set -g remain-on-exit on\n";
        std::vector<std::string> args = {"-f",           conf.string(),
                                         "new-session",  "-d",
                                         "-x",           std::to_string(width),
                                         "-y",           std::to_string(height),
                                         "-s",           "demo",
                                         "env",          "LANG=C.UTF-8",
                                         kDemo.string(), "--stats",
                                         stats.string()};
        args.insert(args.end(), demoOptions.begin(), demoOptions.end());
        if (!term.empty()) {
            args.insert(std::find(args.begin(), args.end(), "env") + 1, "TERM=" + term);
        }
        CommandResult r = tmux(args);
        started_ = r.exitStatus == 0;
    }
    bool started() const { return started_; }

    CommandResult tmux(std::vector<std::string> args) { return server_.tmux(args); }

    std::string capture(bool colors = false) { return server_.capture("demo", colors); }

    std::string format(const std::string& f) { return server_.format("demo", f); }

    void keys(const std::vector<std::string>& names) { server_.keys("demo", names); }

    // Bytes exactly as the terminal would send them.
    void raw(std::string_view bytes) {
        std::vector<std::string> args = {"send-keys", "-t", "demo", "-H"};
        std::istringstream hex(bytesAsHex(bytes));
        for (std::string h; hex >> h;) {
            args.push_back(h);
        }
        tmux(args);
    }

    // Waits (up to a few seconds) until the screen contains the text.
    bool waitFor(const std::string& text, std::chrono::milliseconds limit = 5s) {
        return server_.waitFor("demo", text, limit);
    }

    bool waitUntilDead(std::chrono::milliseconds limit = 5s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (format("#{pane_dead}") == "1") {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    const fs::path& dir() const { return dir_; }

  private:
    linesmith::testing::TmuxServer server_;
    fs::path dir_;
    bool started_ = false;
};

std::map<std::string, std::string> readStats(const fs::path& file) {
    std::map<std::string, std::string> stats;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto space = line.find(' ');
        stats[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return stats;
}

#define REQUIRE_TMUX() LINESMITH_REQUIRE_TMUX()

TEST(TerminalInTmux, BoxCharactersColorsKeysAndClicksArrive) {
    REQUIRE_TMUX();
    const fs::path stats = fs::path(LINESMITH_BINARY_DIR) / "tmux_test" / "keys.stats";
    fs::remove(stats);
    TmuxSession s("keys", 80, 25, stats);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.waitFor("Keys:")) << s.capture();

    std::vector<std::string> rows = splitLines(s.capture());
    ASSERT_GE(rows.size(), 13u);
    EXPECT_EQ(rows[2], "    ╔════════════════════════╗");
    EXPECT_EQ(rows[4], "    ║  Frame in white on red ║");
    EXPECT_EQ(rows[6], "    ╚════════════════════════╝");
    EXPECT_EQ(rows[12], "    CP437: ◄►↑↓░▒▓█♥⌂é");

    // The VGA palette: bright white on blue (#FFFFFF on #0000AA), white on red,
    // black on light grey, blinking text.
    std::vector<std::string> colored = splitLines(s.capture(true));
    ASSERT_GE(colored.size(), 11u);
    EXPECT_NE(colored[0].find("\x1b[38;5;231m\x1b[48;5;19m  Linesmith terminal demo"),
              std::string::npos)
        << colored[0];
    EXPECT_NE(colored[2].find("\x1b[48;5;124m╔"), std::string::npos) << colored[2];
    EXPECT_NE(colored[10].find("\x1b[38;5;16m\x1b[48;5;248mF10"), std::string::npos) << colored[10];
    EXPECT_NE(colored[10].find("\x1b[5m"), std::string::npos) << colored[10];

    s.keys({"F1", "F10", "Up", "Down", "Escape", "Enter", "BSpace", "Tab", "a", "7"});
    s.raw("\x1b[[A");                     // F1 of the Linux console
    s.raw("\x1b[11~");                    // F1 of VT220-style terminals
    s.raw("\x1b[<0;10;5M\x1b[<0;10;5m");  // a left click at row 5, column 10
    s.raw("\x1b[<2;20;7M\x1b[<2;20;7m");  // a right click at row 7, column 20
    const std::string expected =
        "Keys: F1 F10 Up Down Esc Enter Bksp Tab a 7 F1 F1 L(5,10) R(7,20)";
    ASSERT_TRUE(s.waitFor(expected)) << s.capture();
    EXPECT_EQ(s.format("#{mouse_sgr_flag}#{mouse_any_flag}"), "11");
    // The block cursor stands behind the key log (row 20); the text pointer, at the
    // last click (row 7, column 20), shows its cell inverted: white on red becomes
    // black on cyan.
    EXPECT_EQ(s.format("#{cursor_flag} #{cursor_y} #{cursor_x}"),
              "1 19 " + std::to_string(6 + expected.size() - 6));
    std::vector<std::string> after = splitLines(s.capture(true));
    ASSERT_GE(after.size(), 7u);
    EXPECT_NE(after[6].find("\x1b[38;5;16m\x1b[48;5;37m═"), std::string::npos) << after[6];

    s.keys({"C-c"});  // SIGINT: the program is asked to end and unwinds
    ASSERT_TRUE(s.waitUntilDead());
    EXPECT_EQ(readStats(stats)["terminated"], "1");
    EXPECT_EQ(s.format("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}"), "000");
}

TEST(TerminalInTmux, EightColorTerminalShowsBrightColorsInBold) {
    REQUIRE_TMUX();
    TmuxSession s("eight", 80, 25, fs::path(LINESMITH_BINARY_DIR) / "tmux_test" / "eight.stats", {},
                  "screen");
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.waitFor("Keys:"));
    std::vector<std::string> colored = splitLines(s.capture(true));
    ASSERT_GE(colored.size(), 11u);
    // Bright white on blue: white in bold on the terminal's blue (ANSI 4, VGA 1).
    EXPECT_NE(colored[0].find("\x1b[1m\x1b[37m\x1b[44m  Linesmith terminal demo"),
              std::string::npos)
        << colored[0];
    EXPECT_NE(colored[2].find("\x1b[41m╔"), std::string::npos) << colored[2];  // red is ANSI 1
    EXPECT_NE(colored[10].find("\x1b[1;5mBLINK"), std::string::npos) << colored[10];
    EXPECT_NE(colored[10].find("\x1b[30m\x1b[47mF10"), std::string::npos) << colored[10];
}

TEST(TerminalInTmux, LoneEscAnswersAtOnce) {
    REQUIRE_TMUX();
    TmuxSession s("esc", 80, 25, fs::path(LINESMITH_BINARY_DIR) / "tmux_test" / "esc.stats");
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.waitFor("Keys:"));
    const auto sent = std::chrono::steady_clock::now();
    s.keys({"Escape"});
    ASSERT_TRUE(s.waitFor("Keys: Esc"));
    // 25 ms of waiting for a sequence, plus tmux's round trips.
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 500ms);
}

TEST(TerminalInTmux, SmallTerminalAsksToGrowAndLargeOneCentresTheScreen) {
    REQUIRE_TMUX();
    TmuxSession s("resize", 60, 20, fs::path(LINESMITH_BINARY_DIR) / "tmux_test" / "resize.stats");
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.waitFor("needs a terminal of 80 columns and 25 rows")) << s.capture();
    EXPECT_NE(s.capture().find("This one has 60 columns and 20 rows."), std::string::npos);
    EXPECT_EQ(s.format("#{cursor_flag}"), "0");

    s.tmux({"resize-window", "-t", "demo", "-x", "100", "-y", "31"});
    ASSERT_TRUE(s.waitFor("Linesmith terminal demo")) << s.capture();
    std::vector<std::string> rows = splitLines(s.capture());
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[3].find("Linesmith terminal demo"), 10u + 2u) << rows[3];  // row 1 at (4, 11)
    // A click is reported in screen cells; one outside the screen is no click.
    s.raw("\x1b[<0;20;8M\x1b[<0;20;8m");
    s.raw("\x1b[<0;5;2M\x1b[<0;5;2m");
    s.keys({"x"});
    ASSERT_TRUE(s.waitFor("Keys: L(5,10) x")) << s.capture();
}

TEST(TerminalInTmux, TerminalIsRestoredWhenTheProgramIsKilledOrCrashes) {
    REQUIRE_TMUX();
    struct Case {
        const char* name;
        std::vector<int> signals;
        const char* modesAfter;  // alternate screen, mouse reporting, SGR mouse
    };
    const Case cases[] = {
        {"term", {SIGTERM}, "000"},  // unwinds through the Terminate event
        {"hup", {SIGHUP}, "000"},
        {"term-twice", {SIGTERM, SIGTERM}, "000"},  // a program that does not unwind: ended
        {"segv", {SIGSEGV}, "000"},
        {"abort", {SIGABRT}, "000"},
        {"quit", {SIGQUIT}, "000"},
        {"alrm", {SIGALRM}, "000"},
        {"usr1", {SIGUSR1}, "000"},
        {"usr2", {SIGUSR2}, "000"},
        {"xcpu", {SIGXCPU}, "000"},
        {"vtalrm", {SIGVTALRM}, "000"},
        {"prof", {SIGPROF}, "000"},
        {"pipe-xfsz", {SIGPIPE, SIGXFSZ}, "000"},  // ignored: the demo goes on until "!"
        {"exit", {}, "000"},         // exit() without unwinding: the key "!" of the demo
        {"kill", {SIGKILL}, "111"},  // nothing can restore after SIGKILL: shows the check works
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        // The stubborn demo goes on after a Terminate, as a program stuck elsewhere would.
        TmuxSession s("kill-" + name, 80, 25,
                      fs::path(LINESMITH_BINARY_DIR) / "tmux_test" / (name + ".stats"),
                      name == "term-twice" ? std::vector<std::string>{"--stubborn"}
                                           : std::vector<std::string>{});
        ASSERT_TRUE(s.started()) << c.name;
        ASSERT_TRUE(s.waitFor("Keys:")) << c.name;
        ASSERT_EQ(s.format("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}"), "111") << c.name;
        const pid_t pid = std::stoi(s.format("#{pane_pid}"));
        if (c.signals.empty()) {
            s.keys({"!"});
        }
        for (int sig : c.signals) {
            kill(pid, sig);
            std::this_thread::sleep_for(100ms);
        }
        if (name == "pipe-xfsz") {
            ASSERT_EQ(s.format("#{pane_dead}#{alternate_on}"), "01") << c.name;
            s.keys({"!"});
        }
        ASSERT_TRUE(s.waitUntilDead()) << c.name;
        EXPECT_EQ(s.format("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}"), c.modesAfter)
            << c.name;
    }
}

// The state letter of /proc/PID/stat: 'T' while stopped.
char processState(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

// Ctrl-Z gives the shell its terminal back as it was; on fg the program's modes and its
// screen come back whole. (A shell with job control runs it: without one, a stop is void.)
TEST(TerminalInTmux, StopAndContinueGiveBackTheTerminalAndTakeItAgain) {
    REQUIRE_TMUX();
    const fs::path stats = fs::path(LINESMITH_BINARY_DIR) / "tmux_test" / "stop.stats";
    TmuxSession s("stop", 80, 25, stats);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.waitFor("Keys:"));
    s.tmux({"kill-pane", "-a", "-t", "demo"});
    s.tmux({"new-window", "-t", "demo", "env PS1='$ ' bash --norc --noprofile -i"});
    const pid_t shell = std::stoi(s.format("#{pane_pid}"));
    s.keys({"env LANG=C.UTF-8 " + kDemo.string() + " --stats " + stats.string(), "Enter"});
    ASSERT_TRUE(s.waitFor("Keys:"));
    const std::string children = runCommand({"pgrep", "-P", std::to_string(shell)}, {}, 5s).output;
    ASSERT_FALSE(children.empty());
    const pid_t pid = std::stoi(children);
    ASSERT_EQ(s.format("#{alternate_on}#{mouse_any_flag}#{keypad_flag}"), "111");

    s.keys({"C-z"});
    for (int i = 0; i < 100 && processState(pid) != 'T'; ++i) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(processState(pid), 'T');
    ASSERT_TRUE(s.waitFor("Stopped")) << s.capture();
    EXPECT_EQ(s.format("#{alternate_on}#{mouse_any_flag}#{keypad_flag}#{cursor_flag}"), "0001");
    EXPECT_EQ(s.capture().find("Keys:"), std::string::npos) << "the shell's screen is back";

    s.keys({"fg", "Enter"});
    ASSERT_TRUE(s.waitFor("Linesmith terminal demo")) << s.capture();
    EXPECT_EQ(s.format("#{alternate_on}#{mouse_any_flag}#{keypad_flag}"), "111");
    s.keys({"x", "Up"});
    EXPECT_TRUE(s.waitFor("x Up")) << s.capture();
}

TEST(TerminalInTmux, IdleScreenWithClockUsesLittleCpuAndSendsOnlyTheClock) {
    REQUIRE_TMUX();
    const fs::path stats = fs::path(LINESMITH_BINARY_DIR) / "tmux_test" / "idle.stats";
    fs::remove(stats);
    TmuxSession s("idle", 80, 25, stats);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.waitFor("Keys:"));
    // Everything the program sends while it waits, as the terminal receives it.
    const fs::path sent = s.dir() / "sent.bin";
    s.tmux({"pipe-pane", "-t", "demo", "-o", "cat > " + sent.string()});
    std::this_thread::sleep_for(10s);
    s.tmux({"pipe-pane", "-t", "demo"});
    s.keys({"q"});
    ASSERT_TRUE(s.waitUntilDead());
    auto st = readStats(stats);
    const double seconds = std::stod(st["seconds"]);
    const long cpuMs = std::stol(st["cpu_ms"]);
    ASSERT_GE(seconds, 10.0);
    const double share = cpuMs / (seconds * 1000.0);
    RecordProperty("cpu_ms", static_cast<int>(cpuMs));
    std::cout << "idle with clock: " << cpuMs << " ms of CPU in " << seconds << " s ("
              << share * 100.0 << " % of a core); bytes per clock second:" << st["clock_bytes"]
              << "\n";
    EXPECT_LT(share, 0.01);

    // Each second rewrites the clock's changed digits and puts the cursor back:
    // ESC 7, the clock's address, the digit and ESC 8 are 13 bytes; the turn of an hour
    // changes 8 cells. The first second also sets the clock's colours and may take in
    // the end of start-up.
    std::istringstream bytes(st["clock_bytes"]);
    int counted = 0;
    for (long b; bytes >> b; ++counted) {
        EXPECT_LT(b, counted == 0 ? 160 : 30) << "second " << counted;
        EXPECT_GT(b, 0) << "second " << counted;
    }
    EXPECT_GE(counted, 9);

    // The only places written to: the clock's cells (row 23, columns 68-78) and the
    // cursor's place after the key log (row 20, column 7); no reset of the colours.
    std::ifstream in(sent, std::ios::binary);
    const std::string stream((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    ASSERT_FALSE(stream.empty());
    EXPECT_EQ(stream.find("\x1b[m"), std::string::npos) << bytesAsHex(stream);
    int moves = 0;
    for (std::size_t at = stream.find("\x1b["); at != std::string::npos;
         at = stream.find("\x1b[", at + 1)) {
        int row = 0;
        int col = 0;
        char final = 0;
        if (std::sscanf(stream.c_str() + at, "\x1b[%d;%d%c", &row, &col, &final) == 3 &&
            final == 'H') {
            ++moves;
            const bool clock = row == 23 && col >= 68 && col <= 78;
            const bool cursor = row == 20 && col == 7;
            EXPECT_TRUE(clock || cursor) << "a write at row " << row << ", column " << col;
        }
    }
    EXPECT_GE(moves, 9);
}

}  // namespace
}  // namespace linesmith::platform
