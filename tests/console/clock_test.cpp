#include "console/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/headless.h"

namespace linesmith::console {
namespace {

// A headless terminal that notes the virtual time of every frame and the clock it showed.
class TimedTerminal : public platform::HeadlessTerminal {
  public:
    struct Shown {
        std::uint64_t micros;
        std::string clock;
    };
    void present(const Frame& frame) override {
        HeadlessTerminal::present(frame);
        shown.push_back({clock().micros(), text(23, 68, 11)});
    }
    std::vector<Shown> shown;
};

struct ClockOnAScreen {
    explicit ClockOnAScreen(double rate) {
        // The seconds turn between two ticks, as they do on a real system.
        terminal.clock().advanceMicros(345'678);
        system.followClock(terminal.clock(), rate);
        system.setTime({1991, 9, 8, 10, 0, 0});
        console.showClock(23, 68, attr::kClock, 1);
    }
    TimedTerminal terminal;
    platform::HeadlessSpeaker speaker{terminal.clock()};
    platform::HeadlessPrinter printer{terminal.clock()};
    platform::HeadlessSystem system;
    Console console{terminal, speaker, printer, system};
};

// A screen waiting for the user wakes once a second, just after the second turns, and
// shows it then: not a tick or more late, nor by looking every tick until it turns.
TEST(ClockWhileWaitingForTheUser, WakesOnceASecondRightAfterTheSecondTurns) {
    for (const double rate : {1.0, 0.99}) {
        SCOPED_TRACE("time of day at " + std::to_string(rate) + " s a second");
        ClockOnAScreen s(rate);
        s.terminal.wait(182);  // 10 s
        s.terminal.key("x");
        EXPECT_EQ(s.console.waitKey().key, "x");

        int changes = 0;
        for (std::size_t i = 1; i < s.terminal.shown.size(); ++i) {
            const TimedTerminal::Shown& frame = s.terminal.shown[i];
            if (frame.clock == s.terminal.shown[i - 1].clock) {
                continue;
            }
            ++changes;
            EXPECT_EQ(frame.clock, clockText({10, 0, changes})) << "at " << frame.micros;
            const auto turn = static_cast<std::uint64_t>(345'678 + changes * 1'000'000.0 / rate);
            EXPECT_GE(frame.micros, turn);
            EXPECT_LE(frame.micros, turn + 2'000) << frame.clock;
        }
        EXPECT_GE(changes, 9);
        // One frame at the start, one a second, and one when the pause ends.
        EXPECT_LE(static_cast<int>(s.terminal.shown.size()), changes + 3);
    }
}

}  // namespace
}  // namespace linesmith::console
