/*
 * Opens the terminal first, as it is the one part whose failure ends the start-up; the speaker and
 * printer are then chosen from environment variables.
 */
#include "platform/terminal_platform.h"

#include <cstdlib>

#include "platform/audio.h"
#include "platform/printer.h"

namespace linesmith::platform {

std::unique_ptr<TerminalPlatform> openTerminalPlatform(std::string& error) {
    auto platform = std::make_unique<TerminalPlatform>();
    platform->terminal = NcursesTerminal::open(error);
    if (!platform->terminal) {
        return nullptr;
    }
    // The bell callback holds this plain pointer, which stays valid when the platform is handed
    // over because the terminal object itself does not move.
    NcursesTerminal* terminal = platform->terminal.get();
    platform->speaker = makeSpeaker(parseSoundMode(std::getenv(kSoundVariable)),
                                    [terminal] { terminal->ringBell(); });
    platform->printer = makePrinter([](const char* name) { return std::getenv(name); });
    return platform;
}

}  // namespace linesmith::platform
