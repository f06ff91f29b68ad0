#include "platform/printer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/end_request.h"

namespace linesmith::platform {
namespace {

namespace fs = std::filesystem;

// A name not in the map gives null, as getenv does, so a variable set to nothing stays distinct
// from one not set. The pointers belong to the map inside the closure and live only as long as it
// does.
EnvReader envOf(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

// Cleared at the start and not at the end, so the files of the last run remain on disk.
fs::path freshDir(const std::string& name) {
    fs::path dir = fs::path(LINESMITH_BINARY_DIR) / "printer_test" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Binary mode and a whole-buffer copy keep zero bytes and control codes, which printouts contain;
// a missing file gives an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(PrintDestination, FileFirstThenLpdestThenPrinterThenDefault) {
    PrintDestination d =
        choosePrintDestination(envOf({{"LINESMITH_PRINT_FILE", "/tmp/out.txt"}, {"LPDEST", "a"}}));
    EXPECT_EQ(d.kind, PrintDestination::Kind::File);
    EXPECT_EQ(d.file, "/tmp/out.txt");

    // An empty file variable counts as not set, so the choice falls to the service, where LPDEST
    // goes before PRINTER.
    d = choosePrintDestination(
        envOf({{"LINESMITH_PRINT_FILE", ""}, {"LPDEST", "a"}, {"PRINTER", "b"}}));
    EXPECT_EQ(d.kind, PrintDestination::Kind::Service);
    EXPECT_EQ(d.queue, "a");
    EXPECT_EQ(choosePrintDestination(envOf({{"PRINTER", "b"}})).queue, "b");
    // Without a queue the service is asked for its own default destination.
    EXPECT_FALSE(choosePrintDestination(envOf({})).queue.has_value());
}

TEST(PrintDestination, QueueNamesThatCouldBeReadAsOptionsAreRefused) {
    EXPECT_TRUE(validQueueName("office_laser"));
    // A slash is allowed: CUPS writes a printer's named instance as printer/instance.
    EXPECT_TRUE(validQueueName("laser/duplex"));
    EXPECT_FALSE(validQueueName(""));
    EXPECT_FALSE(validQueueName("-oraw"));
    EXPECT_FALSE(validQueueName("two words"));
    EXPECT_FALSE(validQueueName("tab\tname"));
    EXPECT_FALSE(validQueueName("a#b"));
}

TEST(FilePrinter, AppendsEachPrintoutAndIsReadyWhenTheFileOpens) {
    fs::path dir = freshDir("append");
    fs::path out = dir / "sheet.txt";
    auto printer = makePrinter(envOf({{"LINESMITH_PRINT_FILE", out.string()}}));
    EXPECT_TRUE(printer->ready());
    ASSERT_TRUE(printer->print("first\x0e\n"));
    // The length is explicit so that the last zero byte is part of the job. Seven bytes from the
    // first job and nine from this one make the sixteen compared below.
    ASSERT_TRUE(printer->print(std::string("second\x0c\n\0", 9)));
    EXPECT_EQ(slurp(out), std::string("first\x0e\nsecond\x0c\n\0", 16));

    // The folder "missing" does not exist, so the file cannot be made, and both calls must answer
    // false without throwing.
    FilePrinter nowhere((dir / "missing" / "sheet.txt").string());
    EXPECT_FALSE(nowhere.ready());
    EXPECT_FALSE(nowhere.print("x"));
}

// FIFOs a test makes in its folder; a reader end is opened without blocking.
int openReader(const fs::path& fifo) {
    return ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

TEST(FilePrinter, FifoWithoutReaderIsNotReadyAtOnceAndWithOneGetsTheJob) {
    fs::path dir = freshDir("fifo");
    fs::path fifo = dir / "printer.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    FilePrinter printer(fifo.string());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(printer.ready());  // would have waited for a reader for ever
    // POSIX lets a non-blocking open of a FIFO for writing fail at once when nobody reads; a
    // blocking one would wait. The one-second bound shows that neither call did.
    EXPECT_FALSE(printer.print("sheet\n"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    const int reader = openReader(fifo);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(printer.ready());
    EXPECT_TRUE(printer.print("sheet\n"));  // a pipe has nothing to flush to a disk
    char buffer[16] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 6);
    EXPECT_EQ(std::string(buffer, 6), "sheet\n");

    // A reader that takes nothing: the job fails after a while instead of hanging, and
    // the reader going away does not end the program.
    const std::string big(1 << 20, 'x');
    // One mebibyte is more than a pipe holds by default, so the write gets stuck once the pipe is
    // full and only a time limit can end it.
    EXPECT_FALSE(printer.print(big));
    ::close(reader);
    EXPECT_FALSE(printer.ready());
}

// A print service of canned answers that records the jobs it was given.
struct FakeService : PrintService {
    // Held by the test and only referred to by the fake, which dies with its printer. It must
    // outlive each printer built over it.
    struct Shared {
        std::vector<std::optional<std::string>> asked;
        std::string printed;
        std::string printedTo;
        // The state reads as name, accepting jobs, stopped; this default is a destination that is
        // ready.
        std::optional<DestinationState> answer = DestinationState{"laser", true, false};
        // False makes submission fail although the destination still looks ready.
        bool takesJobs = true;
    };
    explicit FakeService(Shared& shared) : shared(shared) {}
    std::optional<DestinationState> destination(const std::optional<std::string>& name) override {
        // A question about the default destination is recorded too, as an empty optional.
        shared.asked.push_back(name);
        return shared.answer;
    }
    bool submit(const std::string& dest, std::string_view title, std::string_view bytes) override {
        EXPECT_EQ(title, "Linesmith");
        shared.printedTo = dest;
        // Bytes are recorded before the answer is given, so a refused job shows up here as well.
        shared.printed.append(bytes);
        return shared.takesJobs;
    }
    Shared& shared;
};

// Leaving out the queue asks for the default destination. The fake is built at once here, unlike
// in the test that passes a loader.
ServicePrinter printerOver(FakeService::Shared& shared, std::optional<std::string> queue = {}) {
    return ServicePrinter(std::move(queue), std::make_unique<FakeService>(shared));
}

TEST(ServicePrinter, DefaultDestinationAcceptingJobsIsReadyAndGetsTheJob) {
    FakeService::Shared service;
    ServicePrinter printer = printerOver(service);
    EXPECT_TRUE(printer.ready());
    EXPECT_TRUE(printer.print("sheet"));
    EXPECT_EQ(service.printed, "sheet");
    EXPECT_EQ(service.printedTo, "laser");  // the default's own name
    // The printer asked without a name, and the job then went to the name found in the answer.
    EXPECT_FALSE(service.asked.front().has_value());

    service.takesJobs = false;
    EXPECT_FALSE(printer.print("again"));  // a refused job is not reported as printed
}

TEST(ServicePrinter, TheServiceIsLoadedWhenThePrinterIsFirstAskedFor) {
    FakeService::Shared service;
    int loads = 0;
    ServicePrinter printer(std::nullopt, [&]() -> std::unique_ptr<PrintService> {
        ++loads;
        return std::make_unique<FakeService>(service);
    });
    EXPECT_EQ(loads, 0) << "nothing is loaded at start-up";
    EXPECT_TRUE(printer.ready());
    EXPECT_TRUE(printer.print("sheet"));
    // The ready check and the print share one loaded service.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(service.printed, "sheet");
    // A library that cannot be loaded leaves the printer not ready, asked once.
    int failedLoads = 0;
    ServicePrinter absent(std::nullopt, [&]() -> std::unique_ptr<PrintService> {
        ++failedLoads;
        return nullptr;
    });
    EXPECT_FALSE(absent.ready());
    EXPECT_FALSE(absent.print("x"));
    // The null result is remembered, so the print after the ready check does not try to load
    // again.
    EXPECT_EQ(failedLoads, 1);
}

TEST(ServicePrinter, NotReadyWithoutServiceDestinationOrWhenRejectingOrStopped) {
    EXPECT_FALSE(ServicePrinter(std::nullopt, std::unique_ptr<PrintService>()).ready());
    EXPECT_FALSE(ServicePrinter(std::nullopt, std::unique_ptr<PrintService>()).print("x"));

    struct Case {
        const char* what;
        std::optional<DestinationState> answer;
    } cases[] = {
        {"no destination", std::nullopt},
        {"not accepting", DestinationState{"laser", false, false}},
        {"stopped", DestinationState{"laser", true, true}},
    };
    for (const Case& c : cases) {
        FakeService::Shared service;
        service.answer = c.answer;
        // Each check builds a new printer, so an answer remembered by ready() cannot decide what
        // print() does.
        EXPECT_FALSE(printerOver(service).ready()) << c.what;
        EXPECT_FALSE(printerOver(service).print("x")) << c.what;
        EXPECT_TRUE(service.printed.empty()) << c.what;
    }

    FakeService::Shared named;
    // The fake would report a ready destination, so the refusal can come only from the name, which
    // starts with a dash.
    EXPECT_FALSE(printerOver(named, "-oraw").ready());
    EXPECT_FALSE(printerOver(named, "-oraw").print("x"));
    EXPECT_TRUE(named.asked.empty());  // the service was never asked about that name
}

TEST(ServicePrinter, ReadinessIsAskedOnceASecondAboutTheNamedQueue) {
    FakeService::Shared service;
    ServicePrinter printer = printerOver(service, "laser");
    EXPECT_TRUE(printer.ready());
    EXPECT_TRUE(printer.ready());
    // Both calls are expected within one second, so the second one is served from the kept answer
    // and the service hears a single question.
    ASSERT_EQ(service.asked.size(), 1u);
    EXPECT_EQ(service.asked.front(), "laser");
}

// With libcups installed but no scheduler running, the real library answers "no such
// destination": the printer is not ready, and nothing hangs.
TEST(CupsService, WithoutSchedulerNothingIsReady) {
    std::unique_ptr<PrintService> cups = loadCupsService();
    if (cups == nullptr) {
        GTEST_SKIP() << "libcups is not installed";
    }
    // With a scheduler present the outcome would depend on how the machine is set up, so the test
    // steps aside.
    if (fs::exists("/run/cups/cups.sock") || fs::exists("/var/run/cups/cups.sock")) {
        GTEST_SKIP() << "a scheduler is running here (reports_cups_test covers it)";
    }
    ServicePrinter printer(std::string("linesmith-nosuch"), std::move(cups));
    EXPECT_FALSE(printer.ready());
    EXPECT_FALSE(printer.print("never printed\n"));
}

// A print service that takes each request and gives no answer until it is let go (or,
// so that nothing waits for ever, until a while has passed).
struct SilentService : PrintService {
    struct Gate {
        std::mutex mutex;
        std::condition_variable letGo;
        bool open = false;
        int asked = 0;
        void hold() {
            std::unique_lock lock(mutex);
            ++asked;
            letGo.wait_for(lock, std::chrono::seconds(6), [this] { return open; });
        }
        void release() {
            std::lock_guard lock(mutex);
            open = true;
            letGo.notify_all();
        }
    };
    explicit SilentService(std::shared_ptr<Gate> gate) : gate(std::move(gate)) {}
    std::optional<DestinationState> destination(const std::optional<std::string>&) override {
        gate->hold();
        return DestinationState{"laser", true, false};
    }
    bool submit(const std::string&, std::string_view, std::string_view) override {
        gate->hold();
        return true;
    }
    std::shared_ptr<Gate> gate;
};

std::chrono::milliseconds timeOf(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

constexpr std::chrono::milliseconds kPromptly{2500};  // "Printer Not Ready" within about 2 s

// A service that never answers: not ready within the limit, then not ready at once while
// the request is still out (no second one piles up), and ready once the answer comes.
TEST(ServicePrinter, AServiceThatNeverAnswersIsNotReadyWithinTheLimit) {
    auto gate = std::make_shared<SilentService::Gate>();
    ServicePrinter printer(std::nullopt, std::make_unique<SilentService>(gate));
    EXPECT_LT(timeOf([&] { EXPECT_FALSE(printer.ready()); }), kPromptly);
    std::this_thread::sleep_for(ServicePrinter::kReadyCacheTime);
    EXPECT_LT(timeOf([&] { EXPECT_FALSE(printer.ready()); }), std::chrono::milliseconds(200));
    EXPECT_LT(timeOf([&] { EXPECT_FALSE(printer.print("sheet\n")); }),
              std::chrono::milliseconds(200));
    EXPECT_EQ(gate->asked, 1);
    gate->release();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(ServicePrinter::kReadyCacheTime);
    EXPECT_TRUE(printer.ready());
}

// A job the service takes and never confirms fails within its limit, and the printer does
// not pile a second job on it.
TEST(ServicePrinter, AJobTheServiceNeverConfirmsFailsWithinItsLimit) {
    struct AnswersOnlyTheQuestion : SilentService {
        using SilentService::SilentService;
        std::optional<DestinationState> destination(const std::optional<std::string>&) override {
            return DestinationState{"laser", true, false};
        }
    };
    auto gate = std::make_shared<SilentService::Gate>();
    ServicePrinter printer(std::nullopt, std::make_unique<AnswersOnlyTheQuestion>(gate));
    EXPECT_LT(timeOf([&] { EXPECT_FALSE(printer.print("sheet\n")); }),
              ServicePrinter::kJobLimit + std::chrono::milliseconds(500));
    EXPECT_LT(timeOf([&] { EXPECT_FALSE(printer.print("sheet\n")); }),
              std::chrono::milliseconds(200));
    EXPECT_EQ(gate->asked, 1);
    gate->release();
}

// A signal that tells the program to end cuts the wait for the service short.
TEST(ServicePrinter, ASignalToEndCutsTheWaitShort) {
    struct sigaction endNow {};
    struct sigaction previous {};
    endNow.sa_handler = [](int) { gEndRequested.store(true); };
    sigemptyset(&endNow.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &endNow, &previous), 0);
    auto gate = std::make_shared<SilentService::Gate>();
    ServicePrinter printer(std::nullopt, std::make_unique<SilentService>(gate));
    const pthread_t self = pthread_self();
    std::thread signaller([self] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        pthread_kill(self, SIGUSR1);
    });
    EXPECT_LT(timeOf([&] { EXPECT_FALSE(printer.ready()); }), std::chrono::milliseconds(800));
    signaller.join();
    gEndRequested.store(false);
    sigaction(SIGUSR1, &previous, nullptr);
    gate->release();
}

// The real library against a print server on this machine's loopback that takes the
// connection and never says a word.
TEST(CupsService, AServerThatAcceptsAndNeverAnswersLeavesTheProgramFree) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 16), 0);  // the kernel completes each connection; no reply
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string server = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    const char* before = std::getenv("CUPS_SERVER");
    const std::string saved = before != nullptr ? before : "";
    ::setenv("CUPS_SERVER", server.c_str(), 1);

