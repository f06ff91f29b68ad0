// The headless terminal of a scripted run; once `signalWhenIdle` is set, a wait for input the
// script does not hold reports that the program was told to end, as SIGTERM or SIGHUP does.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/headless.h"

namespace linesmith::testing {

class ScriptTerminal : public platform::HeadlessTerminal {
  public:
    std::optional<console::InputEvent> waitInput(std::uint64_t untilTick,
                                                 console::WaitKind kind) override {
        try {
            return HeadlessTerminal::waitInput(untilTick, kind);
        } catch (const platform::ScriptExhausted&) {
            if (!signalWhenIdle) {
                throw;
            }
            return console::InputEvent::ofTerminate();
        }
    }
    bool signalWhenIdle = false;
};

}  // namespace linesmith::testing
