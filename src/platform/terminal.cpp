#include "platform/terminal.h"

// Only the terminfo library: the program draws its own frames, so curses' screens and
// windows would be set up (and zeroed) for nothing.
#include <curses.h>
#include <term.h>
// term.h names every capability as a macro; these would shadow ordinary words.
#undef lines
#undef columns
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>

#include "console/keys.h"
#include "platform/cp437.h"
#include "platform/end_request.h"

namespace linesmith::platform {
namespace {

using console::Cell;
using console::kCols;
using console::kRows;

// Mouse reporting: presses and releases, every motion (the text pointer follows
// the mouse), in the SGR form that has no limit on the coordinates.
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";

// What the signal handlers need. Signals belong to the whole process, so this is
// the one process-wide state; only the open terminal sets it.
struct SignalState {
    volatile sig_atomic_t terminateRequests = 0;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t continued = 0;  // back from Ctrl-Z: curses repainted
    int wakeRead = -1;
    int wakeWrite = -1;
    int ttyFd = -1;
    termios saved{};
    bool haveSaved = false;
    termios program{};  // the modes the program runs in
    bool haveProgram = false;
    char restore[512] = {};
    std::size_t restoreLength = 0;
    char enter[512] = {};  // what sets the terminal up again after a stop
    std::size_t enterLength = 0;
};
SignalState gSignals;
std::atomic<bool> gOpen{false};

constexpr int kTerminateSignals[] = {SIGINT, SIGTERM, SIGHUP};
// The rest of the signals handled end the process as they would, after the
// terminal is restored: crashes, and Ctrl-\ (SIGQUIT).
// So do the signals whose default is to end the process (timers, the user signals, a CPU
// limit), unless they were already ignored. A broken pipe or a file over its size limit
// is ignored instead: the write then fails and is reported like any other failed write.
constexpr int kHandled[] = {
    SIGINT,  SIGTERM,   SIGHUP,  SIGWINCH, SIGCONT, SIGSEGV, SIGBUS,  SIGFPE,
    SIGILL,  SIGABRT,   SIGQUIT, SIGTRAP,  SIGSYS,  SIGALRM, SIGUSR1, SIGUSR2,
    SIGXCPU, SIGVTALRM, SIGPROF, SIGPIPE,  SIGXFSZ, SIGPWR,  SIGIO,
};
constexpr int kIgnored[] = {SIGPIPE, SIGXFSZ};
constexpr int kEndingUnlessIgnored[] = {
    SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGPWR, SIGIO,
};

template <std::size_t N>
bool listed(const int (&list)[N], int sig) {
    return std::find(std::begin(list), std::end(list), sig) != std::end(list);
}

// The handlers from before the terminal opened: put back on closing, and called after the
// restore on a crash.
struct sigaction gPrevious[std::size(kHandled)];
struct sigaction gPreviousStop;

void wake() {
    if (gSignals.wakeWrite >= 0) {
        const char byte = 1;
        ssize_t ignored = write(gSignals.wakeWrite, &byte, 1);
        (void)ignored;
    }
}

// Async-signal-safe: the bytes that end mouse reporting, colours and the
// alternate screen, and the terminal modes from before the program started.
void emergencyRestore() {
    if (gSignals.ttyFd < 0) {
        return;
    }
    ssize_t ignored = write(gSignals.ttyFd, gSignals.restore, gSignals.restoreLength);
    (void)ignored;
    if (gSignals.haveSaved) {
        tcsetattr(gSignals.ttyFd, TCSANOW, &gSignals.saved);
    }
}

// A program that calls exit() with the terminal open still leaves it usable.
void restoreAtExit() {
    emergencyRestore();
}

void reraiseWithPrevious(int sig) {
    for (std::size_t i = 0; i < std::size(kHandled); ++i) {
        if (kHandled[i] == sig) {
            sigaction(sig, &gPrevious[i], nullptr);
        }
    }
    // A previous handler that was our own or the default: die as the signal says.
    raise(sig);
}

void onTerminate(int sig) {
    int saved = errno;
    if (gSignals.terminateRequests > 0) {
        // Asked again while the program did not stop: stop now, terminal restored.
        emergencyRestore();
        signal(sig, SIG_DFL);
        raise(sig);
    }
    gSignals.terminateRequests = gSignals.terminateRequests + 1;
    gEndRequested.store(true, std::memory_order_relaxed);
    wake();
    errno = saved;
}

void onResize(int) {
    int saved = errno;
    gSignals.resized = 1;
    wake();
    errno = saved;
}

// Back from a stop, whatever the terminal showed meanwhile is drawn over.
void onContinue(int) {
    int saved = errno;
    gSignals.continued = 1;
    wake();
    errno = saved;
}

void install(int sig, void (*handler)(int), struct sigaction* previous = nullptr);

// Ctrl-Z: the terminal as it was before the program, then the stop itself; on `fg`, the
// program's modes and screen again.
void onStop(int sig) {
    int saved = errno;
    emergencyRestore();
    signal(sig, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, sig);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(sig);
    // Continued.
    install(sig, onStop);
    if (gSignals.ttyFd >= 0) {
        if (gSignals.haveProgram) {
            tcsetattr(gSignals.ttyFd, TCSADRAIN, &gSignals.program);
        }
        ssize_t ignored = write(gSignals.ttyFd, gSignals.enter, gSignals.enterLength);
        (void)ignored;
    }
    gSignals.continued = 1;
    wake();
    errno = saved;
}

void onCrash(int sig) {
    emergencyRestore();
    gSignals.ttyFd = -1;
    reraiseWithPrevious(sig);
}

void install(int sig, void (*handler)(int), struct sigaction* previous) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    if (handler == onCrash) {
        sa.sa_flags = SA_NODEFER;
    }
    sigaction(sig, &sa, previous);
}

// A terminfo string, without padding marks ("$<5>"), or empty.
// A terminfo string without padding marks ("$<5>"), or empty.
std::string withoutPadding(const char* s) {
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) {
        return {};
    }
    std::string out;
    for (const char* p = s; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

// A terminfo string by its name, or empty. The standard ones are read from the entry
// directly: the library's own lookup compares the name with every name it knows.
std::string capability(const char* name) {
    const std::pair<const char*, const char*> standard[] = {
        {"cup", cursor_address},
        {"hpa", column_address},
        {"cuf", parm_right_cursor},
        {"cub1", cursor_left},
        {"sc", save_cursor},
        {"rc", restore_cursor},
        {"setaf", set_a_foreground},
        {"setab", set_a_background},
        {"setf", set_foreground},
        {"setb", set_background},
        {"sgr0", exit_attribute_mode},
        {"bold", enter_bold_mode},
        {"blink", enter_blink_mode},
        {"rev", enter_reverse_mode},
        {"clear", clear_screen},
        {"el", clr_eol},
        {"rep", repeat_char},
        {"civis", cursor_invisible},
        {"cnorm", cursor_normal},
        {"cvvis", cursor_visible},
        {"rmam", exit_am_mode},
        {"smam", enter_am_mode},
        {"smcup", enter_ca_mode},
        {"rmcup", exit_ca_mode},
        {"smkx", keypad_xmit},
        {"rmkx", keypad_local},
        {"bel", bell},
        {"kmous", key_mouse},
        {"kf1", key_f1},
        {"kf2", key_f2},
        {"kf3", key_f3},
        {"kf4", key_f4},
        {"kf10", key_f10},
        {"kcuu1", key_up},
        {"kcud1", key_down},
        {"kent", key_enter},
    };
    for (const auto& [known, text] : standard) {
        if (known[0] == name[0] && std::strcmp(known, name) == 0) {
            return withoutPadding(text);
        }
    }
    return withoutPadding(tigetstr(const_cast<char*>(name)));
}

std::int64_t monotonicMicros() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

// Ticks run at 18.2 a second, 91 every 5 seconds.
constexpr std::int64_t kTickNumerator = 91;
constexpr std::int64_t kTickDenominatorMicros = 5'000'000;

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string withParameters(const std::string& cap, int a, int b = 0) {
    const char* s = cap.empty() ? nullptr : tiparm(cap.c_str(), a, b);
    return s == nullptr ? std::string() : std::string(s);
}

// Numbers in decimal between fixed texts ("\x1b[%i%p1%d;%p2%dH"), the form of most
// terminals' motions: found by formatting samples through terminfo, so that a motion is then
// put together without running terminfo's interpreter each time.
struct DecimalForm {
    std::string before;
    std::string between;
    std::string after;
    int offset = 0;  // %i: the numbers count from 1
    std::string format(int a) const { return before + std::to_string(a + offset) + after; }
    std::string format(int a, int b) const {
        return before + std::to_string(a + offset) + between + std::to_string(b + offset) + after;
    }
};

std::optional<DecimalForm> decimalForm(const std::string& cap, bool two) {
    // Two numbers that cannot be mistaken for each other or for the fixed text.
    const std::string sample = withParameters(cap, 4711, 8923);
    DecimalForm form;
    std::size_t a = sample.find("4711");
    if (a == std::string::npos) {
        a = sample.find("4712");  // %i
        form.offset = 1;
    }
    if (a == std::string::npos) {
        return std::nullopt;
    }
    form.before = sample.substr(0, a);
    if (two) {
        const std::size_t b = sample.find(form.offset == 0 ? "8923" : "8924", a + 4);
        if (b == std::string::npos) {
            return std::nullopt;
        }
        form.between = sample.substr(a + 4, b - a - 4);
        form.after = sample.substr(b + 4);
    } else {
        form.after = sample.substr(a + 4);
    }
    // Numbers of other lengths, as the form says them.
    const std::string expected = withParameters(cap, 7, 23);
    if ((two ? form.format(7, 23) : form.format(7)) != expected) {
        return std::nullopt;
    }
    return form;
}

// A parametrised capability as a function, or none when the terminal lacks it.
std::function<std::string(int)> oneParameter(const char* name) {
    std::string cap = capability(name);
    if (cap.empty()) {
        return nullptr;
    }
    if (std::optional<DecimalForm> form = decimalForm(cap, false)) {
        return [form = *form](int n) { return form.format(n); };
    }
    return [cap](int n) { return withParameters(cap, n); };
}

// A colour capability, each colour formatted once and kept.
std::function<std::string(int)> colorParameter(const char* name) {
    std::string cap = capability(name);
    if (cap.empty()) {
        return nullptr;
    }
    auto known = std::make_shared<std::array<std::string, 256>>();
    return [cap, known](int n) {
        if (n < 0 || n >= 256) {
            return withParameters(cap, n);
        }
        std::string& kept = (*known)[static_cast<std::size_t>(n)];
        if (kept.empty()) {
            kept = withParameters(cap, n);
        }
        return kept;
    };
}

TerminalStrings terminalStrings() {
    TerminalStrings s;
    std::string cup = capability("cup");
    if (std::optional<DecimalForm> form = decimalForm(cup, true)) {
        s.cursorAddress = [form = *form](int row, int col) { return form.format(row, col); };
    } else {
        s.cursorAddress = [cup](int row, int col) { return withParameters(cup, row, col); };
    }
    s.columnAddress = oneParameter("hpa");
    s.cursorRight = oneParameter("cuf");
    s.cursorLeft = capability("cub1");
    // Only the DEC pair is known to restore the rendition along with the position.
    if (capability("sc") == "\0337" && capability("rc") == "\0338") {
        s.saveCursor = "\0337";
        s.restoreCursor = "\0338";
    }
    s.foreground = colorParameter("setaf");
    s.background = colorParameter("setab");
    if (!s.foreground || !s.background) {
        // The older pair numbers colours in the VGA order, as ours are once mapped back.
        auto setf = colorParameter("setf");
        auto setb = colorParameter("setb");
        if (setf && setb) {
            s.foreground = [setf](int c) { return setf(ansiFromVga(c)); };
            s.background = [setb](int c) { return setb(ansiFromVga(c)); };
        }
    }
    s.reset = capability("sgr0");
    s.bold = capability("bold");
    s.blink = capability("blink");
    s.reverse = capability("rev");
    s.clear = capability("clear");
    s.clearToEndOfLine = capability("el");
    // rep names the character as its first parameter: used only where the rest of it repeats
    // whatever came last, so that a character of several bytes can be repeated too.
    if (std::string rep = capability("rep"); !rep.empty()) {
        const std::string a = withParameters(rep, 'a', 5);
        const std::string b = withParameters(rep, 'b', 5);
        if (a.size() > 1 && a[0] == 'a' && b[0] == 'b' && a.substr(1) == b.substr(1)) {
            // Most say the count in decimal: put together without the interpreter.
            const std::string sample = withParameters(rep, 'a', 4712).substr(1);
            DecimalForm form;
            std::size_t at = sample.find("4711");
            if (at == std::string::npos) {
                at = sample.find("4712");
                form.offset = 1;
            }
            if (at != std::string::npos) {
                form.before = sample.substr(0, at);
                form.after = sample.substr(at + 4);
                if (form.format(7) == withParameters(rep, 'a', 8).substr(1)) {
                    s.repeatLast = [form](int n) { return form.format(n); };
                }
            }
        }
        if (!s.repeatLast && a.size() > 1 && a[0] == 'a' && b[0] == 'b' &&
            a.substr(1) == b.substr(1)) {
            auto known = std::make_shared<std::array<std::string, 256>>();
            s.repeatLast = [rep, known](int n) {
                if (n < 0 || n >= 256) {
                    return withParameters(rep, 'a', n + 1).substr(1);
                }
                std::string& kept = (*known)[static_cast<std::size_t>(n)];
                if (kept.empty()) {
                    kept = withParameters(rep, 'a', n + 1).substr(1);
                }
                return kept;
            };
        }
    }
    s.hideCursor = capability("civis");
    s.normalCursor = capability("cnorm");
    s.veryVisibleCursor = capability("cvvis");
    s.autoMarginsOff = capability("rmam");
    s.autoMarginsOn = capability("smam");
    s.autoMargins = auto_right_margin;
    s.newlineGlitch = eat_newline_glitch;
    s.backColorErase = back_color_erase;
    return s;
}

}  // namespace

std::unique_ptr<NcursesTerminal> NcursesTerminal::open(std::string& error) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "standard input and output must be a terminal";
        return nullptr;
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || term[0] == '\0') {
        error = "the TERM variable does not name the terminal";
        return nullptr;
    }
    if (gOpen.exchange(true)) {
        error = "the terminal is already in use";
        return nullptr;
    }
    // No locale is set up: the frames are encoded in UTF-8 here, whatever the locale says,
    // and nothing else in the program reads it.

    int status = 0;
    if (setupterm(term, STDOUT_FILENO, &status) != OK || cur_term == nullptr) {
        gOpen = false;
        error = std::string("the terminal type \"") + term + "\" is not known";
        return nullptr;
    }
    std::unique_ptr<NcursesTerminal> t(new NcursesTerminal());
    t->term_ = cur_term;
    // Without cursor addressing every frame would run on as one stream of text.
    if (capability("cup").empty()) {
        error = std::string("the terminal type \"") + term + "\" cannot place the cursor";
        return nullptr;
    }

    // Keys one at a time as typed, unechoed, Enter as a carriage return; Ctrl-C, Ctrl-Z and
    // Ctrl-\ still signal.
    gSignals.haveSaved = tcgetattr(STDIN_FILENO, &gSignals.saved) == 0;
    if (gSignals.haveSaved) {
        termios program = gSignals.saved;
        program.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL));
        program.c_lflag |= ISIG;
        program.c_iflag &= static_cast<tcflag_t>(~ICRNL);
        program.c_oflag &= static_cast<tcflag_t>(~ONLCR);
        program.c_cc[VMIN] = 1;
        program.c_cc[VTIME] = 0;
        gSignals.program = program;
        gSignals.haveProgram = tcsetattr(STDIN_FILENO, TCSADRAIN, &program) == 0;
    }
    t->setUpColors();
    t->mouse_ = !capability("kmous").empty();

    // Keys as this terminal's terminfo entry names them, besides the built-in ones.
    const std::pair<const char*, std::string> keyCaps[] = {
        {"kf1", std::string(console::kF1)},     {"kf2", std::string(console::kF2)},
        {"kf3", std::string(console::kF3)},     {"kf4", std::string(console::kF4)},
        {"kf10", std::string(console::kF10)},   {"kcuu1", std::string(console::kUp)},
        {"kcud1", std::string(console::kDown)}, {"kent", std::string(console::kEnter)},
    };
    for (const auto& [cap, key] : keyCaps) {
        t->decoder_.addSequence(capability(cap), key);
    }

    // The alternate screen, the keypad sending what terminfo lists, the cursor hidden until
    // a frame shows it, mouse reports, and a steady block for the cursor where the terminal
    // can set its shape: sent with the first frame, in one write.
    std::string enter = capability("smcup") + capability("smkx") + capability("civis");
    if (t->mouse_) {
        enter += kMouseOn;
    }
    bool blockCursor = false;
    if (std::string setShape = capability("Ss"); !setShape.empty()) {
        if (const char* block = tiparm(setShape.c_str(), 2)) {
            enter += block;
            t->resetCursorShape_ = capability("Se");
            blockCursor = true;
        }
    }
    t->pending_ = enter;
    enter.resize(std::min(enter.size(), sizeof gSignals.enter));
    std::memcpy(gSignals.enter, enter.data(), enter.size());
    gSignals.enterLength = enter.size();

    std::string restore = kMouseOff;
    for (const char* cap : {"sgr0", "Se", "cnorm", "rmkx", "rmcup"}) {
        restore += capability(cap);
    }
    restore.resize(std::min(restore.size(), sizeof gSignals.restore));
    std::memcpy(gSignals.restore, restore.data(), restore.size());
    gSignals.restoreLength = restore.size();
    gSignals.ttyFd = STDOUT_FILENO;
    static const bool restoreRegistered = std::atexit(restoreAtExit) == 0;
    (void)restoreRegistered;

    int wakePipe[2];
    if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) == 0) {
        gSignals.wakeRead = wakePipe[0];
        gSignals.wakeWrite = wakePipe[1];
    }
    gSignals.terminateRequests = 0;
    gSignals.resized = 0;
    gSignals.continued = 0;
    // Each handler set and the one before it kept in one call.
    for (std::size_t i = 0; i < std::size(kHandled); ++i) {
        int sig = kHandled[i];
        void (*handler)(int) = onCrash;
        if (listed(kIgnored, sig)) {
            handler = SIG_IGN;
        } else if (sig == SIGWINCH) {
            handler = onResize;
        } else if (sig == SIGCONT) {
            handler = onContinue;
        } else if (listed(kTerminateSignals, sig)) {
            handler = onTerminate;
        }
        install(sig, handler, &gPrevious[i]);
        if (listed(kEndingUnlessIgnored, sig) && gPrevious[i].sa_handler == SIG_IGN) {
            sigaction(sig, &gPrevious[i], nullptr);  // an ignored one stays ignored
        }
    }
    // A shell without job control ignores Ctrl-Z for its children: so does the program.
    install(SIGTSTP, onStop, &gPreviousStop);
    if (gPreviousStop.sa_handler != SIG_DFL) {
        sigaction(SIGTSTP, &gPreviousStop, nullptr);
    }

    t->startMicros_ = monotonicMicros();
    t->bell_ = capability("bel");
    t->reset_ = capability("sgr0");
    t->leave_ = capability("rmkx") + capability("rmcup");
    t->writer_.emplace(terminalStrings(), t->depth_, blockCursor);
    t->writer_->cursorHidden();
    t->readSize();
    return t;
}

