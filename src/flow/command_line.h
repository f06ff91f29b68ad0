// The program's command line: the options of this build and the one rule the season's
// program itself reads from it (a trailing "/S" silences the title fanfare).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "league/calendar.h"

namespace linesmith::flow {

struct CommandLine {
    enum class Action { Run, Help, Version, Usage };
    Action action = Action::Run;
    // The date the program sees for this run (--date YYYY-MM-DD); the real date without it.
    std::optional<league::CalendarDate> fixedDate;
    // The words after the program name joined by blanks, as the program saw its command line.
    std::string text;
    // Why the usage message is shown (Action::Usage).
    std::string error;
};

// Reads the words after the program name. An unknown word beginning with "-" asks for the
// usage message; other words are kept in `text` only.
CommandLine parseCommandLine(const std::vector<std::string>& words);

// True when the last two characters of the command line are "/S" or "/s".
bool fanfareSilenced(const std::string& commandLine);

// The texts of --help, --version and the short usage message.
std::string helpText();
std::string versionText();
std::string usageText();

}  // namespace linesmith::flow
