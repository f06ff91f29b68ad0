// A small program on the real terminal backend, driven by the tmux test: it draws
// a frame, colours and CP437 characters, echoes the keys and clicks it receives,
// and runs a clock as the data-entry screens do. With --stats FILE it writes, at
// the end, the processor time it used and the bytes each clock second sent.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "console/backend.h"
#include "platform/key_decoder.h"
#include "platform/terminal.h"

namespace {

using linesmith::console::Frame;
using linesmith::console::InputEvent;
using linesmith::console::kCols;

// Columns count from 1, and text that runs past the last one is clipped, not wrapped. Looping over
// unsigned char keeps codes above 127 positive where plain char is signed.
void put(Frame& f, int row, int col, const std::string& text, int attr) {
    for (unsigned char ch : text) {
        if (col > kCols) {
            break;
        }
        f.at(row, col++) = {ch, static_cast<std::uint8_t>(attr)};
    }
}

// Bytes this process has written with write(2) so far (all of it goes to the terminal).
long long bytesWritten() {
    // Linux lists one "name: value" pair a line here, and wchar counts the bytes passed to write
    // calls. Where the file cannot be read, the result is -1.
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value) {
        if (name == "wchar:") {
            return value;
        }
    }
    return -1;
}

// User and system time together. The microseconds are added before the division, so 700000 and
// 600000 give 1300 ms and the carry is not lost.
long long cpuMillis() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000LL +
           (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000;
}

// The clock text of the data-entry screens: "hh:mm:ss am".
std::string clockText(int seconds) {
    // The count may run past midnight, so hours wrap at 24.
    int h = seconds / 3600 % 24;
    int m = seconds / 60 % 60;
    int s = seconds % 60;
    // Hours 0 and 12 both show as 12: 0 seconds gives "12:00:00 am", and 46805 gives "01:00:05
    // pm".
    int h12 = h % 12 == 0 ? 12 : h % 12;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d %s", h12, m, s, h < 12 ? "am" : "pm");
    return buf;
}

// Attributes are PC text-mode bytes: the foreground in the low four bits, the background times 16,
// and 128 for blinking. So 31 is 16 + 15, white on blue, and 79 is 4 * 16 + 15, white on red.
void drawStatic(Frame& f) {
    for (auto& cell : f.cells) {
        cell = {32, 7};
    }
    for (int col = 1; col <= kCols; ++col) {
        f.at(1, col) = {32, 31};
    }
    put(f, 1, 3, "Linesmith terminal demo", 31);
    // A double-line frame in white on red (style 2 of the frame operation).
    const int r1 = 3, c1 = 5, r2 = 7, c2 = 30;
    for (int col = c1; col <= c2; ++col) {
        // CP437 205 is the double horizontal line and 186 the vertical one. These rows run over
        // the corners too, so the corner characters have to be set after them.
        f.at(r1, col) = {205, 71};
        f.at(r2, col) = {205, 71};
    }
    for (int row = r1 + 1; row < r2; ++row) {
        f.at(row, c1) = {186, 71};
        f.at(row, c2) = {186, 71};
        for (int col = c1 + 1; col < c2; ++col) {
            f.at(row, col) = {32, 71};
        }
    }
    f.at(r1, c1) = {201, 71};
    f.at(r1, c2) = {187, 71};
    f.at(r2, c1) = {200, 71};
    f.at(r2, c2) = {188, 71};
    put(f, 5, 8, "Frame in white on red", 79);
    // Colour swatches: the sixteen foregrounds on black, the eight backgrounds.
    put(f, 9, 5, "FG:", 7);
    for (int c = 0; c < 16; ++c) {
        // Character 219 is a full block, so the cell shows its foreground colour alone.
        put(f, 9, 9 + 2 * c, std::string(1, static_cast<char>(219)), c);
    }
    put(f, 10, 5, "BG:", 7);
    for (int b = 0; b < 8; ++b) {
        // Each swatch is four cells wide, matching the step of four columns. Background 4 gets 15
        // + 64 = 79.
        put(f, 10, 9 + 4 * b, "  " + std::to_string(b) + " ", 15 + 16 * b);
    }
    put(f, 11, 5, "BLINK", 128 + 15);
    put(f, 11, 12, "menu key", 23);
    put(f, 11, 22, "F10", 112);
    std::string symbols;
    // The cast can make 219 negative in a signed char; put() reads it back as unsigned and
    // restores the code.
    for (int code : {17, 16, 24, 25, 176, 177, 178, 219, 3, 127, 130}) {
        symbols += static_cast<char>(code);
    }
    put(f, 13, 5, "CP437: " + symbols, 7);
    put(f, 20, 1, "Keys:", 14);
}

}  // namespace

