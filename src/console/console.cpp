#include "console/console.h"

namespace linesmith::console {
namespace {

TimeOfDay timeOfDay(const DateTime& t) {
    return TimeOfDay{t.hour, t.minute, t.second};
}

}  // namespace

Console::Console(Terminal& terminal, Speaker& speaker, Printer& printer, SystemServices& system)
    : terminal_(terminal),
      sound_(speaker, *this),
      services_(system, printer),
      lastTick_(terminal.tickCount()) {}

void Console::recolorRect(int row1, int col1, int row2, int col2, Role role) {
    input_.mouseHide();
    screen_.recolorRect(row1, col1, row2, col2, role);
    input_.mouseShow();
}

void Console::showClock(int row, int col, Role role, int mode) {
    serviceTicks();  // the ticks before a start do not count for it
    if (mode == 1) {
        const DateTime t = services_.now();
        clock_.start(row, col, attributeOf(role), timeOfDay(t), screen_);
    } else if (mode == 0) {
        clock_.stop();
    }
}

void Console::serviceTicks() {
    // If the last count was 100 and this one is 103, the clock gets 3 ticks; a second call within
    // the same tick does nothing.
    const std::uint64_t now = terminal_.tickCount();
    if (now > lastTick_) {
        clock_.advance(now - lastTick_, screen_, [this] { return timeOfDay(services_.now()); });
        lastTick_ = now;
    }
}

void Console::present() {
    // The pointer state lives in the input object, so it is copied into the frame just before
    // sending; the terminal then gets cells and pointer as one snapshot.
    Frame& f = screen_.frame();
    f.pointerVisible = input_.pointerVisible();
    f.pointerRow = input_.pointerRow();
    f.pointerCol = input_.pointerCol();
    f.pointerFg = input_.pointerFg();
    f.pointerBg = input_.pointerBg();
    terminal_.present(f);
}

void Console::drainEvents() {
    // A deadline of 0 is never in the future, so the call returns at once and the loop ends when
    // no event is left.
    while (auto event = terminal_.waitInput(0, WaitKind::Timer)) {
        input_.feed(*event);
    }
}

std::string Console::pollKey() {
    serviceTicks();
    drainEvents();
    return input_.pollKey();
}

void Console::errorBeep() {
    drainEvents();
    if (input_.keyWaiting()) {
        return;
    }
    sound_.playEffect(kErrorSound);
}

void Console::flushKeys() {
    drainEvents();
    input_.flushKeys();
}

void Console::hitTest(HotspotTableId table, int first, int count, int& row, int& col, int& button,
                      int& code) {
    drainEvents();  // the button state as it is now
    input_.hitTest(table, first, count, row, col, button, code);
}

void Console::idle() {
    sleepUntil(terminal_.tickCount() + 1);
}

void Console::waitForInput() {
    // A screen without the clock needs no timer wake-ups at all while it waits for the
    // user (the minute is only a safety margin); with the clock, the next second will do.
    constexpr std::uint64_t kIdleWakeTicks = 18 * 60;
    // Woken this long after the second, the time of day read is surely the new one.
    constexpr std::uint64_t kPastTheSecondMicros = 1000;
    serviceTicks();
    if (!clock_.running()) {
        sleepUntil(terminal_.tickCount() + kIdleWakeTicks);
        return;
    }
    if (input_.keyWaiting()) {
        return;
    }
    present();
    const std::optional<std::uint64_t> toSecond = services_.system().microsToNextSecond();
    if (!toSecond) {
        // The turn of the second is not known: the clock looks at the time every tick.
        sleepUntil(terminal_.tickCount() + static_cast<std::uint64_t>(clock_.ticksUntilChange()));
        return;
    }
    if (auto event = terminal_.waitInputMicros(*toSecond + kPastTheSecondMicros, WaitKind::Input)) {
        input_.feed(*event);
        drainEvents();
    }
    serviceTicks();
    clock_.look(timeOfDay(services_.now()), screen_);
}

void Console::sleepUntil(std::uint64_t tick) {
    serviceTicks();
    // A key already taken in would not wake the terminal, so sleeping now would leave it unread
    // until the deadline or the next event.
    if (input_.keyWaiting()) {
        return;
    }
    present();
    if (auto event = terminal_.waitInput(tick, WaitKind::Input)) {
        input_.feed(*event);
        drainEvents();
    }
    serviceTicks();
}

// Each pass polls before it sleeps, so input that is already waiting is returned without delay. A
// click on a record takes precedence over a key typed in the same pass, while a right click on
// nothing counts only if no key came.
KeyPress Console::waitKey(const HotspotRange& range, bool mouse) {
    for (;;) {
        KeyPress press;
        press.key = pollKey();
        if (mouse && input_.mousePresent()) {
            int row = 0;
            int col = 0;
            int button = 0;
            int code = 0;
            hitTest(range.table, range.first, range.count, row, col, button, code);
            if (code != 0) {
                if (!press.key.empty()) {
                    input_.unread(std::move(press.key));  // the typed key comes next
                }
                press.key = range.convert ? range.convert(code) : keyForCode(code);
                press.record = input_.hitRecord(range.table, range.first, range.count, row, col);
                press.button = button;
                press.row = row;
                press.col = col;
                if (range.highlight && press.record != 0) {
                    const Hotspot h = input_.table(range.table).record(press.record);
                    recolorRect(h.row1, h.col1, h.row2, h.col2, *range.highlight);
                    waitTicks(range.ticks);
                    recolorRect(h.row1, h.col1, h.row2, h.col2, range.normal);
                }
            } else if (button == kRightButton && range.rightClickEsc && press.key.empty()) {
                press.key = std::string(kEsc);
                press.button = button;
                press.row = row;
                press.col = col;
                waitTicks(6);
            }
        }
        // A click whose conversion yields no text leaves the key empty, so the loop waits on, even
        // though its highlight has already been shown.
        if (!press.key.empty()) {
            return press;
        }
        waitForInput();
    }
}

void Console::waitTicks(int n) {
    if (n <= 0) {
        return;
    }
    serviceTicks();
    const std::uint64_t target = terminal_.tickCount() + static_cast<std::uint64_t>(n);
    // Once the program has been told to end, no pause holds it up: it goes straight on to
    // its clean-up.
    while (terminal_.tickCount() < target && !input_.terminateRequested()) {
        present();
        // An event can end the sleep early, so it is fed to the input state and the loop sleeps
        // again until the target is reached.
        if (auto event = terminal_.waitInput(target, WaitKind::Timer)) {
            input_.feed(*event);
        }
        serviceTicks();
    }
}

void Console::pauseMicros(std::uint64_t micros) {
    present();
    terminal_.sleepMicros(micros);
    serviceTicks();
}

}  // namespace linesmith::console
