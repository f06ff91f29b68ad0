#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace linesmith::platform {
namespace {

bool nonEmpty(const char* value) {
    return value != nullptr && value[0] != '\0';
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        out.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return out;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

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

std::optional<std::string> parseDefaultDestination(std::string_view lpstatOutput) {
    constexpr std::string_view kPrefix = "system default destination: ";
    for (std::string_view line : lines(lpstatOutput)) {
        if (line.substr(0, kPrefix.size()) == kPrefix) {
            std::string_view name = line.substr(kPrefix.size());
            while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) {
                name.remove_suffix(1);
            }
            if (validQueueName(name)) {
                return std::string(name);
            }
        }
    }
    return std::nullopt;
}

bool parseAccepting(std::string_view lpstatOutput, std::string_view queue) {
    for (std::string_view line : lines(lpstatOutput)) {
        if (line.size() > queue.size() && line.substr(0, queue.size()) == queue &&
            line.substr(queue.size()).starts_with(" accepting requests")) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> printCommand(const std::optional<std::string>& queue) {
    std::vector<std::string> argv = {"lp", "-s", "-t", "Linesmith"};
    if (queue) {
        argv.push_back("-d");
        argv.push_back(*queue);
    }
    return argv;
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

    // A child that exits before reading all its input must not end this program
    // with SIGPIPE: the signal is held back and then discarded.
    sigset_t pipeOnly;
    sigset_t previous;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);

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

    timespec zero{0, 0};
    while (sigtimedwait(&pipeOnly, nullptr, &zero) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return result;
}

bool FilePrinter::ready() {
    int fd = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

bool FilePrinter::print(std::string_view bytes) {
    int fd = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = writeAll(fd, bytes) && fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

std::optional<std::string> ServicePrinter::resolveQueue() {
    if (queue_) {
        return validQueueName(*queue_) ? queue_ : std::nullopt;
    }
    CommandResult r = run_({"lpstat", "-d"}, {});
    if (r.exitStatus != 0) {
        return std::nullopt;
    }
    return parseDefaultDestination(r.output);
}

bool ServicePrinter::ready() {
    const auto now = std::chrono::steady_clock::now();
    if (askedAt_ && now - *askedAt_ < kReadyCacheTime) {
        return lastAnswer_;
    }
    std::optional<std::string> queue = resolveQueue();
    bool answer = false;
    if (queue) {
        CommandResult r = run_({"lpstat", "-a", *queue}, {});
        answer = r.exitStatus == 0 && parseAccepting(r.output, *queue);
    }
    askedAt_ = now;
    lastAnswer_ = answer;
    return answer;
}

bool ServicePrinter::print(std::string_view bytes) {
    std::optional<std::string> queue = resolveQueue();
    if (!queue) {
        return false;
    }
    return run_(printCommand(queue), bytes).exitStatus == 0;
}

std::unique_ptr<console::Printer> makePrinter(const EnvReader& env) {
    PrintDestination dest = choosePrintDestination(env);
    if (dest.kind == PrintDestination::Kind::File) {
        return std::make_unique<FilePrinter>(dest.file);
    }
    return std::make_unique<ServicePrinter>(
        dest.queue, [](const std::vector<std::string>& argv, std::string_view input) {
            return runCommand(argv, input);
        });
}

}  // namespace linesmith::platform
