#include "platform/printer.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/dynamic_symbol.h"
#include "platform/end_request.h"

extern char** environ;

namespace linesmith::platform {
namespace {

bool nonEmpty(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// While it lives, SIGPIPE is held back, and on leaving any that came is discarded: a
// reader or a child that goes away early must not end the program, and the failed write
// reports it instead.
class SigpipeHeld {
  public:
    SigpipeHeld() {
        sigemptyset(&pipeOnly_);
        sigaddset(&pipeOnly_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeOnly_, &previous_);
    }
    ~SigpipeHeld() {
        timespec zero{0, 0};
        while (sigtimedwait(&pipeOnly_, nullptr, &zero) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeHeld(const SigpipeHeld&) = delete;
    SigpipeHeld& operator=(const SigpipeHeld&) = delete;

  private:
    sigset_t pipeOnly_;
    sigset_t previous_;
};

// The environment of a child: ours, with messages in the C locale so that
// lpstat's answers can be read.
std::vector<std::string> childEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        if (std::strncmp(*e, "LC_ALL=", 7) != 0) {
            env.emplace_back(*e);
        }
    }
    env.emplace_back("LC_ALL=C");
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

}  // namespace

PrintDestination choosePrintDestination(const EnvReader& env) {
    PrintDestination dest;
    if (const char* file = env(kPrintFileVariable); nonEmpty(file)) {
        dest.kind = PrintDestination::Kind::File;
        dest.file = file;
        return dest;
    }
    dest.kind = PrintDestination::Kind::Service;
    for (const char* name : {"LPDEST", "PRINTER"}) {
        if (const char* value = env(name); nonEmpty(value)) {
            dest.queue = value;
            break;
        }
    }
    return dest;
}

bool validQueueName(std::string_view name) {
    if (name.empty() || name.size() > 127 || name[0] == '-') {
        return false;
    }
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '#') {
            return false;
        }
    }
    return true;
}

CommandResult runCommand(const std::vector<std::string>& argv, std::string_view input,
                         std::chrono::milliseconds limit) {
    CommandResult result;
    if (argv.empty()) {
        return result;
    }
    int in[2];
    int out[2];
    if (pipe2(in, O_CLOEXEC) != 0) {
        return result;
    }
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> args = argv;
    std::vector<std::string> env = childEnvironment();
    std::vector<char*> argp = pointers(args);
    std::vector<char*> envp = pointers(env);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (spawned != 0) {
        close(in[1]);
        close(out[0]);
        return result;
    }

    // A child that exits before reading all its input must not end this program.
    SigpipeHeld held;

    fcntl(in[1], F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int inFd = in[1];
    if (input.empty()) {
        close(inFd);
        inFd = -1;
    }
    bool timedOut = false;
    char buffer[4096];
    while (out[0] >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd fds[2] = {{out[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
        int ready = poll(fds, inFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (inFd >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            ssize_t n = write(inFd, input.data(), input.size());
            if (n > 0) {
                input.remove_prefix(static_cast<std::size_t>(n));
            }
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || input.empty()) {
                close(inFd);
                inFd = -1;
            }
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n > 0) {
                result.output.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(out[0]);
                out[0] = -1;
            }
        }
    }
    if (inFd >= 0) {
        close(inFd);
    }
    if (out[0] >= 0) {
        close(out[0]);
    }
    if (timedOut) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!timedOut && WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
    }
    return result;
}

namespace {

// Opens the print file without ever waiting: a FIFO nobody reads (ENXIO) or a device that
// is busy fails here at once, so the printer step shows "not ready" instead of freezing.
int openPrintFile(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                0644);
}

// Writes on a descriptor opened without blocking: a pipe or device that is full gets a
// little time to drain, but one that takes nothing for that long fails the job.
bool writeWithoutHanging(int fd, std::string_view bytes) {
    constexpr int kStallMillis = 2000;
    SigpipeHeld held;
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return false;
        }
        pollfd out{fd, POLLOUT, 0};
        int ready = poll(&out, 1, kStallMillis);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0 || (out.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool FilePrinter::ready() {
    int fd = openPrintFile(path_);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

bool FilePrinter::print(std::string_view bytes) {
    int fd = openPrintFile(path_);
    if (fd < 0) {
        return false;
    }
    // Only a file on a disk can be flushed to it; a pipe or a device has nowhere to flush.
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && writeWithoutHanging(fd, bytes) &&
              (!S_ISREG(st.st_mode) || fsync(fd) == 0);
    return close(fd) == 0 && ok;
}

namespace {

// The few entry points of libcups the printer needs, looked up at run time, with the
// library's stable ABI: a destination is its name, instance, default flag and options.
struct CupsApi {
    struct Option {
        char* name;
        char* value;
    };
    struct Dest {
        char* name;
        char* instance;
        int isDefault;
        int optionCount;
        Option* options;
    };
    using Http = void;  // nullptr: the library's default connection to the scheduler

    static constexpr int kHttpContinue = 100;
    static constexpr int kIppLastSuccess = 0xFF;  // statuses up to this one are successes
    static constexpr const char* kFormatAuto = "application/octet-stream";
    static constexpr int kStateStopped = 5;

    Dest* (*getNamedDest)(Http*, const char*, const char*) = nullptr;
    void (*freeDests)(int, Dest*) = nullptr;
    const char* (*getOption)(const char*, int, Option*) = nullptr;
    int (*createJob)(Http*, const char*, const char*, int, Option*) = nullptr;
    int (*startDocument)(Http*, const char*, int, const char*, const char*, int) = nullptr;
    int (*writeRequestData)(Http*, const char*, std::size_t) = nullptr;
    int (*finishDocument)(Http*, const char*) = nullptr;
    int (*cancelJob)(Http*, const char*, int, int) = nullptr;

    bool load() {
        // Loaded once for the life of the process: the library keeps per-thread state.
        void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return false;
        }
        bool ok = resolveSymbol(library, getNamedDest, "cupsGetNamedDest") &&
                  resolveSymbol(library, freeDests, "cupsFreeDests") &&
                  resolveSymbol(library, getOption, "cupsGetOption") &&
                  resolveSymbol(library, createJob, "cupsCreateJob") &&
                  resolveSymbol(library, startDocument, "cupsStartDocument") &&
                  resolveSymbol(library, writeRequestData, "cupsWriteRequestData") &&
                  resolveSymbol(library, finishDocument, "cupsFinishDocument") &&
                  resolveSymbol(library, cancelJob, "cupsCancelJob2");
        if (!ok) {
            dlclose(library);
        }
        return ok;
    }
};

class CupsService : public PrintService {
  public:
    explicit CupsService(CupsApi api) : api_(api) {}

    std::optional<DestinationState> destination(const std::optional<std::string>& name) override {
        CupsApi::Dest* dest = api_.getNamedDest(nullptr, name ? name->c_str() : nullptr, nullptr);
        if (dest == nullptr) {
            return std::nullopt;
        }
        DestinationState state;
        if (dest->name != nullptr) {
            state.name = dest->name;
        }
        const auto option = [&](const char* key) {
            const char* value = api_.getOption(key, dest->optionCount, dest->options);
            return std::string(value != nullptr ? value : "");
        };
        state.accepting = option("printer-is-accepting-jobs") == "true";
        state.stopped = option("printer-state") == std::to_string(CupsApi::kStateStopped);
        api_.freeDests(1, dest);
        if (state.name.empty()) {
            return std::nullopt;
        }
        return state;
    }

    bool submit(const std::string& destination, std::string_view title,
                std::string_view bytes) override {
        const std::string jobTitle(title);
        const int job = api_.createJob(nullptr, destination.c_str(), jobTitle.c_str(), 0, nullptr);
        if (job <= 0) {
            return false;
        }
        bool sent = api_.startDocument(nullptr, destination.c_str(), job, jobTitle.c_str(),
                                       CupsApi::kFormatAuto, 1) == CupsApi::kHttpContinue;
        // The scheduler may close the connection if it refuses the job midway: the
        // signal must not end the program.
        SigpipeHeld held;
        while (sent && !bytes.empty()) {
            const std::size_t chunk = std::min<std::size_t>(bytes.size(), 8192);
            sent = api_.writeRequestData(nullptr, bytes.data(), chunk) == CupsApi::kHttpContinue;
            bytes.remove_prefix(chunk);
        }
        const int status = api_.finishDocument(nullptr, destination.c_str());
        if (!sent || status < 0 || status > CupsApi::kIppLastSuccess) {
            // A job left half sent would print a torn sheet later.
            api_.cancelJob(nullptr, destination.c_str(), job, 1);
            return false;
        }
        return true;
    }

  private:
    CupsApi api_;
};

}  // namespace

std::unique_ptr<PrintService> loadCupsService() {
    CupsApi api;
    if (!api.load()) {
        return nullptr;
    }
    return std::make_unique<CupsService>(api);
}

class ServiceCall {
  public:
    struct Answer {
        std::optional<DestinationState> destination;
        bool sent = false;
    };
    using Request = std::function<Answer()>;

    // Starts the request on a thread of its own, every signal blocked there: the program's
    // signals stay with the thread that handles them, whose wait they interrupt. Nothing
    // when no thread can be started.
    static std::shared_ptr<ServiceCall> start(Request request) {
        std::shared_ptr<ServiceCall> call(new ServiceCall);
        if (pipe2(call->done_, O_CLOEXEC | O_NONBLOCK) != 0) {
            return nullptr;
        }
        sigset_t all;
        sigset_t previous;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &previous);
        try {
            std::thread([call, request = std::move(request)] {
                Answer answer;
                try {
                    answer = request();
                } catch (...) {
                    // A request that fails is no answer worth having: not ready, not sent.
                }
                {
                    std::lock_guard lock(call->mutex_);
                    call->answer_ = std::move(answer);
                }
                const char byte = 1;
                ssize_t ignored = ::write(call->done_[1], &byte, 1);
                (void)ignored;
            }).detach();
        } catch (const std::system_error&) {
            call = nullptr;
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return call;
    }

    ServiceCall(const ServiceCall&) = delete;
    ServiceCall& operator=(const ServiceCall&) = delete;
    ~ServiceCall() {
        for (int fd : done_) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }

    // The answer, once the request has one.
    std::optional<Answer> answer() const {
        std::lock_guard lock(mutex_);
        return answer_;
    }

    // Waits for the answer until `limit` has passed or the program is told to end.
    std::optional<Answer> wait(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (std::optional<Answer> got = answer()) {
                return got;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (gEndRequested.load(std::memory_order_relaxed) || left.count() <= 0) {
                return std::nullopt;
            }
            pollfd done{done_[0], POLLIN, 0};
            if (poll(&done, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) {
                return answer();
            }
        }
    }

  private:
    ServiceCall() = default;

    mutable std::mutex mutex_;
    std::optional<Answer> answer_;
    int done_[2] = {-1, -1};  // written once the answer is in
};

std::optional<DestinationState> ServicePrinter::readyDestination() {
    if (load_) {
        service_ = std::exchange(load_, nullptr)();
    }
    if (service_ == nullptr || (queue_ && !validQueueName(*queue_))) {
        return std::nullopt;
    }
    std::optional<ServiceCall::Answer> answer;
    if (asking_) {
        // The service has not answered the last request yet: it is not ready, and it is
        // not asked again until that answer is in.
        answer = asking_->answer();
        if (!answer) {
            return std::nullopt;
        }
        asking_ = nullptr;
    } else {
        std::shared_ptr<ServiceCall> call =
            ServiceCall::start([service = service_, queue = queue_] {
                return ServiceCall::Answer{service->destination(queue), false};
            });
        if (call == nullptr) {
            return std::nullopt;
        }
        answer = call->wait(kAskLimit);
        if (!answer) {
            asking_ = std::move(call);
            return std::nullopt;
        }
    }
    std::optional<DestinationState> dest = answer->destination;
    if (!dest || !dest->accepting || dest->stopped) {
        return std::nullopt;
    }
    return dest;
}

bool ServicePrinter::ready() {
    const auto now = std::chrono::steady_clock::now();
    if (askedAt_ && now - *askedAt_ < kReadyCacheTime) {
        return lastAnswer_;
    }
    lastAnswer_ = readyDestination().has_value();
    askedAt_ = now;
    return lastAnswer_;
}

bool ServicePrinter::print(std::string_view bytes) {
    if (sending_) {
        if (!sending_->answer()) {
            return false;  // the last job is still being handed over
        }
        sending_ = nullptr;
    }
    std::optional<DestinationState> dest = readyDestination();
    if (!dest) {
        return false;
    }
    std::shared_ptr<ServiceCall> call =
        ServiceCall::start([service = service_, name = dest->name, sheet = std::string(bytes)] {
            return ServiceCall::Answer{std::nullopt, service->submit(name, kJobTitle, sheet)};
        });
    if (call == nullptr) {
        return false;
    }
    const std::optional<ServiceCall::Answer> answer = call->wait(kJobLimit);
    if (!answer) {
        sending_ = std::move(call);
        return false;
    }
    return answer->sent;
}

std::unique_ptr<console::Printer> makePrinter(const EnvReader& env) {
    PrintDestination dest = choosePrintDestination(env);
    if (dest.kind == PrintDestination::Kind::File) {
        return std::make_unique<FilePrinter>(dest.file);
    }
    return std::make_unique<ServicePrinter>(dest.queue,
                                            ServicePrinter::ServiceLoader(loadCupsService));
}

}  // namespace linesmith::platform
