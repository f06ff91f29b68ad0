#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "console/backend.h"
#include "platform/key_decoder.h"
#include "platform/terminal_output.h"
#include "platform/terminal_palette.h"

namespace linesmith::platform {

// The 80x25 screen on a real terminal: the terminfo library names its control strings;
// frames go out through our own writer, which sends only the changed cells. The modes the
// program sets go out with the first frame, in one write.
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
// Back from a stop (Ctrl-Z), the screen is drawn whole again.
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
    std::optional<console::InputEvent> waitInputMicros(std::uint64_t micros,
                                                       console::WaitKind kind) override;
    std::uint64_t tickCount() override;
    void sleepMicros(std::uint64_t micros) override;

    // The terminal bell (the bell speaker sounds through it).
    void ringBell();

    ColorDepth colorDepth() const { return depth_; }

  private:
    NcursesTerminal() = default;

    void setUpColors();
    void readSize();
    void handleResize();
    // Writes the bytes, after the start-up's mode strings while they have not gone out.
    void send(std::string bytes);
    void readInput(std::int64_t nowMs);
    // Waits as waitInput does, until the monotonic time `deadline` (microseconds).
    std::optional<console::InputEvent> waitUntil(std::int64_t deadline);
    void queueDecoded(std::vector<console::InputEvent> events);
    std::int64_t nowMicros() const;

    void* term_ = nullptr;  // the terminfo library's TERMINAL
    int rows_ = 0;
    int cols_ = 0;
    std::string pending_;  // the start-up's mode strings until the first write
    ColorDepth depth_ = ColorDepth::None;
    bool mouse_ = false;
    KeyDecoder decoder_;
    std::deque<console::InputEvent> queue_;
    std::int64_t startMicros_ = 0;

    std::optional<ScreenWriter> writer_;
    std::optional<console::Frame> lastFrame_;
    bool leftHeld_ = false;  // buttons as last reported to the program
    bool rightHeld_ = false;
    int terminateSeen_ = 0;
    bool inputClosed_ = false;
    std::string resetCursorShape_;
    std::string bell_;
    std::string reset_;
    std::string leave_;  // the keypad and the alternate screen left
};

}  // namespace linesmith::platform
