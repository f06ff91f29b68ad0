// The headless backend: an in-memory terminal driven by a script of keys and
// clicks, with a virtual tick clock that jumps ahead whenever the program
// waits (tests never sleep), recorded sounds, a fake printer and fixed system
// services. Screens are inspected as rows of text and per-cell attributes.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/backend.h"
#include "console/console.h"

namespace linesmith::platform {

// What ends a headless run from outside the program's own logic. It is no std::exception on
// purpose: the program turns any std::exception into a clean end of the run, and these must
// reach the test instead.
class HeadlessStop {
  public:
    explicit HeadlessStop(const char* what) : what_(what) {}
    const char* what() const noexcept { return what_; }

  private:
    const char* what_;
};
// Thrown when the program waits for input and the script has nothing left:
// the test's screen flow unwinds to the test, which then inspects the screen.
class ScriptExhausted : public HeadlessStop {
  public:
    ScriptExhausted() : HeadlessStop("the input script is exhausted") {}
};
// Thrown when virtual time passes the tick budget: a test can never hang.
class TickBudgetExceeded : public HeadlessStop {
  public:
    TickBudgetExceeded() : HeadlessStop("the tick budget is used up") {}
};

enum class Button { Left, Right, Both };

// Virtual time in microseconds; ticks at 18.2 per second.
class VirtualClock {
  public:
    std::uint64_t micros() const { return micros_; }
    std::uint64_t ticks() const { return micros_ * 182 / 10'000'000; }
    // The first microsecond of tick t.
    static std::uint64_t tickStart(std::uint64_t t) { return (t * 10'000'000 + 181) / 182; }
    void advanceMicros(std::uint64_t us) { micros_ += us; }
    void advanceToTick(std::uint64_t t) { advanceToMicros(tickStart(t)); }
    void advanceToMicros(std::uint64_t us) {
        if (micros_ < us) {
            micros_ = us;
        }
    }

  private:
    std::uint64_t micros_ = 0;
};

class HeadlessTerminal : public console::Terminal {
  public:
    HeadlessTerminal();

    // --- the script: each call adds one step; a step is delivered whole when
    // the program next waits for input ---
    void key(std::string_view keyText);
    // Each key its own step.
    void keys(std::initializer_list<std::string_view> keyTexts);
    // Each character of the text its own step.
    void type(std::string_view text);
    // Several keys in one step (they arrive together, as typed ahead).
    void keysAtOnce(std::initializer_list<std::string_view> keyTexts);
    // Each character of the text a key, all in one step (pasted).
    void paste(std::string_view text);
    // A press and its release at a cell, in one step.
    void click(int row, int col, Button button = Button::Left);
    void press(int row, int col, Button button = Button::Left);
    void release(int row, int col);
    void move(int row, int col);
    // The user waits this many ticks before the next step.
    void wait(int ticks);
    std::size_t pendingSteps() const { return script_.size(); }
    // Called with the screen as last presented whenever a step of keys or clicks is about
    // to be delivered: the frames a user saw, one per step (the golden-frame tests).
    std::function<void(const console::Frame&)> beforeStep;

    void setMouseAvailable(bool available) { mouse_ = available; }
    // Virtual time may not pass this tick (default 1,000,000 ticks, about 15 hours).
    void setTickBudget(std::uint64_t ticks) { budget_ = ticks; }

    VirtualClock& clock() { return clock_; }
    const VirtualClock& clock() const { return clock_; }

    // --- the screen as last presented ---
    const console::Frame& frame() const { return frame_; }
    // Row 1-25 as UTF-8 text (CP437 shown as its characters, code 0 as a blank).
    std::string row(int r) const;
    // Columns col..col+width-1 of a row as UTF-8 text.
    std::string text(int r, int col, int width) const;
    // A cell's attribute and character code; -1 outside the screen.
    int attrAt(int r, int c) const { return onScreen(r, c) ? frame_.at(r, c).attr : -1; }
    int charAt(int r, int c) const { return onScreen(r, c) ? frame_.at(r, c).ch : -1; }
    // All 25 rows with row numbers, and the cursor: for failure messages.
    std::string dump() const;
    // How many times present was called, and how many cells the last call changed.
    int presentCount() const { return presents_; }
    int lastChangedCells() const { return lastChanged_; }

    // --- Terminal ---
    void present(const console::Frame& frame) override;
    bool mouseAvailable() override { return mouse_; }
    std::optional<console::InputEvent> waitInput(std::uint64_t untilTick,
                                                 console::WaitKind kind) override;
    std::optional<console::InputEvent> waitInputMicros(std::uint64_t micros,
                                                       console::WaitKind kind) override;
    std::uint64_t tickCount() override { return clock_.ticks(); }
    void sleepMicros(std::uint64_t micros) override;

