#include "console/clock.h"

#include <cstdio>

namespace linesmith::console {

std::string clockText(const TimeOfDay& t) {
    int hour12 = t.hour % 12;
    if (hour12 == 0) {
        hour12 = 12;  // hour 0 and hour 12 both show as 12
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d %s", hour12 % 100, t.minute % 100,
                  t.second % 100, t.hour < 12 ? "am" : "pm");
    return text;
}

void Clock::start(int row, int col, int attr, TimeOfDay now, Screen& screen) {
    row_ = row;
    col_ = col;
    attr_ = attr;
    time_ = now;
    countdown_ = 1;
    running_ = true;
    advance(1, screen);  // the first text is the system time plus one second
}

void Clock::advance(std::uint64_t ticks, Screen& screen) {
    if (!running_ || ticks == 0) {
        return;
    }
    // The countdown reaches 0 once on the countdown-th tick and then every 18
    // ticks; only the last second reached needs drawing.
    const auto first = static_cast<std::uint64_t>(countdown_);
    if (ticks < first) {
        countdown_ -= static_cast<int>(ticks);
        return;
    }
    const std::uint64_t seconds = 1 + (ticks - first) / kTicksPerSecond;
    const std::uint64_t rest = (ticks - first) % kTicksPerSecond;
    // A day has 86400 seconds: whole days change nothing.
    for (std::uint64_t s = 0; s < seconds % 86400; ++s) {
        addSecond();
    }
    countdown_ = kTicksPerSecond - static_cast<int>(rest);
    draw(screen);
}

void Clock::addSecond() {
    if (++time_.second >= 60) {
        time_.second = 0;
        if (++time_.minute >= 60) {
            time_.minute = 0;
            if (++time_.hour >= 24) {
                time_.hour = 0;
            }
        }
    }
}

void Clock::draw(Screen& screen) const {
    const std::string text = clockText(time_);
    for (std::size_t i = 0; i < text.size(); ++i) {
        screen.putCell(row_, col_ + static_cast<int>(i), static_cast<unsigned char>(text[i]),
                       attr_);
    }
}

}  // namespace linesmith::console