int main(int argc, char** argv) {
    std::string statsFile;
    bool stubborn = false;  // goes on after a Terminate, like a program stuck elsewhere
    for (int i = 1; i < argc; ++i) {
        // A --stats without a file name after it is ignored, as are unknown arguments.
        if (std::strcmp(argv[i], "--stats") == 0 && i + 1 < argc) {
            statsFile = argv[++i];
        } else if (std::strcmp(argv[i], "--stubborn") == 0) {
            stubborn = true;
        }
    }
    std::string error;
    auto terminal = linesmith::platform::NcursesTerminal::open(error);
    if (!terminal) {
        std::fprintf(stderr, "terminal_demo: %s\n", error.c_str());
        return 2;
    }
    Frame frame;
    drawStatic(frame);
    std::string log;
    const std::time_t started = std::time(nullptr);
    std::tm local{};
    localtime_r(&started, &local);
    int clockSeconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // Due at once, so the first pass already draws the clock, one second after the start time.
    std::uint64_t nextClockTick = terminal->tickCount();
    std::vector<long long> clockBytes;
    // -1 means no earlier reading, so the first clock second only sets the mark and adds nothing
    // to the list.
    long long lastBytes = -1;
    bool terminated = false;
    bool wasLeft = false;
    bool wasRight = false;
    // Read after the terminal is open and the frame drawn, so start-up is not counted.
    const long long cpuAtStart = cpuMillis();
    const std::uint64_t startTick = terminal->tickCount();

    for (bool running = true; running;) {
        bool clockMoved = false;
        if (terminal->tickCount() >= nextClockTick) {
            clockSeconds += 1;
            // At about 18.2 ticks a second, 18 ticks stand for one second. The step is added to
            // the time that was due, not to the present one, so a late pass does not push later
            // seconds back.
            nextClockTick += 18;
            put(frame, 23, 68, clockText(clockSeconds), 15);
            clockMoved = true;
        }
        // Padding to 74 cells from column 7 reaches column 80 and wipes what a longer earlier log
        // left behind.
        put(frame, 20, 7,
            log +
                std::string(
                    static_cast<std::size_t>(std::max(0, 74 - static_cast<int>(log.size()))), ' '),
            15);
        frame.cursorVisible = true;
        frame.cursorRow = 20;
        frame.cursorCol = std::min(80, 7 + static_cast<int>(log.size()));
        terminal->present(frame);
        if (clockMoved) {
            // Read right after the frame is sent, so the difference covers everything written
            // since the last clock second, echoed keys included.
            long long now = bytesWritten();
            if (lastBytes >= 0) {
                clockBytes.push_back(now - lastBytes);
            }
            lastBytes = now;
        }
        // The wait ends at the next tick at the latest, which keeps the clock moving without a
        // busy loop.
        auto event =
            terminal->waitInput(terminal->tickCount() + 1, linesmith::console::WaitKind::Input);
        if (!event) {
            continue;
        }
        if (event->kind == InputEvent::Kind::Terminate) {
            // Noted even when the program goes on, so the statistics show that the request
            // arrived.
            terminated = true;
            if (stubborn) {
                continue;
            }
            break;
        }
        std::string item;
        if (event->kind == InputEvent::Kind::Mouse) {
            frame.pointerVisible = terminal->mouseAvailable();
            frame.pointerRow = event->mouse.row;
            frame.pointerCol = event->mouse.col;
            // Only the change from up to down is logged, so a held or dragged button gives one
            // item. If both buttons go down in one event, just the left is logged.
            if (event->mouse.left && !wasLeft) {
                item = "L(" + std::to_string(event->mouse.row) + "," +
                       std::to_string(event->mouse.col) + ")";
            } else if (event->mouse.right && !wasRight) {
                item = "R(" + std::to_string(event->mouse.row) + "," +
                       std::to_string(event->mouse.col) + ")";
            }
            wasLeft = event->mouse.left;
            wasRight = event->mouse.right;
        } else if (event->key == "q") {
            running = false;
        } else if (event->key == "!") {
            std::exit(1);  // a way out that skips every destructor
        } else {
            item = linesmith::console::keyName(event->key);
        }
        if (!item.empty()) {
            log += (log.empty() ? "" : " ") + item;
            // The oldest characters go first, even in the middle of an item. At 70 characters the
            // cursor stands in column 77, still on the row.
            if (log.size() > 70) {
                log.erase(0, log.size() - 70);
            }
        }
    }
    // Both figures are taken before the terminal is closed: the tick count comes from it, and the
    // cost of closing stays out. 182 ticks make 10 seconds.
    const long long cpu = cpuMillis() - cpuAtStart;
    const double seconds = static_cast<double>(terminal->tickCount() - startTick) / 18.2;
    terminal.reset();
    if (!statsFile.empty()) {
        std::ofstream out(statsFile);
        // One name and its value a line, with terminated as 0 or 1; the last line holds the byte
        // counts in clock order and may be empty after its name.
        out << "cpu_ms " << cpu << "\nseconds " << seconds << "\nterminated " << terminated
            << "\nclock_bytes";
        for (long long b : clockBytes) {
            out << ' ' << b;
        }
        out << "\n";
    }
    return 0;
}
