// The small interfaces through which the console reaches the outside world.
// src/platform/ implements them (a real terminal, a headless fake for tests);
// every default here is a harmless no-op, so a Console runs with no backend at all.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace linesmith::console {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

// One text-mode cell: a CP437 character code and an attribute byte
// (foreground + 16 x background, + 128 blinking).
struct Cell {
    std::uint8_t ch = 32;
    std::uint8_t attr = 7;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// A snapshot of the whole screen as the program wants it shown.
struct Frame {
    std::array<Cell, kRows * kCols> cells{};
    int cursorRow = 1;  // 1-based
    int cursorCol = 1;  // 1-based; may be 81 after a write that ended in column 80
    bool cursorVisible = false;
    // The mouse pointer: shown at (pointerRow, pointerCol) when pointerVisible.
    // pointerFg / pointerBg are the text pointer's colour rules (-1 keep, -2 invert, else a
    // colour).
    bool pointerVisible = false;
    int pointerRow = 1;
    int pointerCol = 1;
    int pointerFg = -2;
    int pointerBg = -2;

    // row 1..25, col 1..80; callers keep inside the screen.
    Cell& at(int row, int col) {
        return cells[static_cast<std::size_t>((row - 1) * kCols + col - 1)];
    }
    const Cell& at(int row, int col) const {
        return cells[static_cast<std::size_t>((row - 1) * kCols + col - 1)];
    }
    friend bool operator==(const Frame&, const Frame&) = default;
};

// A mouse report in text cells (1-based) with the button state after the event.
struct MouseReport {
    int row = 1;
    int col = 1;
    bool left = false;
    bool right = false;
};

// One thing the user did: a key (its key text: one character, or "\0" and a scan
// code for an extended key) or a mouse report (a press, a release or a move).
struct InputEvent {
    // Terminate: the program was told to end (SIGINT, SIGTERM, SIGHUP, or the
    // terminal went away); it takes the quit path without waiting at the exit screen.
    enum class Kind { Key, Mouse, Terminate };
    Kind kind = Kind::Key;
    std::string key;
    MouseReport mouse;

    static InputEvent ofKey(std::string_view k) { return {Kind::Key, std::string(k), {}}; }
    static InputEvent ofMouse(MouseReport m) { return {Kind::Mouse, {}, m}; }
    static InputEvent ofTerminate() { return {Kind::Terminate, {}, {}}; }
};

// Why the program waits: for the user (Input) or only for time to pass (Timer).
// A real terminal treats both alike; the headless backend uses it to deliver
// scripted input only when the program is ready for it.
enum class WaitKind { Input, Timer };

// Timer ticks run at 18.2 per second.
inline constexpr double kTicksPerSecond = 18.2;

// The display, the keyboard and mouse, and the tick clock.
class Terminal {
  public:
    virtual ~Terminal() = default;

    // Show the frame; a backend sends only the cells that changed since the last call.
    virtual void present(const Frame& /*frame*/) {}
    // Whether mouse reports can arrive (the mouse "driver" is present).
    virtual bool mouseAvailable() { return false; }
    // The next waiting event. When none is waiting, sleeps until one arrives or
    // tickCount() reaches untilTick, whichever is first; an untilTick at or before
    // the current tick returns at once. Never busy-waits.
    virtual std::optional<InputEvent> waitInput(std::uint64_t untilTick, WaitKind /*kind*/) {
        if (untilTick > ticks_) {
            ticks_ = untilTick;
        }
        return std::nullopt;
    }
    // As waitInput, until `micros` microseconds from now rather than a tick: what the
    // clock waits on to wake at its second. The default waits to the tick after them.
    virtual std::optional<InputEvent> waitInputMicros(std::uint64_t micros, WaitKind kind) {
        const auto ticks =
            static_cast<std::uint64_t>(static_cast<double>(micros) * kTicksPerSecond / 1'000'000.0);
        return waitInput(tickCount() + ticks + 1, kind);
    }
    // Timer ticks since an arbitrary start, 18.2 per second.
    virtual std::uint64_t tickCount() { return ticks_; }
    // Blocks the main flow for a time shorter than a tick (the music language's notes).
    virtual void sleepMicros(std::uint64_t /*micros*/) {}

  private:
    std::uint64_t ticks_ = 0;  // the virtual clock of the no-op terminal
};

// The speaker: one square-wave tone at a time.
class Speaker {
  public:
    virtual ~Speaker() = default;
    virtual void startTone(int /*hz*/) {}  // replaces any tone that sounds
    virtual void stop() {}
    // True when nothing is ever heard: the sounds then take no time either.
    virtual bool silent() const { return false; }
};

// The sound switched off.
class SilentSpeaker : public Speaker {
  public:
    bool silent() const override { return true; }
};

// The printer the betting summary goes to.
class Printer {
  public:
    virtual ~Printer() = default;
    // Whether the destination can take a job now.
    virtual bool ready() { return false; }
    // Sends the bytes; false when they could not be handed over.
    virtual bool print(std::string_view /*bytes*/) { return false; }
};

struct DateTime {
    int year = 1991;  // four digits
    int month = 1;    // 1-12
    int day = 1;      // 1-31
    int hour = 0;     // 0-23
    int minute = 0;
    int second = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

struct Date {
    int year = 1991;
    int month = 1;
    int day = 1;
    friend bool operator==(const Date&, const Date&) = default;
};

// The scratch file that proves the current directory can be written.
inline constexpr std::string_view kScratchFileName = "LIKE-WOW.MAN";

// Files, the drive and the system date and time.
class SystemServices {
  public:
    virtual ~SystemServices() = default;

    // The date and time the program sees: the clock's time of day, with the
    // date replaced by the fixed date when one is set (the --date option).
    DateTime now() {
        DateTime t = clockNow();
        if (fixedDate_) {
            t.year = fixedDate_->year;
            t.month = fixedDate_->month;
            t.day = fixedDate_->day;
        }
        return t;
    }
    void setFixedDate(std::optional<Date> date) { fixedDate_ = date; }
    // Microseconds until the time of day turns to its next second (1 to 1,000,000);
    // none when that is not known, or the time stands still.
    virtual std::optional<std::uint64_t> microsToNextSecond() { return std::nullopt; }
    std::optional<Date> fixedDate() const { return fixedDate_; }

    // Whether a regular file of that name exists (directories do not count).
    virtual bool fileExists(std::string_view /*name*/) { return false; }
    // The current drive's letter ('C' on a system without drive letters).
    virtual char currentDrive() { return 'C'; }
    // Creates, closes and deletes kScratchFileName in the current directory;
    // true when that worked. Never removes a file it did not create and never
    // follows a link. The drive text is the caller's drive spec ("C:").
    virtual bool driveWritable(std::string_view /*drive*/) { return false; }

  protected:
    // The local date and time of the system clock.
    virtual DateTime clockNow() { return DateTime{}; }

  private:
    std::optional<Date> fixedDate_;
};

}  // namespace linesmith::console
