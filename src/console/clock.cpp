/*
 * Keeps a time of day on the screen, redrawing only when the second read differs from the one
 * shown. Ticks merely decide when to read the time; until start runs, advance and look do nothing.
 */
#include "console/clock.h"

#include <cstdio>

namespace linesmith::console {

std::string clockText(const TimeOfDay& t) {
    int hour12 = t.hour % 12;
    if (hour12 == 0) {
        hour12 = 12;  // hour 0 and hour 12 both show as 12
    }
    char text[16];
    // The remainders bound each number's width, so the text always fits the 16 bytes.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d %s", hour12 % 100, t.minute % 100,
                  t.second % 100, t.hour < 12 ? "am" : "pm");
    return text;
}

void Clock::start(int row, int col, int attr, TimeOfDay now, Screen& screen) {
    row_ = row;
    col_ = col;
    attr_ = attr;
    time_ = now;
    countdown_ = 1;  // the next second is looked for from the next tick on
    running_ = true;
    draw(screen);
}

void Clock::advance(std::uint64_t ticks, Screen& screen, const std::function<TimeOfDay()>& now) {
    if (!running_ || ticks == 0) {
        return;
    }
    // With 18 left, 5 ticks leave 13 and now() is not called; 18 or more fall through, so the
    // countdown never drops below 1.
    if (ticks < static_cast<std::uint64_t>(countdown_)) {
        countdown_ -= static_cast<int>(ticks);
        return;
    }
    const TimeOfDay t = now();
    if (t == time_) {
        countdown_ = 1;
        return;
    }
    time_ = t;
    countdown_ = kTicksPerSecond;
    draw(screen);
}

void Clock::look(TimeOfDay now, Screen& screen) {
    if (!running_ || now == time_) {
        return;
    }
    time_ = now;
    countdown_ = kTicksPerSecond;
    draw(screen);
}

void Clock::draw(Screen& screen) const {
    const std::string text = clockText(time_);
    // Each valid time gives 11 characters, so the new text covers the old without clearing.
    for (std::size_t i = 0; i < text.size(); ++i) {
        screen.putCell(row_, col_ + static_cast<int>(i), static_cast<unsigned char>(text[i]),
                       attr_);
    }
}

}  // namespace linesmith::console