NcursesTerminal::~NcursesTerminal() {
    if (term_ == nullptr) {
        return;
    }
    if (pending_.empty()) {  // the terminal was set up: it is put back
        std::string out;
        if (mouse_) {
            out += kMouseOff;
        }
        out += resetCursorShape_;
        // The shell's prompt comes on the bottom line, cleared in the terminal's own colours
        // (where there is no alternate screen, the program's last screen stays above it).
        out += reset_;
        out += capability("cnorm");
        out += withParameters(capability("cup"), std::max(rows_, 1) - 1, 0);
        out += capability("el");
        out += leave_;
        writeAll(STDOUT_FILENO, out);
    }
    for (std::size_t i = 0; i < std::size(kHandled); ++i) {
        sigaction(kHandled[i], &gPrevious[i], nullptr);
    }
    sigaction(SIGTSTP, &gPreviousStop, nullptr);
    gSignals.ttyFd = -1;
    if (gSignals.haveSaved) {
        tcsetattr(STDIN_FILENO, TCSADRAIN, &gSignals.saved);
    }
    gSignals.haveProgram = false;
    for (int* fd : {&gSignals.wakeRead, &gSignals.wakeWrite}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
    del_curterm(static_cast<TERMINAL*>(term_));
    gOpen = false;
}

void NcursesTerminal::setUpColors() {
    const int colors = max_colors;
    const int pairs = max_pairs;
    const bool settable = (!capability("setaf").empty() && !capability("setab").empty()) ||
                          (!capability("setf").empty() && !capability("setb").empty());
    depth_ = chooseDepth(colors > 0 && pairs > 0 && settable, colors, pairs);
}

void NcursesTerminal::readSize() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows_ = ws.ws_row;
        cols_ = ws.ws_col;
    } else if (rows_ <= 0 || cols_ <= 0) {
        // A terminal that cannot say its size has the size its entry gives.
        rows_ = std::max(1, tigetnum(const_cast<char*>("lines")));
        cols_ = std::max(1, tigetnum(const_cast<char*>("cols")));
    }
    writer_->resize(rows_, cols_);
}