    std::unique_ptr<PrintService> cups = loadCupsService();
    if (cups != nullptr) {
        ServicePrinter printer(std::string("linesmith-test"), std::move(cups));
        EXPECT_LT(timeOf([&] { EXPECT_FALSE(printer.ready()); }), kPromptly);
        EXPECT_LT(timeOf([&] { EXPECT_FALSE(printer.print("never printed\n")); }), kPromptly);
    }
    if (before != nullptr) {
        ::setenv("CUPS_SERVER", saved.c_str(), 1);
    } else {
        ::unsetenv("CUPS_SERVER");
    }
    ::close(listener);
    if (cups == nullptr && loadCupsService() == nullptr) {
        GTEST_SKIP() << "libcups is not installed";
    }
}

// A child that ends by itself gives its own exit status. A program that cannot be started and one
// stopped at the time limit both give -1, a value no child can exit with.
TEST(RunCommand, FeedsInputCollectsOutputAndReportsStatus) {
    // cat returns what it is fed, so one call proves both the input and the output pipe.
    CommandResult r = runCommand({"cat"}, "hello\n");
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.output, "hello\n");
    // An argument is one argument, never shell text.
    r = runCommand({"echo", "a; echo b $HOME"}, {});
    // A shell would have split this at the semicolon and filled in $HOME; here it comes back
    // letter for letter.
    EXPECT_EQ(r.output, "a; echo b $HOME\n");
    EXPECT_EQ(runCommand({"false"}, {}).exitStatus, 1);
    EXPECT_EQ(runCommand({"linesmith-no-such-program"}, {}).exitStatus, -1);
    // A child that reads nothing does not end this program through SIGPIPE.
    EXPECT_EQ(runCommand({"true"}, std::string(1 << 20, 'x')).exitStatus, 0);
    // A child that never ends is stopped at the limit.
    EXPECT_EQ(runCommand({"sleep", "5"}, {}, std::chrono::milliseconds(100)).exitStatus, -1);
}

}  // namespace
}  // namespace linesmith::platform
