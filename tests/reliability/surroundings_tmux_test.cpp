// The real program in odd surroundings, each in a tmux server of its own: a terminal too
// small at the start and resized during the run, locales that are not UTF-8, terminals
// without mouse or colours or unknown, no audio device, no print service, a folder or
// league file that cannot be written, and a second copy started on the same season.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../temporary_season.h"
#include "../tmux_server.h"
#include "platform/printer.h"
#include "tools/season_tools/season_data.h"

namespace linesmith {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kProgram = fs::path(LINESMITH_BINARY_DIR) / "src" / "linesmith";

// How the program is started in a pane.
struct Start {
    int width = 80;
    int height = 25;
    std::vector<std::string> env;  // NAME=value, after the defaults; "-u NAME" unsets
    // Root writes to read-only files and folders; set, the program runs without that.
    bool plainUserRights = false;
    std::vector<std::string> options = {"--date", "1991-09-01", "/S"};
};

// A fresh season and a tmux server with the program in its first window; windows stay
// after the program ends, showing its exit status below what it left on the terminal.
class Surroundings {
  public:
    explicit Surroundings(const std::string& name)
        : folder_(fs::path(LINESMITH_BINARY_DIR) / "surroundings_tmux" / name),
          season_(folder_.path()),
          server_("surr-" + name) {}

    const fs::path& season() const { return season_; }

    // Starts the program in window `window` (the first one makes the server), in `dir`.
    bool start(const std::string& window, const Start& how, const fs::path& dir = {}) {
        std::vector<std::string> args = {"-u", "-f", "/dev/null"};
        if (windows_ == 0) {
            args.insert(args.end(), {"new-session", "-d", "-s", "run", "-x",
                                     std::to_string(how.width), "-y", std::to_string(how.height)});
        } else {
            args.insert(args.end(), {"new-window", "-d", "-t", "run"});
        }
        args.insert(args.end(), {"-n", window, "-c", (dir.empty() ? season_ : dir).string(), "env",
                                 "-u", "LINESMITH_PRINT_FILE"});
        // env takes its unsets before its settings; a default gives way to the test's own.
        // The title's pauses are left out: the title has tests of its own.
        std::vector<std::string> settings;
        std::vector<std::string> defaults = {"LANG=C.UTF-8", "LINESMITH_SOUND=off",
                                             "LINESMITH_TITLE_PAUSES=off"};
        for (const std::string& e : how.env) {
            const bool unset = e.rfind("-u ", 0) == 0;
            const std::string name = unset ? e.substr(3) : e.substr(0, e.find('='));
            std::erase_if(defaults,
                          [&](const std::string& d) { return d.rfind(name + "=", 0) == 0; });
            if (unset) {
                args.insert(args.end(), {"-u", name});
            } else {
                settings.push_back(e);
            }
        }
        args.insert(args.end(), defaults.begin(), defaults.end());
        args.insert(args.end(), settings.begin(), settings.end());
        if (how.plainUserRights && ::geteuid() == 0) {
            args.insert(args.end(),
                        {"setpriv", "--bounding-set", "-dac_override,-dac_read_search"});
        }
        args.insert(args.end(),
                    {"/bin/sh", "-c", "\"$0\" \"$@\"; echo \"exit status $?\"; exec /bin/sleep 600",
                     kProgram.string()});
        args.insert(args.end(), how.options.begin(), how.options.end());
        ++windows_;
        return tmux(args).exitStatus == 0;
    }

    platform::CommandResult tmux(std::vector<std::string> args) { return server_.tmux(args); }
    std::string screen(const std::string& window = "0") { return server_.capture("run:" + window); }
    std::string format(const std::string& f, const std::string& window = "0") {
        return server_.format("run:" + window, f);
    }
    void key(const std::string& name, const std::string& window = "0") {
        server_.keys("run:" + window, {name});
    }
    void resize(int width, int height) {
        tmux({"resize-window", "-t", "run", "-x", std::to_string(width), "-y",
              std::to_string(height)});
    }

