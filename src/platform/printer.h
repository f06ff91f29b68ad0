#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"

namespace linesmith::platform {

// Where printouts go. When LINESMITH_PRINT_FILE names a file, they are appended
// to it; otherwise they go to the system's print service (CUPS) through its
// command-line client `lp`: the destination named by LPDEST, else PRINTER, else
// the default destination.
inline constexpr const char* kPrintFileVariable = "LINESMITH_PRINT_FILE";

// Reads one environment variable (nullptr when unset); std::getenv in the program.
using EnvReader = std::function<const char*(const char*)>;

struct PrintDestination {
    enum class Kind { File, Service };
    Kind kind = Kind::Service;
    std::string file;                  // Kind::File
    std::optional<std::string> queue;  // Kind::Service: named by the environment, else the default
};

PrintDestination choosePrintDestination(const EnvReader& env);

// Whether a destination name can be handed to `lp` as one: printable, no blanks,
// and not starting with "-" (it would be read as an option).
bool validQueueName(std::string_view name);

// The queue named on the line "system default destination: NAME" of `lpstat -d`.
std::optional<std::string> parseDefaultDestination(std::string_view lpstatOutput);
// Whether `lpstat -a` says that the queue is "accepting requests".
bool parseAccepting(std::string_view lpstatOutput, std::string_view queue);

// The command line that prints standard input on a queue (the default when none).
std::vector<std::string> printCommand(const std::optional<std::string>& queue);

// A program run without a shell: its exit status (-1 when it could not start or
// was stopped at the time limit) and what it wrote on standard output.
struct CommandResult {
    int exitStatus = -1;
    std::string output;
};
using CommandRunner =
    std::function<CommandResult(const std::vector<std::string>& argv, std::string_view input)>;

// Runs argv[0] from PATH with posix_spawnp, feeds it `input`, collects its output
// (in the C locale, standard error discarded) and stops it after `limit`.
CommandResult runCommand(const std::vector<std::string>& argv, std::string_view input,
                         std::chrono::milliseconds limit = std::chrono::seconds(10));

// Appends each printout to a file, flushed to the disk before print returns.
class FilePrinter : public console::Printer {
  public:
    explicit FilePrinter(std::string path) : path_(std::move(path)) {}
    bool ready() override;
    bool print(std::string_view bytes) override;

  private:
    std::string path_;
};

// Prints through `lp`; ready when the destination exists and accepts jobs. The
// readiness answer is kept for a second, since screens ask again while they wait.
class ServicePrinter : public console::Printer {
  public:
    static constexpr std::chrono::milliseconds kReadyCacheTime{1000};

    ServicePrinter(std::optional<std::string> queue, CommandRunner run)
        : queue_(std::move(queue)), run_(std::move(run)) {}
    bool ready() override;
    bool print(std::string_view bytes) override;

  private:
    // The queue a job goes to now: the one named, else the current default.
    std::optional<std::string> resolveQueue();

    std::optional<std::string> queue_;
    CommandRunner run_;
    std::optional<std::chrono::steady_clock::time_point> askedAt_;
    bool lastAnswer_ = false;
};

std::unique_ptr<console::Printer> makePrinter(const EnvReader& env);

}  // namespace linesmith::platform
