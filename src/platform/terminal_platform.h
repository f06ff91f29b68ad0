#pragma once

#include <memory>
#include <string>

#include "console/backend.h"
#include "platform/system_services.h"
#include "platform/terminal.h"

namespace linesmith::platform {

// The program's real outside world, opened together: the terminal, the speaker
// (LINESMITH_SOUND), the printer (LINESMITH_PRINT_FILE, else lp with LPDEST or
// PRINTER) and the system services. The speaker is closed before the terminal
// whose bell it may ring.
struct TerminalPlatform {
    std::unique_ptr<NcursesTerminal> terminal;
    std::unique_ptr<console::Speaker> speaker;
    std::unique_ptr<console::Printer> printer;
    PosixSystemServices services;
};

// Null with a reason when the terminal cannot be used.
std::unique_ptr<TerminalPlatform> openTerminalPlatform(std::string& error);

}  // namespace linesmith::platform
