// Root writes to read-only files and folders whatever their modes say. Tests of those
// modes need the rights of an ordinary user, so a root test process gives up the overrides
// (each test runs in a process of its own).
#pragma once

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace linesmith::testing {

inline bool withoutRootFileOverrides() {
    if (::geteuid() != 0) {
        return true;
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        data[cap / 32].effective &= ~(1u << (cap % 32));
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace linesmith::testing

#define REQUIRE_PLAIN_USER_RIGHTS()                                          \
    do {                                                                     \
        if (!::linesmith::testing::withoutRootFileOverrides())               \
            GTEST_SKIP() << "cannot give up root's overrides of file modes"; \
    } while (0)
