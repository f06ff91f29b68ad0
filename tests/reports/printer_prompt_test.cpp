/*
 * Drives the printer step with scripted keys and a virtual clock, and checks its answer, its
 * sounds and the screen it leaves behind. A test usually draws a known background, sets when the
 * printer becomes ready, queues waits and keys, and then makes the one blocking call. Afterwards
 * it searches the recorded frames for messages and compares the screen with the saved one. Waits
 * and keys must be queued before the call, since nothing else can feed it while it runs. The last
 * test does the same with a real FIFO in place of the fixture's printer.
 */
#include "reports/printer_prompt.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "console/input.h"
#include "platform/printer.h"
#include "reports/plain_print.h"
#include "reports_fixture.h"

namespace linesmith::reports {
namespace {

using testing::frameText;
namespace fs = std::filesystem;

// drawBackground has to run before the prompt and expectRestored after it, as the second compares
// with the frame the first saved.
class PrinterPromptTest : public testing::ReportsTest {
  protected:
    // Something under the window to be restored.
    void drawBackground() {
        console_.setColor(console::attr::kMenuBackground);
        console_.clearScreen();
        for (int row = 1; row <= 25; ++row) {
            console_.locate(row, 1);
            // Gives each of the 25 rows its own letter, 'b' in row 1 up to 'z' in row 25, so text
            // put back in the wrong row is noticed.
            console_.writeText(std::string(80, static_cast<char>('a' + row % 26)));
        }
        // Saved after the drawing is finished, as a copy that later output does not touch.
        before_ = console_.screen().frame();
    }
    // Counts the 110 Hz tones. The prompt sounds one each time its window opens, so this is also
    // the number of openings.
    int buzzes() const {
        const auto hz = speaker_.frequencies();
        return static_cast<int>(std::count(hz.begin(), hz.end(), 110));
    }
    // The first tick at which the text was shown at (row, col), and the last tick of it.
    std::pair<std::int64_t, std::int64_t> shownTicks(int row, int col,
                                                     std::string_view text) const {
        // -1 means the text was never shown. Otherwise the end is the tick of the frame after the
        // last one with the text, or the present tick if none follows: shown at 30 and replaced at
        // 41 gives {30, 41}. If it was shown twice, the gap is included.
        std::int64_t first = -1;
        std::int64_t last = -1;
        const auto& shown = terminal_.shown();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (frameText(shown[i].frame, row, col, static_cast<int>(text.size())) == text) {
                if (first < 0) {
                    first = static_cast<std::int64_t>(shown[i].tick);
                }
                last = i + 1 < shown.size() ? static_cast<std::int64_t>(shown[i + 1].tick)
                                            : static_cast<std::int64_t>(terminal_.clock().ticks());
            }
        }
        return {first, last};
    }
    bool everShown(int row, int col, std::string_view text) const {
        return shownTicks(row, col, text).first >= 0;
    }
    void expectRestored() const {
        const console::Frame& now = console_.screen().frame();
        for (int row = 1; row <= 25; ++row) {
            for (int col = 1; col <= 80; ++col) {
                // Ends this helper at the first difference; the calling test goes on.
                ASSERT_EQ(now.at(row, col), before_.at(row, col)) << row << "," << col;
            }
        }
    }
    console::Frame before_;
};

TEST_F(PrinterPromptTest, ReadyPrinterPrintsWithoutDrawingAnything) {
    drawBackground();
    printer_.setReady(true);
    EXPECT_EQ(printerPrompt(console_, 0), PrintAnswer::Print);
    expectRestored();
    EXPECT_TRUE(speaker_.frequencies().empty());
    // The normal colour must be set even when no window was drawn, although drawBackground left
    // another one.
    EXPECT_EQ(console_.screen().currentAttribute(), attributeOf(console::attr::kNormal));
}

TEST_F(PrinterPromptTest, PrinterSwitchedOnWithinEightSecondsPrintsWithoutAKey) {
    drawBackground();
    printer_.setReady(false);
    printer_.setReadyFromTick(100, true);
    // Longer than needed: the prompt has to return soon after tick 100 without using up the wait,
    // which the upper bound of 110 checks.
    terminal_.wait(300);  // the user only waits
    EXPECT_EQ(printerPrompt(console_, 0), PrintAnswer::Print);
    EXPECT_GE(terminal_.clock().ticks(), 100u);
    EXPECT_LT(terminal_.clock().ticks(), 110u);
    EXPECT_EQ(buzzes(), 1);
    EXPECT_TRUE(everShown(22, 47, kNotReadyText));
    // The printer came on during the first wait, so the choice between Enter and Esc must not
    // appear.
    EXPECT_FALSE(everShown(22, 46, kChoiceText));
    expectRestored();
}

TEST_F(PrinterPromptTest, WindowOpensAtItsPlaceWithItsColors) {
    drawBackground();
    printer_.setReady(false);
    terminal_.key(console::kEsc);
    EXPECT_EQ(printerPrompt(console_, 1), PrintAnswer::Cancelled);
    // The frame as it stood when the window was fully open, base 1: rows 22-25.
    const auto& shown = terminal_.shown();
    // Takes the first frame with the message in place. With base 1 the text is in row 23, one row
    // lower than with base 0.
    auto open = std::find_if(shown.begin(), shown.end(), [](const auto& s) {
        return frameText(s.frame, 23, 47, static_cast<int>(kNotReadyText.size())) == kNotReadyText;
    });
    ASSERT_NE(open, shown.end());
    const console::Frame& f = open->frame;
    // Three corners of the frame: the window covers rows 22 to 24 and columns 43 to 74, so its
    // shadow falls in column 75 and row 25.
    EXPECT_EQ(f.at(22, 43).ch, 201);
    EXPECT_EQ(f.at(22, 74).ch, 187);
    EXPECT_EQ(f.at(24, 43).ch, 200);
    // 79 is 64 + 15, the colours of the message below without the 128 that makes it blink.
    EXPECT_EQ(f.at(23, 43).attr, 79);
    EXPECT_EQ(f.at(23, 47).attr, 128 + 64 + 15);  // blinking bright white on red
    EXPECT_EQ(f.at(23, 75).attr, 8);              // shadow right
    EXPECT_EQ(f.at(25, 45).attr, 8);              // shadow below
    // The shadow is set off to the right: column 44 of the row below keeps its colour, and the row
    // above the window is untouched.
    EXPECT_EQ(f.at(25, 44).attr, before_.at(25, 44).attr);
    EXPECT_EQ(f.at(21, 50), before_.at(21, 50));
    // Colours 7 on the base after the prompt.
    EXPECT_EQ(console_.screen().currentAttribute(), 7 + 16);
}

TEST_F(PrinterPromptTest, EscWhileWaitingCancelsAfterTenTicksOfItsMessage) {
    drawBackground();
    printer_.setReady(false);
    terminal_.wait(20);
    terminal_.key(console::kEsc);
    EXPECT_EQ(printerPrompt(console_, 0), PrintAnswer::Cancelled);
    // The end of the span is the tick at which the message was replaced, so the difference is the
    // time the user could read it.
    const auto [first, last] = shownTicks(22, 47, kCancelledText);
    ASSERT_GE(first, 0);
    EXPECT_GE(last - first, 10);
    EXPECT_EQ(buzzes(), 1);
    expectRestored();
}

TEST_F(PrinterPromptTest, AfterEightSecondsEnterRetriesAndEscGivesUp) {
    drawBackground();
    printer_.setReady(false);
    // 200 ticks outlast the first wait, so the keys meet the choice. Enter tries the printer
    // again, finds it still off and starts a second full wait, which needs the second 200 before
    // Esc.
    terminal_.wait(200);
    terminal_.key("x");  // ignored without a sound
    terminal_.key(console::kEnter);
    terminal_.wait(200);
    terminal_.key(console::kEsc);
    EXPECT_EQ(printerPrompt(console_, 0), PrintAnswer::Cancelled);

    const auto [choiceFrom, choiceTo] = shownTicks(22, 46, kChoiceText);
    ASSERT_GE(choiceFrom, 0);
    EXPECT_GE(choiceFrom, kReadyWaitTicks);
    EXPECT_LE(choiceFrom, kReadyWaitTicks + 8);  // the window took a few ticks to open
    EXPECT_EQ(buzzes(), 2);                      // the window opened again after Enter
    EXPECT_FALSE(beeped());
    // Esc at the choice has its own message, in column 45; Esc during the first wait shows another
    // one in column 47.
    EXPECT_TRUE(everShown(22, 45, kChoiceCancelledText));
    expectRestored();
}

TEST_F(PrinterPromptTest, EnterAfterThePrinterCameOnPrints) {
    drawBackground();
    printer_.setReady(false);
    // Tick 180 lies after the choice has appeared and before Enter at 200. The single buzz shows
    // that Enter found the printer ready and did not open the window again.
    printer_.setReadyFromTick(180, true);
    terminal_.wait(200);
    terminal_.key(console::kEnter);
    EXPECT_EQ(printerPrompt(console_, 0), PrintAnswer::Print);
    EXPECT_EQ(buzzes(), 1);
    expectRestored();
}

TEST_F(PrinterPromptTest, F10GivesUpAndRestoresTheScreen) {
    drawBackground();
    printer_.setReady(false);
    terminal_.wait(200);
    terminal_.key(console::kF10);
    // An empty answer keeps F10 apart from Esc, which gives Cancelled; printWeekBets turns the two
    // into Quit and End.
    EXPECT_EQ(printerPrompt(console_, 0), std::nullopt);
    expectRestored();
}

// LINESMITH_PRINT_FILE naming a FIFO: with nobody reading it the printer step shows its
// window instead of freezing in open(); a reader that comes while the choice waits makes
// Enter print into it, and Esc gives up as with any printer.
class FifoPrinter : public console::Printer {
  public:
    FifoPrinter(fs::path fifo, const platform::VirtualClock& clock, std::uint64_t readerTick)
        : fifo_(std::move(fifo)), file_(fifo_.string()), clock_(clock), readerTick_(readerTick) {}
    ~FifoPrinter() override {
        if (reader_ >= 0) {
            ::close(reader_);
        }
    }
    bool ready() override {
        // The reader is opened before the file printer is asked, so the same call already sees it.
        // If open fails, reader_ stays -1 and the next call tries again.
        if (reader_ < 0 && clock_.ticks() >= readerTick_) {
            // O_NONBLOCK lets a FIFO be opened for reading with no writer there; without it the
            // test would hang here, and later in read.
            reader_ = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        }
        return file_.ready();
    }
    bool print(std::string_view bytes) override { return file_.print(bytes); }
    std::string readAll() const {
        std::string out;
        char buffer[256];
        // Stops at 0, when no writer is left, and at -1, when nothing is waiting. The bytes stay
        // in the FIFO after the writer closes because reader_ is still open.
        for (ssize_t n; (n = ::read(reader_, buffer, sizeof buffer)) > 0;) {
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }

  private:
    // Must stay declared before file_: members are built in this order, and file_ takes its path
    // from fifo_, the parameter having been moved from.
    fs::path fifo_;
    platform::FilePrinter file_;
    const platform::VirtualClock& clock_;
    std::uint64_t readerTick_;
    int reader_ = -1;
};

TEST_F(PrinterPromptTest, FifoWithoutReaderIsNotReadyThenRetriedOrCancelled) {
    const fs::path fifo = dir_ / "printer.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Both rounds use the one FIFO, since mkfifo fails on an existing path. The printer's
    // destructor closes the reader, so the second round starts without one.
    for (const bool readerComes : {true, false}) {
        testing::RecordingTerminal terminal;
        platform::HeadlessSpeaker speaker{terminal.clock()};
        // ~0ull is the highest possible tick, so in the second round ready() never opens a reader.
        FifoPrinter printer(fifo, terminal.clock(), readerComes ? 180 : ~0ull);
        console::Console con{terminal, speaker, printer, system_};
        terminal.wait(200);
        terminal.key(readerComes ? console::kEnter : console::kEsc);

        const std::optional<PrintAnswer> answer = printPage(con, "analysis\n");
        bool notReadyShown = false;
        bool choiceShown = false;
        for (const auto& shown : terminal.shown()) {
            // The flags are gathered over all frames because the two texts take turns in nearly
            // the same cells.
            notReadyShown = notReadyShown || frameText(shown.frame, 22, 47, 24) == kNotReadyText;
            choiceShown =
                choiceShown ||
                frameText(shown.frame, 22, 46, static_cast<int>(kChoiceText.size())) == kChoiceText;
        }
        EXPECT_TRUE(notReadyShown) << readerComes;
        EXPECT_TRUE(choiceShown) << readerComes;
        if (readerComes) {
            EXPECT_EQ(answer, PrintAnswer::Print);
            EXPECT_EQ(printer.readAll(), "analysis\n");
        } else {
            EXPECT_EQ(answer, PrintAnswer::Cancelled);
        }
    }
}

}  // namespace
}  // namespace linesmith::reports
