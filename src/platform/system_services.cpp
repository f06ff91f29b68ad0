#include "platform/system_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

namespace linesmith::platform {
namespace {

// Creates the name exclusively (never opening what is there, never following a
// link), closes it and deletes it only while the name still is the file created.
enum class Probe { Writable, NotWritable, NameTaken };

Probe probe(const std::string& name) {
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return errno == EEXIST ? Probe::NameTaken : Probe::NotWritable;
    }
    struct stat created {};
    bool ok = fstat(fd, &created) == 0;
    ok = close(fd) == 0 && ok;
    struct stat now {};
    if (ok && lstat(name.c_str(), &now) == 0 && now.st_dev == created.st_dev &&
        now.st_ino == created.st_ino) {
        ok = unlink(name.c_str()) == 0;
    } else {
        ok = false;
    }
    return ok ? Probe::Writable : Probe::NotWritable;
}

}  // namespace

bool PosixSystemServices::fileExists(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || name.find('\0') != std::string_view::npos) {
        return false;
    }
    struct stat st {};
    return stat(std::string(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PosixSystemServices::driveWritable(std::string_view /*drive*/) {
    const std::string name(console::kScratchFileName);
    Probe p = probe(name);
    if (p != Probe::NameTaken) {
        return p == Probe::Writable;
    }
    // Something else already has the scratch name (a file left behind, a link):
    // it stays untouched, and a name of our own answers the question instead.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string other = name + "." + std::to_string(getpid()) + "." + std::to_string(attempt);
        p = probe(other);
        if (p != Probe::NameTaken) {
            return p == Probe::Writable;
        }
    }
    return false;
}

std::optional<std::uint64_t> PosixSystemServices::microsToNextSecond() {
    // Local time differs from the system clock by whole seconds: its seconds turn together.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return 1'000'000 - static_cast<std::uint64_t>(ts.tv_nsec) / 1000;
}

console::DateTime PosixSystemServices::clockNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    console::DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    return t;
}

}  // namespace linesmith::platform
