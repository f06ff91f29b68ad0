/*
 * Runs a program without a real screen, keyboard or real time. Script calls queue steps, and each
 * wait of the program either hands out the next event or moves the virtual clock forward and
 * returns nothing. The speaker, printer and time of day read that same clock, so what they record
 * or report agrees with the terminal's ticks. A run ends by an exception: when input is awaited
 * with no steps left, or when the clock passes the tick budget.
 */
#include "platform/headless.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"

namespace linesmith::platform {

using console::Frame;
using console::InputEvent;
using console::MouseReport;

HeadlessTerminal::HeadlessTerminal() = default;

void HeadlessTerminal::key(std::string_view keyText) {
    script_.push_back(Step{{InputEvent::ofKey(keyText)}, 0});
}

void HeadlessTerminal::keys(std::initializer_list<std::string_view> keyTexts) {
    for (std::string_view k : keyTexts) {
        key(k);
    }
}

void HeadlessTerminal::type(std::string_view text) {
    for (char c : text) {
        key(std::string_view(&c, 1));
    }
}

// Empty text adds a step without events, which waitUntil takes as a pause of 0 ticks and drops.
void HeadlessTerminal::paste(std::string_view text) {
    Step step;
    for (char c : text) {
        step.events.push_back(InputEvent::ofKey(std::string_view(&c, 1)));
    }
    script_.push_back(std::move(step));
}

void HeadlessTerminal::keysAtOnce(std::initializer_list<std::string_view> keyTexts) {
    Step step;
    for (std::string_view k : keyTexts) {
        step.events.push_back(InputEvent::ofKey(k));
    }
    script_.push_back(std::move(step));
}

// Button::Both passes both tests, so it reports left and right down together.
void HeadlessTerminal::click(int row, int col, Button button) {
    const bool left = button != Button::Right;
    const bool right = button != Button::Left;
    script_.push_back(Step{{InputEvent::ofMouse(MouseReport{row, col, left, right}),
                            InputEvent::ofMouse(MouseReport{row, col, false, false})},
                           0});
    // The step ends with both buttons up, so a later move must not report one held by an earlier
    // press.
    scriptLeft_ = scriptRight_ = false;
}

// Buttons add up until release: a left press and then a right press reports both held.
void HeadlessTerminal::press(int row, int col, Button button) {
    scriptLeft_ = scriptLeft_ || button != Button::Right;
    scriptRight_ = scriptRight_ || button != Button::Left;
    script_.push_back(
        Step{{InputEvent::ofMouse(MouseReport{row, col, scriptLeft_, scriptRight_})}, 0});
}

void HeadlessTerminal::release(int row, int col) {
    scriptLeft_ = scriptRight_ = false;
    script_.push_back(Step{{InputEvent::ofMouse(MouseReport{row, col, false, false})}, 0});
}

void HeadlessTerminal::move(int row, int col) {
    script_.push_back(
        Step{{InputEvent::ofMouse(MouseReport{row, col, scriptLeft_, scriptRight_})}, 0});
}

// A step with no events marks a pause; a negative count becomes 0.
void HeadlessTerminal::wait(int ticks) {
    script_.push_back(Step{{}, std::max(ticks, 0)});
}

// The budget tick itself is still allowed; the first microsecond of the next tick throws.
void HeadlessTerminal::checkBudget() const {
    if (clock_.ticks() > budget_) {
        throw TickBudgetExceeded();
    }
}

std::optional<InputEvent> HeadlessTerminal::waitInput(std::uint64_t untilTick,
                                                      console::WaitKind kind) {
    // Ending on the first microsecond of the tick makes tickCount read untilTick when the wait is
    // over.
    return waitUntil(VirtualClock::tickStart(untilTick), kind);
}

std::optional<InputEvent> HeadlessTerminal::waitInputMicros(std::uint64_t micros,
                                                            console::WaitKind kind) {
    return waitUntil(clock_.micros() + micros, kind);
}

// Shared by both waits, with the end as absolute virtual time. Events left from a started step
// come first, whatever the kind of wait; then a Timer wait only moves the clock, and other waits
// work through the script.
std::optional<InputEvent> HeadlessTerminal::waitUntil(std::uint64_t untilMicros,
                                                      console::WaitKind kind) {
    checkBudget();
    // Advances are capped here, one tick past the budget, so even a huge wait stops at this point
    // and checkBudget throws.
    const std::uint64_t budgetEnd = VirtualClock::tickStart(budget_ + 1);
    // The rest of a step arrives together with its first event.
    if (!delivering_.empty()) {
        InputEvent e = std::move(delivering_.front());
        delivering_.pop_front();
        return e;
    }
    if (kind == console::WaitKind::Timer) {
        // The user does nothing while the program only lets time pass.
        clock_.advanceToMicros(std::min(untilMicros, budgetEnd));
        checkBudget();
        return std::nullopt;
    }
    while (!script_.empty()) {
        Step& step = script_.front();
        if (!step.events.empty()) {
            if (beforeStep) {
                beforeStep(frame_);
            }
            // Copied out before the pop, because step refers to the front of script_.
            delivering_.assign(step.events.begin(), step.events.end());
            script_.pop_front();
            InputEvent e = std::move(delivering_.front());
            delivering_.pop_front();
            return e;
        }
        // A pause: time passes until it is over, a wait of the program at a time.
        if (!pausing_) {
            // The end is fixed once, at the first wait that meets the pause. A pause of 10 ticks
            // met at tick 100 ends at tick 110, however many short waits the program makes
            // meanwhile.
            pausing_ = true;
            pauseUntil_ = clock_.ticks() + static_cast<std::uint64_t>(step.waitTicks);
        }
        // The pause may have run out during sleeps or Timer waits; then the next step follows in
        // this same call.
        if (clock_.ticks() >= pauseUntil_) {
            pausing_ = false;
            script_.pop_front();
            continue;
        }
        // Stops at whichever comes first: the caller's end, the pause's end or the budget.
        clock_.advanceToMicros(
            std::min({untilMicros, VirtualClock::tickStart(pauseUntil_), budgetEnd}));
        checkBudget();
        // A pause that ends here is removed now, but this call still returns nothing; the next
        // step waits for the next call.
        if (clock_.ticks() >= pauseUntil_) {
            pausing_ = false;
            script_.pop_front();
        }
        return std::nullopt;
    }
    throw ScriptExhausted();
}

void HeadlessTerminal::sleepMicros(std::uint64_t micros) {
    clock_.advanceMicros(micros);
    checkBudget();
}

// Cells are compared with the previous frame before it is replaced; cursor changes do not count.
void HeadlessTerminal::present(const Frame& frame) {
    int changed = 0;
    for (std::size_t i = 0; i < frame.cells.size(); ++i) {
        if (!(frame.cells[i] == frame_.cells[i])) {
            ++changed;
        }
    }
    lastChanged_ = changed;
    frame_ = frame;
    ++presents_;
}

// Columns off the screen are cut: column 0 with width 3 gives columns 1 and 2. A bad row gives an
// empty string.
std::string HeadlessTerminal::text(int r, int col, int width) const {
    std::string out;
    if (r < 1 || r > console::kRows) {
        return out;
    }
    for (int c = std::max(col, 1); c < col + width && c <= console::kCols; ++c) {
        out += utf8Encode(cp437ToUnicode(frame_.at(r, c).ch));
    }
    return out;
}

std::string HeadlessTerminal::row(int r) const {
    return text(r, 1, console::kCols);
}

std::string HeadlessTerminal::dump() const {
    std::string out = "screen (cursor at row " + std::to_string(frame_.cursorRow) + ", column " +
                      std::to_string(frame_.cursorCol) +
                      (frame_.cursorVisible ? ", shown" : ", hidden") + "):\n";
    for (int r = 1; r <= console::kRows; ++r) {
        char number[8];
        std::snprintf(number, sizeof number, "%2d|", r);
        out += number + row(r) + "|\n";
    }
    return out;
}

void HeadlessSpeaker::startTone(int hz) {
    // Closes a tone still sounding, so that its end is the start of the new one.
    stop();
    tones_.push_back(
        RecordedTone{hz, clock_.micros(), clock_.micros(), clock_.ticks(), clock_.ticks()});
    on_ = true;
}

void HeadlessSpeaker::stop() {
    // A repeated stop must not move the end of a tone already closed.
    if (!on_) {
        return;
    }
    tones_.back().endMicros = clock_.micros();
    tones_.back().endTick = clock_.ticks();
    on_ = false;
}

std::vector<RecordedTone> HeadlessSpeaker::tones() const {
    // Works on a copy, so the tone still sounding stays open in the recording.
    std::vector<RecordedTone> out = tones_;
    if (on_ && !out.empty()) {
        out.back().endMicros = clock_.micros();
        out.back().endTick = clock_.ticks();
    }
    return out;
}

std::vector<int> HeadlessSpeaker::frequencies() const {
    std::vector<int> out;
    for (const RecordedTone& t : tones_) {
        out.push_back(t.hz);
    }
    return out;
}

// Holds one change at a time; a second call replaces one not yet applied.
void HeadlessPrinter::setReadyFromTick(std::uint64_t tick, bool ready) {
    changeTick_ = tick;
    changeTo_ = ready;
    changePending_ = true;
}

bool HeadlessPrinter::ready() {
    // The change is applied at the first query at or after its tick, and then overrides any
    // setReady made before that query.
    if (changePending_ && clock_.ticks() >= changeTick_) {
        ready_ = changeTo_;
        changePending_ = false;
    }
    return ready_;
}

bool HeadlessPrinter::print(std::string_view bytes) {
    if (!ready()) {
        return false;
    }
    printed_.append(bytes);
    return true;
}

void HeadlessSystem::setTime(const console::DateTime& t) {
    time_ = t;
    // Restarts the count, so time passed before this call is not added to the new time.
    setAtMicros_ = clock_ != nullptr ? clock_->micros() : 0;
}

// Keeps a pointer to the clock, which must outlive its use here. The time set earlier starts
// running from this moment.
void HeadlessSystem::followClock(const VirtualClock& clock, double rate) {
    clock_ = &clock;
    rate_ = rate;
    setAtMicros_ = clock.micros();
}

// Fractions are dropped: 1,700,000 microseconds at rate 1 give 1 second.
std::int64_t HeadlessSystem::secondsPassed(std::uint64_t micros) const {
    return static_cast<std::int64_t>(static_cast<double>(micros - setAtMicros_) * rate_ /
                                     1'000'000.0);
}

// Nothing when the time stands still. Otherwise at rate 2, set at 0 and asked at 600,000, one
// second has passed, the next turn is at 1,000,000 and the wait is 400,000.
std::optional<std::uint64_t> HeadlessSystem::microsToNextSecond() {
    if (clock_ == nullptr || rate_ <= 0) {
        return std::nullopt;
    }
    const std::uint64_t now = clock_->micros();
    const std::int64_t passed = secondsPassed(now);
    const double next =
        static_cast<double>(setAtMicros_) + static_cast<double>(passed + 1) * 1'000'000.0 / rate_;
    auto wait = static_cast<std::uint64_t>(std::max(1.0, next - static_cast<double>(now)));
    // Rounding may leave the end a microsecond short of the turn.
    while (secondsPassed(now + wait) == passed) {
        ++wait;
    }
    return wait;
}

console::DateTime HeadlessSystem::clockNow() {
    if (clock_ == nullptr) {
        return time_;
    }
    constexpr std::int64_t kDay = 24 * 60 * 60;
    const std::int64_t passed = secondsPassed(clock_->micros());
    const std::int64_t start = time_.hour * 3600 + time_.minute * 60 + time_.second;
    // Wraps at midnight: 23:59:50 plus 15 seconds is 86,405, which leaves 5, so 00:00:05 on the
    // same date.
    const std::int64_t seconds = (start + passed) % kDay;
    console::DateTime t = time_;
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    return t;
}

bool HeadlessSystem::fileExists(std::string_view name) {
    return files_.contains(name);
}

bool FolderSystem::fileExists(std::string_view name) {
    std::error_code ec;
    // The error code form reports a failed lookup as false instead of throwing.
    return !name.empty() && std::filesystem::is_regular_file(dir_ / name, ec);
}

bool HeadlessSystem::driveWritable(std::string_view /*drive*/) {
    // Counts the test whatever its answer; the drive makes no difference.
    ++writeTests_;
    return writable_;
}

}  // namespace linesmith::platform