void NcursesTerminal::handleResize() {
    readSize();
    if (lastFrame_) {
        present(*lastFrame_);
    } else if (!writer_->fits()) {
        send(writer_->present(console::Frame{}));  // only the request
    }
}

void NcursesTerminal::send(std::string bytes) {
    if (!pending_.empty()) {
        bytes.insert(0, pending_);
        pending_.clear();
    }
    writeAll(STDOUT_FILENO, bytes);
}

void NcursesTerminal::present(const console::Frame& frame) {
    lastFrame_ = frame;
    send(writer_->present(frame));
}

void NcursesTerminal::ringBell() {
    send(bell_.empty() ? std::string("\a") : bell_);
}

std::int64_t NcursesTerminal::nowMicros() const {
    return monotonicMicros();
}

std::uint64_t NcursesTerminal::tickCount() {
    const std::int64_t elapsed = std::max<std::int64_t>(0, monotonicMicros() - startMicros_);
    return static_cast<std::uint64_t>(elapsed * kTickNumerator / kTickDenominatorMicros);
}

void NcursesTerminal::sleepMicros(std::uint64_t micros) {
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += static_cast<time_t>(micros / 1'000'000);
    until.tv_nsec += static_cast<long>((micros % 1'000'000) * 1000);
    if (until.tv_nsec >= 1'000'000'000) {
        until.tv_sec += 1;
        until.tv_nsec -= 1'000'000'000;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

void NcursesTerminal::queueDecoded(std::vector<console::InputEvent> events) {
    for (console::InputEvent& e : events) {
        // While the screen is hidden behind the request to enlarge the terminal, keys and
        // clicks would act on what the user cannot see.
        if (!writer_->fits()) {
            leftHeld_ = rightHeld_ = false;
            continue;
        }
        if (e.kind == console::InputEvent::Kind::Mouse) {
            console::MouseReport m = e.mouse;
            m.row -= writer_->top();
            m.col -= writer_->left();
            if (m.row < 1 || m.row > kRows || m.col < 1 || m.col > kCols) {
                // Outside the screen: a press there is no click; releases still count.
                m.left = m.left && leftHeld_;
                m.right = m.right && rightHeld_;
            }
            leftHeld_ = m.left;
            rightHeld_ = m.right;
            e.mouse = m;
        }
        queue_.push_back(std::move(e));
    }
}

void NcursesTerminal::readInput(std::int64_t nowMs) {
    char buffer[4096];
    for (;;) {
        ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0) {
            decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), nowMs);
            if (static_cast<std::size_t>(n) < sizeof buffer) {
                return;
            }
            continue;  // more may wait; stdin is read until a short read
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            // The terminal is gone: the program is asked to end, once.
            inputClosed_ = true;
            gSignals.terminateRequests = gSignals.terminateRequests + 1;
        }
        return;
    }
}

