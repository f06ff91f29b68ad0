#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "console/backend.h"
#include "platform/key_decoder.h"
#include "platform/terminal_palette.h"

namespace linesmith::platform {

// The 80x25 screen on a real terminal through ncursesw.
//
// Cells are shown as the Unicode characters of their CP437 codes in the VGA
// colours (the exact palette on 256-colour terminals, the terminal's own colours
// on 16- and 8-colour ones), with blink. The screen sits in the middle of a larger
// terminal; a smaller one shows a request to enlarge it until it is resized.
// Keys and mouse reports are read and decoded from the raw bytes; the wait
// sleeps in poll() until input, the next tick or the end of a lone Esc's wait.
//
// SIGINT, SIGTERM and SIGHUP make the next wait report a Terminate event, so that
// the program unwinds to main; a second one ends the process at once. A crash
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or SIGQUIT restores the terminal
// before the process dies; so does exit(). The destructor restores it on every other way out.
// Only one terminal can be open at a time (signals belong to the process).
class NcursesTerminal : public console::Terminal {
  public:
    // Opens the terminal on standard input and output. Null with a reason when
    // they are not a terminal or it cannot be used.
    static std::unique_ptr<NcursesTerminal> open(std::string& error);

    ~NcursesTerminal() override;
    NcursesTerminal(const NcursesTerminal&) = delete;
    NcursesTerminal& operator=(const NcursesTerminal&) = delete;

    void present(const console::Frame& frame) override;
    bool mouseAvailable() override { return mouse_; }
    std::optional<console::InputEvent> waitInput(std::uint64_t untilTick,
                                                 console::WaitKind kind) override;
    std::uint64_t tickCount() override;
    void sleepMicros(std::uint64_t micros) override;

    // The terminal bell (the bell speaker sounds through it).
    void ringBell();

    ColourDepth colourDepth() const { return depth_; }

  private:
    NcursesTerminal() = default;

    void setUpColours();
    bool fits() const;
    void redrawAll();
    void drawCell(int row, int col, console::Cell cell);
    void showTooSmall();
    void handleResize();
    void readInput(std::int64_t nowMs);
    void queueDecoded(std::vector<console::InputEvent> events);
    std::int64_t nowMicros() const;

    void* screen_ = nullptr;  // the curses SCREEN
    ColourDepth depth_ = ColourDepth::None;
    bool mouse_ = false;
    KeyDecoder decoder_;
    std::deque<console::InputEvent> queue_;
    std::int64_t startMicros_ = 0;

    // What the terminal shows: the cells (pointer applied) and the cursor.
    std::array<console::Cell, console::kRows * console::kCols> shown_{};
    std::optional<console::Frame> lastFrame_;
    bool needFullRedraw_ = true;
    bool tooSmallShown_ = false;
    int cursorShape_ = -1;  // the curs_set value last sent
    int rows_ = 0;
    int cols_ = 0;
    int top_ = 0;  // where row 1, column 1 is on the terminal (0-based)
    int left_ = 0;
    bool leftHeld_ = false;  // buttons as last reported to the program
    bool rightHeld_ = false;
    int terminateSeen_ = 0;
    bool inputClosed_ = false;
    std::string resetCursorShape_;
    bool blockCursorSet_ = false;
    int cursorRow_ = 0;
    int cursorCol_ = 0;
};

}  // namespace linesmith::platform