    // The screen shows the text within the limit, or the failure shows the screen.
    ::testing::AssertionResult shows(const std::string& text, const std::string& window = "0",
                                     std::chrono::milliseconds limit = 10s) {
        if (server_.waitFor("run:" + window, text, limit)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "waited for \"" << text << "\"; the screen:\n"
                                             << screen(window);
    }
    // The screen is exactly `text` within a few seconds.
    bool becomes(const std::string& text, const std::string& window = "0") {
        for (auto end = std::chrono::steady_clock::now() + 5s;
             std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(20ms)) {
            if (screen(window) == text) {
                return true;
            }
        }
        return false;
    }
    // The process id of the program the window's shell runs.
    pid_t programPid(const std::string& window = "0") {
        const std::string shell = format("#{pane_pid}", window);
        std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
        pid_t pid = -1;
        children >> pid;
        return pid;
    }
    // A key, then the text it brings.
    ::testing::AssertionResult press(const std::string& name, const std::string& text,
                                     const std::string& window = "0") {
        key(name, window);
        return shows(text, window) << "(after " << name << ")";
    }
    // The date, the week, Yes, the vig and the previous season as offered.
    ::testing::AssertionResult toMainMenu(const std::string& window = "0") {
        for (auto [key, text] : {std::pair{"", "Please Enter This Sunday's Date"},
                                 {"Enter", "Week #"},
                                 {"Enter", "Correct ?"},
                                 {"Enter", "Enter Vig %"},
                                 {"Enter", "Previous Year's"},
                                 {"Enter", "Data Section"}}) {
            auto shown = *key ? press(key, text, window) : shows(text, window);
            if (!shown) {
                return shown;
            }
        }
        return ::testing::AssertionSuccess();
    }
    // The exit status once the program has ended there, -1 when it does not end.
    int exitStatus(const std::string& window = "0") {
        if (!shows("exit status ", window)) {
            return -1;
        }
        const std::string text = screen(window);
        return std::stoi(text.substr(text.find("exit status ") + 12));
    }
    // F10, then Enter on the exit screen: the orderly end.
    int quit(const std::string& window = "0") {
        if (!press("F10", "We Hope You Enjoyed Linesmith 1991.", window)) {
            return -1;
        }
        key("Enter", window);
        return exitStatus(window);
    }

  private:
    linesmith::testing::TemporarySeason folder_;
    fs::path season_;
    int windows_ = 0;
    // Last, so that the server and the programs in it end before the folder goes.
    linesmith::testing::TmuxServer server_;
};

#define REQUIRE_TMUX() LINESMITH_REQUIRE_TMUX()

const char* const kTooSmall = "Linesmith needs a terminal of 80 columns and 25 rows.";

TEST(SurroundingsTmux, SmallTerminalAtTheStartAndResizesDuringTheRun) {
    REQUIRE_TMUX();
    Surroundings s("resize");
    Start how;
    how.width = 60;
    how.height = 20;
    ASSERT_TRUE(s.start("0", how));
    ASSERT_TRUE(s.shows(kTooSmall));
    EXPECT_TRUE(s.shows("This one has 60 columns and 20 rows."));
    // Keys typed while the screen cannot be seen do nothing.
    s.key("Enter");
    s.key("Enter");

    s.resize(80, 25);
    ASSERT_TRUE(s.shows("Please Enter This Sunday's Date"));
    EXPECT_FALSE(s.shows("Week #", "0", 500ms));
    ASSERT_TRUE(s.toMainMenu());
    const std::string menu = s.screen();
    // Smaller during the run, then back: the menu comes back whole.
    s.resize(79, 25);
    ASSERT_TRUE(s.shows("This one has 79 columns and 25 rows."));
    s.resize(80, 24);
    ASSERT_TRUE(s.shows("This one has 80 columns and 24 rows."));
    s.resize(80, 25);
    EXPECT_TRUE(s.becomes(menu)) << s.screen();
    // Larger: the screen in the middle, the keys still work.
    s.resize(100, 30);
    ASSERT_TRUE(s.press("F1", "Teams vs. The Spread"));
    EXPECT_EQ(s.quit(), 0);
}

// One locale a case, the cases side by side.
const std::vector<std::string> kLocalesNotUtf8[] = {
    {"LANG=C"},
    {"LC_ALL=C"},
    {"LC_ALL=POSIX"},
    {"-u LANG", "LC_CTYPE=en_US.ISO-8859-1"},
};

class LocalesThatAreNotUtf8 : public ::testing::TestWithParam<int> {};

TEST_P(LocalesThatAreNotUtf8, StillShowTheBoxCharacters) {
    REQUIRE_TMUX();
    const std::vector<std::string>& env = kLocalesNotUtf8[GetParam()];
    SCOPED_TRACE(env.back());
    Surroundings s("locale-" + std::to_string(GetParam()));
    Start how;
    how.env = env;
    ASSERT_TRUE(s.start("0", how));
    ASSERT_TRUE(s.shows("║  1 │ 09/01/91 ║"));
    EXPECT_TRUE(s.shows("│   09/01/91   │"));
    EXPECT_EQ(s.quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(SurroundingsTmux, LocalesThatAreNotUtf8,
                         ::testing::Range(0, static_cast<int>(std::size(kLocalesNotUtf8))));

TEST(SurroundingsTmux, TerminalsWithoutMouseOrColorsWorkFromTheKeyboard) {
    REQUIRE_TMUX();
    for (const char* term : {"vt100", "ansi"}) {
        SCOPED_TRACE(term);
        Surroundings s(std::string("term-") + term);
        Start how;
        how.env = {std::string("TERM=") + term};
        ASSERT_TRUE(s.start("0", how));
        ASSERT_TRUE(s.toMainMenu());
        EXPECT_EQ(s.format("#{mouse_any_flag}#{mouse_sgr_flag}"), "00");  // no reports asked
        ASSERT_TRUE(s.press("F1", "Teams vs. The Spread"));
        EXPECT_EQ(s.quit(), 0);
    }
    struct Refused {
        const char* env;
        const char* message;
    };
    for (const Refused& r :
         {Refused{"TERM=nosuchterm", "the terminal type \"nosuchterm\" is not known"},
          Refused{"TERM=dumb", "the terminal type \"dumb\" cannot place the cursor"},
          Refused{"-u TERM", "the TERM variable does not name the terminal"}}) {
        SCOPED_TRACE(r.env);
        Surroundings s("term-refused");
        Start how;
        how.env = {r.env};
        ASSERT_TRUE(s.start("0", how));
        EXPECT_EQ(s.exitStatus(), 1);
        EXPECT_TRUE(s.shows(std::string("linesmith: ") + r.message));
    }
}

// Started from a script or a pipe, the program says why it cannot run.
TEST(SurroundingsProgram, WithoutATerminalItSaysWhy) {
    Surroundings s("no-terminal");
    const platform::CommandResult r = platform::runCommand(
        {"sh", "-c", "cd \"$1\" && \"$0\" --date 1991-09-01 /S 2>&1 </dev/null", kProgram.string(),
         s.season().string()},
        {}, 10s);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.output, "linesmith: standard input and output must be a terminal\n");
}

// ALSA reads no configuration from a path that does not exist: no device opens on any
// machine, and nothing ALSA might print may land on the screen.
TEST(SurroundingsTmux, NoAudioDeviceFallsBackQuietly) {
    REQUIRE_TMUX();
    for (const char* sound : {"LINESMITH_SOUND=audio", "-u LINESMITH_SOUND"}) {
        SCOPED_TRACE(sound);
        Surroundings s("audio");
        Start how;
        how.env = {sound, "ALSA_CONFIG_PATH=/nonexistent/alsa.conf"};
        how.options = {"--date", "1991-09-01"};  // with the fanfare
        ASSERT_TRUE(s.start("0", how));
        ASSERT_TRUE(s.toMainMenu());
        EXPECT_EQ(s.screen().find("ALSA"), std::string::npos) << s.screen();
        EXPECT_EQ(s.quit(), 0);
    }
}

// No `lp` or `lpstat` on the PATH and no print file: the printer is not ready, and the
// printer step says so, offers its choice after eight seconds, and gives up on Esc.
TEST(SurroundingsTmux, NoPrintServiceLeavesThePrinterNotReady) {
    REQUIRE_TMUX();
    Surroundings s("print");
    const fs::path empty = s.season() / "no-programs";
    fs::create_directories(empty);
    Start how;
    how.env = {"PATH=" + empty.string(), "-u LPDEST", "-u PRINTER"};
    ASSERT_TRUE(s.start("0", how));
    ASSERT_TRUE(s.toMainMenu());
    ASSERT_TRUE(s.press("F1", "Teams vs. The Spread"));
    ASSERT_TRUE(s.press("F2", "In This Section"));
    ASSERT_TRUE(s.press("Enter", "Print Chart"));
    const std::string chart = s.screen();
    ASSERT_TRUE(s.press("p", "Printer Not Ready..."));
    ASSERT_TRUE(s.shows("(Esc = Abort", "0", 15s));
    ASSERT_TRUE(s.press("Escape", "Print Cancelled..."));
    EXPECT_TRUE(s.becomes(chart)) << s.screen();
    EXPECT_EQ(s.quit(), 0);
}

// A folder or a league file that cannot be written ends the run after the title; the
// reason stays in view once the terminal is restored, and the folder is as it was.
TEST(SurroundingsTmux, UnwritableFolderOrLeagueFileEndsTheStartWithTheReason) {
    REQUIRE_TMUX();
    struct Case {
        const char* what;
        bool folder;
        const char* message;
    };
    const Case cases[] = {
        {"folder", true, "linesmith: ERROR: Disk Is Write Protected. Please Correct..."},
        {"league file", false,
         "linesmith: Cannot open \"FOOTBALL.DAT\" (./FOOTBALL.DAT): Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surroundings s("unwritable");
        const fs::path target = c.folder ? s.season() : s.season() / "FOOTBALL.DAT";
        const auto readOnly =
            fs::perms::owner_read | (c.folder ? fs::perms::owner_exec : fs::perms::none);
        fs::permissions(target, readOnly, fs::perm_options::replace);
        Start how;
        how.plainUserRights = true;
        ASSERT_TRUE(s.start("0", how));
        EXPECT_EQ(s.exitStatus(), 1);
        EXPECT_TRUE(s.shows(c.message));
        EXPECT_EQ(s.screen().find("Linesmith 1991"), std::string::npos);  // terminal restored
        fs::permissions(target, fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(std::distance(fs::directory_iterator(s.season()), fs::directory_iterator()), 3);
    }
}

// The lock is on the folder, whichever path reaches it, and goes with the process that
// held it, however that process ends.
TEST(SurroundingsTmux, SecondCopyOnTheSameSeasonIsRefused) {
    REQUIRE_TMUX();
    Surroundings s("twice");
    const fs::path link = s.season().parent_path() / "twice-link";
    fs::remove(link);
    fs::create_directory_symlink(s.season(), link);
    ASSERT_TRUE(s.start("0", Start{}));
    ASSERT_TRUE(s.shows("Please Enter This Sunday's Date"));

    for (const fs::path& dir : {s.season(), link}) {
        SCOPED_TRACE(dir.string());
        const std::string window = dir == link ? "second-by-link" : "second";
        ASSERT_TRUE(s.start(window, Start{}, dir));
        EXPECT_EQ(s.exitStatus(window), 1);
        EXPECT_TRUE(
            s.shows("linesmith: the season in . is already open in another Linesmith", window));
    }
    // The first copy goes on as if nothing happened.
    ASSERT_TRUE(s.toMainMenu());

    // Killed outright, the first copy leaves no lock behind.
    const pid_t first = s.programPid();
    ASSERT_GT(first, 0);
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    EXPECT_EQ(s.exitStatus(), 128 + SIGKILL);
    ASSERT_TRUE(s.start("after-kill", Start{}));
    ASSERT_TRUE(s.toMainMenu("after-kill"));
    EXPECT_EQ(s.quit("after-kill"), 0);
    ASSERT_TRUE(s.start("after-quit", Start{}));
    ASSERT_TRUE(s.shows("Please Enter This Sunday's Date", "after-quit"));
    fs::remove(link);
}

}  // namespace
}  // namespace linesmith
