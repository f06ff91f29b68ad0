// The program's command line: the options of this build and the one rule the season's
// program itself reads from it (a trailing "/S" silences the title fanfare).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace linesmith::flow {

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

struct CommandLine {
    enum class Action { Run, Help, Version, Usage };
    Action action = Action::Run;
    // The date the program sees for this run (--date YYYY-MM-DD); the real date without it.
    std::optional<CalendarDate> fixedDate;
    // The words after the program name joined by blanks, as the program saw its command line.
    std::string text;
    // Why the usage message is shown (Action::Usage).
    std::string error;
};

// Reads the words after the program name. An unknown word beginning with "-" asks for the
// usage message; other words are kept in `text` only.
CommandLine parseCommandLine(const std::vector<std::string>& words);

// "YYYY-MM-DD" with a real calendar day, or nothing.
std::optional<CalendarDate> parseIsoDate(const std::string& text);

// True when the last two characters of the command line are "/S" or "/s".
bool fanfareSilenced(const std::string& commandLine);

// The texts of --help, --version and the short usage message.
std::string helpText();
std::string versionText();
std::string usageText();

}  // namespace linesmith::flow
