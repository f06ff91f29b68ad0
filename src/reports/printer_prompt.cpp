#include "reports/printer_prompt.h"

#include <array>
#include <cstdint>

#include "console/console.h"
#include "console/window.h"

namespace linesmith::reports {

namespace {

using console::Console;
constexpr int kLeftCol = 43;
constexpr int kRightCol = 76;
constexpr int kTextCol = 47;
constexpr int kChoiceCol = 46;
constexpr int kChoiceCancelledCol = 45;
constexpr int kCancelledTicks = 10;

// The window opens from its centre in four steps: the filled part of the middle row and
// the frame around it.
struct OpeningStep {
    int fillLeft;
    int fillRight;
    int frameLeft;
    int frameRight;
};
constexpr std::array<OpeningStep, 4> kOpening{{
    {57, 59, 56, 60},
    {53, 63, 52, 64},
    {49, 68, 48, 69},
    {44, 73, 43, 74},
}};

enum class Waited { Ready, Cancelled, TimedOut, Quit };

// The colours left in force: those of the screen under the window, black (base 0) or blue.
console::Role afterPrompt(int base) {
    return base == 0 ? console::attr::kNormal : console::attr::kMenuBackground;
}

void restoreArea(Console& con, int base) {
    con.mouseHide();
    con.restoreRect(base + 21, kLeftCol, base + 24, kRightCol);
    con.mouseShow();
}

void openWindow(Console& con, int base) {
    const int top = base + 21;
    const int middle = base + 22;
    const int bottom = base + 23;
    con.setColor(console::attr::kBrightPanel);
    con.mouseHide();
    for (const OpeningStep& step : kOpening) {
        con.fillRect(middle, step.fillLeft, middle, step.fillRight, console::attr::kBrightPanel);
        con.drawFrame(top, step.frameLeft, bottom, step.frameRight, console::frame::kDouble,
                      console::attr::kBrightPanel);
        con.waitTicks(1);
    }
    con.playMusic(kBuzzMusic);
    con.drawFrame(top, kOpening.back().frameLeft, bottom, kOpening.back().frameRight,
                  console::frame::kDouble, console::attr::kBrightPanel);
    con.mouseShow();

    // The shadow right of and below the window.
    console::drawGreyShadow(con,
                            {top, kOpening.back().frameLeft, bottom, kOpening.back().frameRight});

    con.locate(middle, kTextCol, 0);
    con.setColor(console::attr::kBlinkingOnPanel);
    con.writeText(kNotReadyText);
}

void showMessage(Console& con, int row, int col, std::string_view text) {
    con.locate(row, col);
    con.setColor(console::attr::kBrightPanel);
    con.writeText(text);
}

// Sleeps until a key or a click arrives or the next tick comes, whichever is first: the
// waiting phase tests the printer and the time once a tick.
void waitForInputOrTick(Console& con) {
    con.present();
    if (auto event = con.terminal().waitInput(con.tickCount() + 1, console::WaitKind::Input)) {
        con.input().feed(*event);
    }
    con.serviceTicks();
}

// Polls the keyboard and tests the printer once a tick until it is ready, Esc is pressed
// or the time runs out. Between polls it sleeps until a key comes or the next tick.
Waited waitForPrinter(Console& con, int base, std::uint64_t start) {
    for (;;) {
        const std::string key = con.pollKey();
        if (key == console::kEsc) {
            showMessage(con, base + 22, kTextCol, kCancelledText);
            con.waitTicks(kCancelledTicks);
            return Waited::Cancelled;
        }
        if (key == console::kF10) {
            return Waited::Quit;
        }
        if (con.tickCount() - start >= kReadyWaitTicks) {
            return Waited::TimedOut;
        }
        if (con.printerReady(1)) {
            return Waited::Ready;
        }
        waitForInputOrTick(con);
    }
}

}  // namespace

std::optional<PrintAnswer> printerPrompt(Console& con, int base) {
    con.mouseHide();
    con.saveRect(base + 21, kLeftCol, base + 24, kRightCol);

    std::optional<PrintAnswer> answer = PrintAnswer::Print;
    for (;;) {
        con.mouseShow();
        if (con.printerReady(1)) {
            // Ready at once: nothing was drawn (or the area was restored before the retry).
            con.setColor(afterPrompt(base));
            return PrintAnswer::Print;
        }
        // The eight seconds count from the moment the window starts to open.
        const std::uint64_t start = con.tickCount();
        openWindow(con, base);

        const Waited waited = waitForPrinter(con, base, start);
        if (waited == Waited::Ready) {
            answer = PrintAnswer::Print;
            break;
        }
        if (waited == Waited::Cancelled) {
            answer = PrintAnswer::Cancelled;
            break;
        }
        if (waited == Waited::Quit) {
            answer = std::nullopt;
            break;
        }

        // Eight seconds passed: Enter tries again, Esc gives up; other keys do nothing.
        showMessage(con, base + 22, kChoiceCol, kChoiceText);
        std::string key;
        do {
            key = con.waitKey().key;
        } while (key != console::kEnter && key != console::kEsc && key != console::kF10);
        if (key == console::kF10) {
            answer = std::nullopt;
            break;
        }
        if (key == console::kEsc) {
            showMessage(con, base + 22, kChoiceCancelledCol, kChoiceCancelledText);
            con.waitTicks(kCancelledTicks);
            answer = PrintAnswer::Cancelled;
            break;
        }
        con.mouseHide();
        con.restoreRect(base + 21, kLeftCol, base + 24, kRightCol);
    }

    restoreArea(con, base);
    con.setColor(afterPrompt(base));
    return answer;
}

}  // namespace linesmith::reports
