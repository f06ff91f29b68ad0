// Printing through the system's print service on a machine that has one. The program asks
// it through libcups; the tests look at the result with `lpstat`. Without them, or without
// a running scheduler and its destination, the tests are skipped: a fresh machine has no
// print service. scripts/cups_trial.sh sets one up and runs them.
//   LINESMITH_CUPS_QUEUE    the destination that accepts jobs (default linesmith-test)
//   LINESMITH_CUPS_MISSING  a destination that is not there (default linesmith-nosuch)
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "platform/printer.h"
#include "reports/betting_summary.h"
#include "reports/printer_prompt.h"
#include "reports_fixture.h"

namespace linesmith::reports {
namespace {

std::string envOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : fallback;
}

platform::CommandResult run(const std::vector<std::string>& argv) {
    return platform::runCommand(argv, {});
}

bool lpstatInstalled() {
    return run({"lpstat", "-r"}).exitStatus >= 0;
}

// The printer service as the program makes it, with PRINTER naming the destination.
std::unique_ptr<console::Printer> servicePrinterFor(const std::string& queue) {
    return platform::makePrinter([&queue](const char* name) -> const char* {
        return std::string_view(name) == "PRINTER" ? queue.c_str() : nullptr;
    });
}

int completedJobs(const std::string& queue) {
    const std::string out = run({"lpstat", "-W", "completed", "-o", queue}).output;
    int count = 0;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        count += line.rfind(queue + "-", 0) == 0;
    }
    return count;
}

// The file behind a destination whose device is a file: lpstat shows "file:///PATH" as
// "///PATH". Empty for other devices.
std::string deviceFile(const std::string& queue) {
    const std::string prefix = "device for " + queue + ": ";
    std::string out = run({"lpstat", "-v", queue}).output;
    if (out.rfind(prefix, 0) != 0) {
        return {};
    }
    std::string uri = out.substr(prefix.size());
    uri.erase(uri.find_last_not_of("\r\n ") + 1);
    if (uri.rfind("file:", 0) == 0) {
        uri.erase(0, 5);
    }
    if (uri.rfind("///", 0) != 0) {
        return {};
    }
    return uri.substr(2);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Whether the scheduler runs and has the destination.
bool schedulerHas(const std::string& queue) {
    return lpstatInstalled() &&
           run({"lpstat", "-r"}).output.find("is running") != std::string::npos &&
           run({"lpstat", "-p", queue}).exitStatus == 0;
}

#define LINESMITH_REQUIRE_QUEUE(queue)                                    \
    if (!schedulerHas(queue)) {                                           \
        GTEST_SKIP() << "no print scheduler with destination " << (queue) \
                     << " (scripts/cups_trial.sh sets one up)";           \
    }

TEST(CupsTrial, SummaryBecomesARealPrintJob) {
    const std::string queue = envOr("LINESMITH_CUPS_QUEUE", "linesmith-test");
    LINESMITH_REQUIRE_QUEUE(queue);
    const std::unique_ptr<console::Printer> printer = servicePrinterFor(queue);
    ASSERT_TRUE(printer->ready());

    SummaryInput week;
    week.games.resize(14);
    week.games[0] = {1500, "BEARS   ", -3, "VIKINGS ", 5};
    week.week = 1;
    week.gamesDate = "09/01/91";
    week.vig = league::Vig::tenPercent();
    week.stake = 1500;
    const std::string sheet = bettingSummarySheet(week, {1991, 9, 1, 21, 5, 0});

    const int before = completedJobs(queue);
    ASSERT_TRUE(printer->print(sheet));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (completedJobs(queue) == before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(completedJobs(queue), before + 1) << "the job did not complete";
    // A file device holds the job as sent: the sheet is plain text and goes as it is.
    if (const std::string file = deviceFile(queue); !file.empty()) {
        EXPECT_EQ(fileBytes(file), sheet) << file;
    }
}

// The state the scheduler itself keeps: a destination that rejects jobs, or one that is
// stopped (it would hold the job and print nothing), is not ready until it is set back.
TEST(CupsTrial, RejectingOrStoppedDestinationIsNotReady) {
    const std::string queue = envOr("LINESMITH_CUPS_QUEUE", "linesmith-test");
    LINESMITH_REQUIRE_QUEUE(queue);
    struct Case {
        const char* off;
        const char* on;
    } cases[] = {{"cupsreject", "cupsaccept"}, {"cupsdisable", "cupsenable"}};
    for (const Case& c : cases) {
        ASSERT_EQ(run({c.off, queue}).exitStatus, 0) << c.off;
        EXPECT_FALSE(servicePrinterFor(queue)->ready()) << c.off;
        EXPECT_FALSE(servicePrinterFor(queue)->print("never printed\n")) << c.off;
        ASSERT_EQ(run({c.on, queue}).exitStatus, 0) << c.on;
        EXPECT_TRUE(servicePrinterFor(queue)->ready()) << c.on;
    }
}

TEST(CupsTrial, MissingDestinationIsNotReady) {
    if (platform::loadCupsService() == nullptr) {
        GTEST_SKIP() << "libcups is not installed";
    }
    const std::string queue = envOr("LINESMITH_CUPS_MISSING", "linesmith-nosuch");
    const std::unique_ptr<console::Printer> printer = servicePrinterFor(queue);
    EXPECT_FALSE(printer->ready());
    EXPECT_FALSE(printer->print("never printed\n"));

    // The printer step over it opens its window; Esc gives up.
    testing::RecordingTerminal terminal;
    platform::HeadlessSpeaker speaker{terminal.clock()};
    platform::HeadlessSystem system;
    console::Console con{terminal, speaker, *printer, system};
    terminal.key(console::kEsc);
    EXPECT_EQ(printerPrompt(con, 0), PrintAnswer::Cancelled);
    bool notReadyShown = false;
    for (const auto& shown : terminal.shown()) {
        notReadyShown = notReadyShown ||
                        testing::frameText(shown.frame, 22, 47,
                                           static_cast<int>(kNotReadyText.size())) == kNotReadyText;
    }
    EXPECT_TRUE(notReadyShown);
}

}  // namespace
}  // namespace linesmith::reports
