// The one harness for the tests that run a real program on a real terminal: a tmux server
// on a socket of its own, its panes driven with send-keys and read back with capture-pane,
// killed with everything in it when it goes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/printer.h"

namespace linesmith::testing {

inline bool haveTmux() {
    using namespace std::chrono_literals;
    return platform::runCommand({"tmux", "-V"}, {}, 5s).exitStatus == 0;
}

class TmuxServer {
  public:
    // The socket is named for the test process and `name`: tests run side by side, and a
    // client may still reach a server that is ending, so every run takes a name of its own.
    explicit TmuxServer(const std::string& name)
        : socket_("linesmith-" + std::to_string(::getpid()) + "-" + name) {}
    ~TmuxServer() { tmux({"kill-server"}); }
    TmuxServer(const TmuxServer&) = delete;
    TmuxServer& operator=(const TmuxServer&) = delete;

    platform::CommandResult tmux(std::vector<std::string> args) const {
        using namespace std::chrono_literals;
        args.insert(args.begin(), {"tmux", "-L", socket_});
        return platform::runCommand(args, {}, 5s);
    }
    // What the pane shows; with `colors`, with its attributes as escape sequences.
    std::string capture(const std::string& target, bool colors = false) const {
        std::vector<std::string> args = {"capture-pane", "-p", "-t", target};
        if (colors) {
            args.push_back("-e");
        }
        return tmux(args).output;
    }
    // A tmux format ("#{pane_dead}") of the pane, without the line end.
    std::string format(const std::string& target, const std::string& spec) const {
        std::string out = tmux({"display-message", "-p", "-t", target, spec}).output;
        while (!out.empty() && out.back() == '\n') {
            out.pop_back();
        }
        return out;
    }
    // Keys by their tmux names ("Enter", "F10", "a").
    void keys(const std::string& target, const std::vector<std::string>& names) const {
        std::vector<std::string> args = {"send-keys", "-t", target};
        args.insert(args.end(), names.begin(), names.end());
        tmux(args);
    }
    // Waits until the pane shows the text; programs draw within a few seconds.
    bool waitFor(const std::string& target, const std::string& text,
                 std::chrono::milliseconds limit) const {
        using namespace std::chrono_literals;
        for (auto end = std::chrono::steady_clock::now() + limit;
             std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(20ms)) {
            if (capture(target).find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

  private:
    std::string socket_;
};

}  // namespace linesmith::testing

#define LINESMITH_REQUIRE_TMUX()                     \
    do {                                             \
        if (!::linesmith::testing::haveTmux())       \
            GTEST_SKIP() << "tmux is not installed"; \
    } while (0)
