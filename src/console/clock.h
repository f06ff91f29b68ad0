// The live on-screen clock: shows the system's time of day, paced by the timer ticks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "console/screen.h"

namespace linesmith::console {

struct TimeOfDay {
    int hour = 0;  // 0-23
    int minute = 0;
    int second = 0;
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

// The clock's 11-character text: 13:05:09 is "01:05:09 pm", 0:00:00 is "12:00:00 am".
std::string clockText(const TimeOfDay& t);

class Clock {
  public:
    static constexpr int kTicksPerSecond = 18;

    // Starts (or restarts) at (row, col) with the attribute and shows the given time.
    void start(int row, int col, int attr, TimeOfDay now, Screen& screen);
    // Stops; the last text stays on the screen.
    void stop() { running_ = false; }
    bool running() const { return running_; }
    // Ticks until the clock next looks at the time of day (while running).
    int ticksUntilChange() const { return countdown_; }
    // Lets `ticks` ticks pass (nothing while stopped). When the clock is due to look,
    // it shows `now()`: counting seconds from ticks would run fast (18 ticks are 0.99 s).
    // Once a new second has shown it looks again 18 ticks later, and until the next one
    // shows every tick, so that the text follows the second within a tick.
    void advance(std::uint64_t ticks, Screen& screen, const std::function<TimeOfDay()>& now);
    // Shows `now` when it is a new second (the wait for the user wakes at the second itself
    // and looks then); the next look by ticks is then 18 ticks later again.
    void look(TimeOfDay now, Screen& screen);
    const TimeOfDay& time() const { return time_; }

  private:
    void draw(Screen& screen) const;

    bool running_ = false;
    int row_ = 23;
    int col_ = 68;
    int attr_ = 15;
    int countdown_ = 1;
    TimeOfDay time_;
};

}  // namespace linesmith::console
