// The program was told to end (SIGINT, SIGTERM, SIGHUP). The terminal's signal handler sets
// it; a wait elsewhere in the platform layer that a signal interrupts reads it, so that the
// wait ends at once instead of holding the program until it would time out.
#pragma once

#include <atomic>

namespace linesmith::platform {

inline std::atomic<bool> gEndRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

}  // namespace linesmith::platform