std::optional<console::InputEvent> NcursesTerminal::waitInput(std::uint64_t untilTick,
                                                              console::WaitKind /*kind*/) {
    // The first microsecond of that tick.
    return waitUntil(startMicros_ + static_cast<std::int64_t>(
                                        (untilTick * kTickDenominatorMicros + kTickNumerator - 1) /
                                        kTickNumerator));
}

std::optional<console::InputEvent> NcursesTerminal::waitInputMicros(std::uint64_t micros,
                                                                    console::WaitKind /*kind*/) {
    return waitUntil(nowMicros() + static_cast<std::int64_t>(micros));
}

std::optional<console::InputEvent> NcursesTerminal::waitUntil(std::int64_t deadline) {
    for (;;) {
        if (gSignals.terminateRequests > terminateSeen_) {
            terminateSeen_ = gSignals.terminateRequests;
            return console::InputEvent::ofTerminate();
        }
        if (!queue_.empty()) {
            console::InputEvent e = std::move(queue_.front());
            queue_.pop_front();
            return e;
        }
        if (gSignals.continued) {
            gSignals.continued = 0;
            writer_->forget();
            handleResize();
        }
        if (gSignals.resized) {
            gSignals.resized = 0;
            handleResize();
        }
        std::int64_t now = nowMicros();
        queueDecoded(decoder_.take(now / 1000));
        if (!queue_.empty()) {
            continue;
        }

        // Sleep until input, a signal, the deadline or the end of an Esc's wait.
        const bool blocking = deadline > now;
        std::int64_t waitMicros = 0;
        if (blocking) {
            waitMicros = deadline - now;
            if (auto escEnd = decoder_.deadline()) {
                waitMicros = std::clamp<std::int64_t>(*escEnd * 1000 - now, 0, waitMicros);
            }
        }
        pollfd fds[2] = {{gSignals.wakeRead, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const nfds_t count = inputClosed_ ? 1 : 2;
        timespec timeout{static_cast<time_t>(waitMicros / 1'000'000),
                         static_cast<long>((waitMicros % 1'000'000) * 1000)};
        int ready = ppoll(fds, count, &timeout, nullptr);
        if (ready > 0) {
            if (fds[0].revents & POLLIN) {
                char drain[64];
                while (read(gSignals.wakeRead, drain, sizeof drain) > 0) {
                }
            }
            if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                readInput(nowMicros() / 1000);
            }
        }
        queueDecoded(decoder_.take(nowMicros() / 1000));
        if (!queue_.empty() || gSignals.terminateRequests > terminateSeen_ || gSignals.resized ||
            gSignals.continued) {
            continue;
        }
        if (!blocking || nowMicros() >= deadline) {
            return std::nullopt;
        }
    }
}

}  // namespace linesmith::platform
