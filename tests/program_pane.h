// The linesmith program on a real terminal for the tests that try it as a user would: a
// fresh season folder, and the program running in it in a detached 80x25 tmux pane of its
// own. Keys are sent with send-keys, clicks as the terminal's SGR mouse reports, and the
// screen is read back with capture-pane.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/printer.h"
#include "temporary_season.h"
#include "tmux_server.h"
#include "tools/season_tools/season_data.h"

namespace linesmith::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline const fs::path kProgram = fs::path(LINESMITH_BINARY_DIR) / "src" / "linesmith";

// A fresh 1991 season made as linesmith-data new makes it, in the build folder, removed
// with everything the program left in it when the test ends.
class FreshSeason : public TemporarySeason {
  public:
    explicit FreshSeason(const std::string& name)
        : TemporarySeason(fs::path(LINESMITH_BINARY_DIR) / "tmux_seasons" /
                          (std::to_string(getpid()) + "-" + name)) {}
};

// Columns col .. col + width - 1 (counted from 1) of a captured row, whose characters
// are UTF-8; a row shorter than that is taken as padded with blanks.
inline std::string columnsOf(const std::string& row, int col, int width) {
    std::string out;
    int column = 1;
    for (std::size_t i = 0; i < row.size() && column < col + width;) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(row[i]);
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        if (column >= col) {
            out += row.substr(i, length);
        }
        i += length;
        ++column;
    }
    if (column < col) {
        column = col;
    }
    out.append(static_cast<std::size_t>(col + width - column), ' ');
    return out;
}

// The tmux arguments that send SGR mouse reports of a button (0 left, 2 right) on the cell
// at row r, column col to the pane "run": one report per character of `ends`, "M" a
// press and "m" a release.
inline std::vector<std::string> mouseReportKeys(int button, int r, int col,
                                                const std::string& ends) {
    std::string report;
    for (char end : ends) {
        char one[32];
        std::snprintf(one, sizeof one, "\x1b[<%d;%d;%d%c", button, col, r, end);
        report += one;
    }
    std::vector<std::string> args = {"send-keys", "-t", "run", "-H"};
    for (unsigned char c : report) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", c);
        args.push_back(hex);
    }
    return args;
}

// The number of characters (not bytes) of a UTF-8 text.
inline int columnCount(const std::string& text) {
    int count = 0;
    for (unsigned char c : text) {
        count += (c & 0xC0) != 0x80;
    }
    return count;
}

// The program in a season folder, in a detached 80x25 tmux pane that stays after the
// program ends; the tmux server and everything in it goes when the test ends.
class ProgramPane {
  public:
    ProgramPane(const std::string& name, const fs::path& season,
                const std::vector<std::string>& options)
        : server_("pane-" + name) {
        // A shell around the program reports its exit status and keeps the pane open, so
        // that what the program left on the terminal can be read afterwards. No user
        // configuration: the terminal is tmux's own. The title's pauses are left out, since
        // these tests start the program often and the title has tests of its own.
        std::vector<std::string> args = {"-f",
                                         "/dev/null",
                                         "new-session",
                                         "-d",
                                         "-x",
                                         "80",
                                         "-y",
                                         "25",
                                         "-s",
                                         "run",
                                         "-c",
                                         season.string(),
                                         "env",
                                         "LANG=C.UTF-8",
                                         "LINESMITH_SOUND=off",
                                         "LINESMITH_TITLE_PAUSES=off",
                                         "sh",
                                         "-c",
                                         "\"$0\" \"$@\"; echo \"exit status $?\"; exec sleep 600",
                                         kProgram.string()};
        args.insert(args.end(), options.begin(), options.end());
        started_ = tmux(args).exitStatus == 0;
    }
    ProgramPane(const ProgramPane&) = delete;
    ProgramPane& operator=(const ProgramPane&) = delete;

    bool started() const { return started_; }

    platform::CommandResult tmux(std::vector<std::string> args) { return server_.tmux(args); }
    std::string screen() { return server_.capture("run"); }
    // The 25 rows of the screen, row r at index r - 1.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        std::istringstream in(screen());
        for (std::string line; std::getline(in, line);) {
            out.push_back(line);
        }
        out.resize(25);
        return out;
    }
    // Columns col .. col + width - 1 of row r as they are now.
    std::string text(int r, int col, int width) {
        return columnsOf(rows()[static_cast<std::size_t>(r - 1)], col, width);
    }

    // For EXPECT_TRUE: row r shows `expected` from column col on, now or within a few
    // seconds (a screen may still be reaching the terminal below the text waited for).
    ::testing::AssertionResult at(int r, int col, const std::string& expected) {
        if (showsAt(r, col, expected, 3s)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "row " << r << ", column " << col << " shows \""
                                             << text(r, col, columnCount(expected)) << "\", not \""
                                             << expected << "\"; the screen:\n"
                                             << screen();
    }

    // A key by its tmux name ("Enter", "F10", "a").
    void key(const std::string& name) { tmux({"send-keys", "-t", "run", name}); }
    // Characters typed as they stand.
    void type(const std::string& text) { tmux({"send-keys", "-t", "run", "-l", "--", text}); }
    // A click of the left button (or the right one) on the cell at row r, column col: the
    // press and the release as an SGR mouse report.
    void click(int r, int col, bool right = false) {
        tmux(mouseReportKeys(right ? 2 : 0, r, col, "Mm"));
    }

    // Waits until the screen shows the text; the program draws within a few seconds.
    bool shows(const std::string& text, std::chrono::milliseconds limit = 10s) {
        return server_.waitFor("run", text, limit);
    }
    // Waits until row r shows the text from column col on.
    bool showsAt(int r, int col, const std::string& text, std::chrono::milliseconds limit = 10s) {
        const int width = columnCount(text);
        for (auto end = std::chrono::steady_clock::now() + limit;
             std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(20ms)) {
            if (this->text(r, col, width) == text) {
                return true;
            }
        }
        return false;
    }
    // For ASSERT_TRUE: the screen shows the text, or the failure shows what it shows.
    ::testing::AssertionResult showsNow(const std::string& text) {
        if (shows(text)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "waited for \"" << text << "\"; the screen:\n"
                                             << screen();
    }
    // A key, then the text it should bring.
    ::testing::AssertionResult press(const std::string& name, const std::string& text) {
        key(name);
        return showsNow(text) << "(after " << name << ")";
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
    TmuxServer server_;
    bool started_ = false;
};

}  // namespace linesmith::testing