  private:
    struct Step {
        std::vector<console::InputEvent> events;
        int waitTicks = 0;  // a pause step when events is empty
    };
    void checkBudget() const;
    std::optional<console::InputEvent> waitUntil(std::uint64_t untilMicros, console::WaitKind kind);
    static bool onScreen(int r, int c) {
        return r >= 1 && r <= console::kRows && c >= 1 && c <= console::kCols;
    }

    VirtualClock clock_;
    std::deque<Step> script_;
    std::deque<console::InputEvent> delivering_;  // the rest of the step being delivered
    std::uint64_t pauseUntil_ = 0;                // tick at which a running pause step ends
    bool pausing_ = false;
    bool scriptLeft_ = false;  // the buttons as the script left them
    bool scriptRight_ = false;
    bool mouse_ = true;
    std::uint64_t budget_ = 1'000'000;
    console::Frame frame_;
    int presents_ = 0;
    int lastChanged_ = 0;
};

// One sound as it sounded: frequency and start and end in virtual time.
struct RecordedTone {
    int hz = 0;
    std::uint64_t startMicros = 0;
    std::uint64_t endMicros = 0;
    std::uint64_t startTick = 0;
    std::uint64_t endTick = 0;
    std::uint64_t ticks() const { return endTick - startTick; }
    std::uint64_t micros() const { return endMicros - startMicros; }
};

class HeadlessSpeaker : public console::Speaker {
  public:
    explicit HeadlessSpeaker(const VirtualClock& clock) : clock_(clock) {}
    void startTone(int hz) override;
    void stop() override;
    // Every tone so far; a tone still sounding has its end at the current time.
    std::vector<RecordedTone> tones() const;
    // Just the frequencies, in order.
    std::vector<int> frequencies() const;
    bool sounding() const { return on_; }
    void clear() { tones_.clear(); }

  private:
    const VirtualClock& clock_;
    std::vector<RecordedTone> tones_;
    bool on_ = false;
};

class HeadlessPrinter : public console::Printer {
  public:
    explicit HeadlessPrinter(const VirtualClock& clock) : clock_(clock) {}
    void setReady(bool ready) { ready_ = ready; }
    // The printer becomes ready (or not) from that tick on.
    void setReadyFromTick(std::uint64_t tick, bool ready);
    bool ready() override;
    bool print(std::string_view bytes) override;
    const std::string& printed() const { return printed_; }

  private:
    const VirtualClock& clock_;
    bool ready_ = true;
    std::uint64_t changeTick_ = 0;
    bool changePending_ = false;
    bool changeTo_ = true;
    std::string printed_;
};

class HeadlessSystem : public console::SystemServices {
  public:
    // The time from now on; with a clock followed, the time of day runs on from it.
    void setTime(const console::DateTime& t);
    // The time of day runs with the virtual clock, `rate` seconds per virtual second
    // (the date stays as set); without it, the time stands still.
    void followClock(const VirtualClock& clock, double rate = 1.0);
    void addFile(std::string name) { files_.insert(std::move(name)); }
    void removeFile(const std::string& name) { files_.erase(name); }
    void setWritable(bool writable) { writable_ = writable; }
    void setDrive(char drive) { drive_ = drive; }
    int writeTests() const { return writeTests_; }

    bool fileExists(std::string_view name) override;
    char currentDrive() override { return drive_; }
    bool driveWritable(std::string_view drive) override;
    std::optional<std::uint64_t> microsToNextSecond() override;

  protected:
    console::DateTime clockNow() override;

  private:
    // Whole seconds of the time of day passed since it was set, at a virtual time.
    std::int64_t secondsPassed(std::uint64_t micros) const;

    console::DateTime time_{1991, 9, 1, 12, 0, 0};
    const VirtualClock* clock_ = nullptr;
    double rate_ = 1.0;
    std::uint64_t setAtMicros_ = 0;
    std::set<std::string, std::less<>> files_;
    bool writable_ = true;
    char drive_ = 'C';
    int writeTests_ = 0;
};

// Headless system services over a real folder: a file exists when the folder holds it.
class FolderSystem : public HeadlessSystem {
  public:
    explicit FolderSystem(std::filesystem::path dir) : dir_(std::move(dir)) {}
    bool fileExists(std::string_view name) override;

  private:
    std::filesystem::path dir_;
};

// Everything a headless test needs, wired to one Console.
struct Headless {
    Headless() { system.followClock(terminal.clock()); }
    HeadlessTerminal terminal;
    HeadlessSpeaker speaker{terminal.clock()};
    HeadlessPrinter printer{terminal.clock()};
    HeadlessSystem system;
    console::Console console{terminal, speaker, printer, system};
};

}  // namespace linesmith::platform
