#include "platform/printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace linesmith::platform {
namespace {

namespace fs = std::filesystem;

EnvReader envOf(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

fs::path freshDir(const std::string& name) {
    fs::path dir = fs::path(LINESMITH_BINARY_DIR) / "printer_test" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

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

    d = choosePrintDestination(
        envOf({{"LINESMITH_PRINT_FILE", ""}, {"LPDEST", "a"}, {"PRINTER", "b"}}));
    EXPECT_EQ(d.kind, PrintDestination::Kind::Service);
    EXPECT_EQ(d.queue, "a");
    EXPECT_EQ(choosePrintDestination(envOf({{"PRINTER", "b"}})).queue, "b");
    EXPECT_FALSE(choosePrintDestination(envOf({})).queue.has_value());
}

TEST(PrintDestination, QueueNamesThatCouldBeReadAsOptionsAreRefused) {
    EXPECT_TRUE(validQueueName("office_laser"));
    EXPECT_TRUE(validQueueName("laser/duplex"));
    EXPECT_FALSE(validQueueName(""));
    EXPECT_FALSE(validQueueName("-oraw"));
    EXPECT_FALSE(validQueueName("two words"));
    EXPECT_FALSE(validQueueName("tab\tname"));
    EXPECT_FALSE(validQueueName("a#b"));
}

TEST(PrintDestination, LpstatAnswersAreRead) {
    EXPECT_EQ(parseDefaultDestination("system default destination: laser\n"), "laser");
    EXPECT_FALSE(parseDefaultDestination("no system default destination\n").has_value());
    const char* accepting =
        "laser2 not accepting requests since Mon 01 Jan\n"
        "laser accepting requests since Mon 01 Jan\n";
    EXPECT_TRUE(parseAccepting(accepting, "laser"));
    EXPECT_FALSE(parseAccepting(accepting, "laser2"));
    EXPECT_FALSE(parseAccepting(accepting, "las"));
}

TEST(FilePrinter, AppendsEachPrintoutAndIsReadyWhenTheFileOpens) {
    fs::path dir = freshDir("append");
    fs::path out = dir / "sheet.txt";
    auto printer = makePrinter(envOf({{"LINESMITH_PRINT_FILE", out.string()}}));
    EXPECT_TRUE(printer->ready());
    ASSERT_TRUE(printer->print("first\x0e\n"));
    ASSERT_TRUE(printer->print(std::string("second\x0c\n\0", 9)));
    EXPECT_EQ(slurp(out), std::string("first\x0e\nsecond\x0c\n\0", 16));

    FilePrinter nowhere((dir / "missing" / "sheet.txt").string());
    EXPECT_FALSE(nowhere.ready());
    EXPECT_FALSE(nowhere.print("x"));
}

// A print service of canned answers that records the commands it was given.
struct FakeService {
    std::vector<std::vector<std::string>> commands;
    std::string printed;
    std::string defaultAnswer = "system default destination: laser\n";
    std::string acceptAnswer = "laser accepting requests since today\n";
    int lpStatus = 0;

    CommandRunner runner() {
        return [this](const std::vector<std::string>& argv, std::string_view input) {
            commands.push_back(argv);
            if (argv == std::vector<std::string>{"lpstat", "-d"}) {
                return CommandResult{0, defaultAnswer};
            }
            if (argv.size() == 3 && argv[0] == "lpstat" && argv[1] == "-a") {
                return CommandResult{0, acceptAnswer};
            }
            printed.append(input);
            return CommandResult{lpStatus, ""};
        };
    }
};

TEST(ServicePrinter, DefaultDestinationAcceptingJobsIsReadyAndGetsTheJob) {
    FakeService service;
    ServicePrinter printer(std::nullopt, service.runner());
    EXPECT_TRUE(printer.ready());
    EXPECT_TRUE(printer.print("sheet"));
    EXPECT_EQ(service.printed, "sheet");
    const std::vector<std::string> lp = {"lp", "-s", "-t", "Linesmith", "-d", "laser"};
    EXPECT_EQ(service.commands.back(), lp);

    service.lpStatus = 1;
    EXPECT_FALSE(printer.print("again"));  // a failed job is not reported as printed
}

TEST(ServicePrinter, NotReadyWithoutDestinationOrWhenRejecting) {
    FakeService none;
    none.defaultAnswer = "no system default destination\n";
    EXPECT_FALSE(ServicePrinter(std::nullopt, none.runner()).ready());
    EXPECT_FALSE(ServicePrinter(std::nullopt, none.runner()).print("x"));

    FakeService rejecting;
    rejecting.acceptAnswer = "laser not accepting requests since today\n";
    EXPECT_FALSE(ServicePrinter(std::nullopt, rejecting.runner()).ready());

    FakeService named;
    ServicePrinter unsafe(std::string("-oraw"), named.runner());
    EXPECT_FALSE(unsafe.ready());
    EXPECT_FALSE(unsafe.print("x"));
    EXPECT_TRUE(named.commands.empty());  // nothing was started with that name
}

TEST(ServicePrinter, ReadinessIsAskedOnceASecond) {
    FakeService service;
    ServicePrinter printer(std::string("laser"), service.runner());
    EXPECT_TRUE(printer.ready());
    EXPECT_TRUE(printer.ready());
    EXPECT_EQ(service.commands.size(), 1u);  // lpstat -a only; the queue was named
}

TEST(RunCommand, FeedsInputCollectsOutputAndReportsStatus) {
    CommandResult r = runCommand({"cat"}, "hello\n");
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.output, "hello\n");
    // An argument is one argument, never shell text.
    r = runCommand({"echo", "a; echo b $HOME"}, {});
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
