// Runs the built linesmith-data in a child process, with its standard output sent to a file,
// to /dev/full or closed, and optionally a limit on the size of the files it writes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace linesmith::testing {

inline const std::filesystem::path kSeasonTool =
    std::filesystem::path(LINESMITH_BINARY_DIR) / "tools" / "linesmith-data";

enum class ToolStdout { file, full, closed };

struct ToolOptions {
    ToolStdout stdoutTo = ToolStdout::file;
    long fileSizeLimit = -1;  // bytes a file may grow to (RLIMIT_FSIZE); -1 none
};

struct ToolRun {
    int status = -1;  // exit status, or -1 when ended by a signal
    std::string out;
    std::string err;
};

inline std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Starts the tool with `args`; its output goes to outPath and errPath.
inline pid_t startTool(const std::vector<std::string>& args, const ToolOptions& options,
                       const std::filesystem::path& outPath, const std::filesystem::path& errPath) {
    std::vector<std::string> words{kSeasonTool.string()};
    words.insert(words.end(), args.begin(), args.end());
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    std::vector<char*> argv;
    for (auto& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, 2);
    if (options.stdoutTo == ToolStdout::closed) {
        ::close(1);
    } else {
        const int out = options.stdoutTo == ToolStdout::full
                            ? ::open("/dev/full", O_WRONLY)
                            : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
    }
    if (options.fileSizeLimit >= 0) {
        const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                           static_cast<rlim_t>(options.fileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

inline int waitTool(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline ToolRun runSeasonTool(const std::vector<std::string>& args, ToolOptions options = {}) {
    const auto base = std::filesystem::temp_directory_path() /
                      ("linesmith-data-run-" + std::to_string(::getpid()));
    const auto outPath = base.string() + ".out";
    const auto errPath = base.string() + ".err";
    ToolRun run;
    run.status = waitTool(startTool(args, options, outPath, errPath));
    run.out = readWhole(outPath);
    run.err = readWhole(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

}  // namespace linesmith::testing
