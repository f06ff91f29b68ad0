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
// to it; otherwise they go to the system's print service (CUPS), asked through its
// library loaded at run time: the destination named by LPDEST, else PRINTER, else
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

// Whether a destination name from the environment is one the print service could have:
// printable, no blanks, not starting with "-".
bool validQueueName(std::string_view name);

// A program run without a shell: its exit status (-1 when it could not start or
// was stopped at the time limit) and what it wrote on standard output.
struct CommandResult {
    int exitStatus = -1;
    std::string output;
};

// Runs argv[0] from PATH with posix_spawnp, feeds it `input`, collects its output
// (in the C locale, standard error discarded) and stops it after `limit`.
CommandResult runCommand(const std::vector<std::string>& argv, std::string_view input,
                         std::chrono::milliseconds limit = std::chrono::seconds(10));

// Appends each printout to a file, flushed to the disk before print returns. It never
// waits to open it: a FIFO that nobody reads is simply not ready.
class FilePrinter : public console::Printer {
  public:
    explicit FilePrinter(std::string path) : path_(std::move(path)) {}
    bool ready() override;
    bool print(std::string_view bytes) override;

  private:
    std::string path_;
};

// A destination as the print service describes it.
struct DestinationState {
    std::string name;
    bool accepting = false;  // it takes jobs into its queue
    bool stopped = false;    // it is paused: jobs would wait and not print
};

// The print service the program talks to.
class PrintService {
  public:
    virtual ~PrintService() = default;
    // The destination named, or the default one when none is named; nothing when there
    // is no such destination or no scheduler answers.
    virtual std::optional<DestinationState> destination(const std::optional<std::string>& name) = 0;
    // Hands a job to the destination; whether the service took it whole.
    virtual bool submit(const std::string& destination, std::string_view title,
                        std::string_view bytes) = 0;
};

// The print service through libcups, loaded at run time; nothing where the library is
// not installed.
std::unique_ptr<PrintService> loadCupsService();

// A request to the print service running on a thread of its own.
class ServiceCall;

// Prints through the print service; ready when the destination exists, accepts jobs
// and is not stopped. Without a service it is never ready. The readiness answer is kept
// for a second, since screens ask again while they wait.
//
// Each request to the service is waited for a short time only: a scheduler that takes the
// connection and never answers must not freeze the program. A request still unanswered then
// is left to finish on its own, and while it is out the printer is not ready, at once. A
// signal that tells the program to end cuts the wait short.
class ServicePrinter : public console::Printer {
  public:
    static constexpr std::chrono::milliseconds kReadyCacheTime{1000};
    static constexpr std::chrono::milliseconds kAskLimit{1500};  // is the destination ready
    static constexpr std::chrono::milliseconds kJobLimit{5000};  // the job with its sheet
    static constexpr std::string_view kJobTitle = "Linesmith";

    using ServiceLoader = std::function<std::unique_ptr<PrintService>()>;

    ServicePrinter(std::optional<std::string> queue, std::unique_ptr<PrintService> service)
        : queue_(std::move(queue)), service_(std::move(service)) {}
    // The service is loaded when the program first asks for the printer, not at start-up:
    // the print system's library brings a dozen others with it.
    ServicePrinter(std::optional<std::string> queue, ServiceLoader load)
        : queue_(std::move(queue)), load_(std::move(load)) {}
    bool ready() override;
    bool print(std::string_view bytes) override;

  private:
    // The destination a job goes to now, when it can take one.
    std::optional<DestinationState> readyDestination();

    std::optional<std::string> queue_;
    // Shared with the requests it is asked on, which may outlive a wait.
    std::shared_ptr<PrintService> service_;
    ServiceLoader load_;
    std::shared_ptr<ServiceCall> asking_;   // a destination request not answered in time
    std::shared_ptr<ServiceCall> sending_;  // a job not taken in time
    std::optional<std::chrono::steady_clock::time_point> askedAt_;
    bool lastAnswer_ = false;
};

std::unique_ptr<console::Printer> makePrinter(const EnvReader& env);

}  // namespace linesmith::platform
