// The live on-screen clock: advances one second every 18 timer ticks.
#pragma once

#include <string>

#include "console/screen.h"

namespace linesmith::console {

struct TimeOfDay {
    int hour = 0;  // 0-23
    int minute = 0;
    int second = 0;
};

// The clock's 11-character text: 13:05:09 is "01:05:09 pm", 0:00:00 is "12:00:00 am".
std::string clockText(const TimeOfDay& t);

class Clock {
  public:
    static constexpr int kTicksPerSecond = 18;

    // Starts (or restarts) at (row, col) with the attribute, from the given time:
    // the first text drawn is that time plus one second.
    void start(int row, int col, int attr, TimeOfDay now, Screen& screen);
    // Stops; the last text stays on the screen.
    void stop() { running_ = false; }
    bool running() const { return running_; }
    // Ticks until the next tick step that changes the text (while running).
    int ticksUntilChange() const { return countdown_; }
    // Runs the tick step `ticks` times (does nothing while stopped).
    void advance(std::uint64_t ticks, Screen& screen);
    const TimeOfDay& time() const { return time_; }

  private:
    void addSecond();
    void draw(Screen& screen) const;

    bool running_ = false;
    int row_ = 23;
    int col_ = 68;
    int attr_ = 15;
    int countdown_ = 1;
    TimeOfDay time_;
};

}  // namespace linesmith::console
