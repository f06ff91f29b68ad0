/*
 * Turns the words after the program name into one result: the joined text, an action and an
 * optional date. Parsing stops at the first help, version or faulty option, while the fanfare test
 * looks only at the end of the joined text.
 */
#include "flow/command_line.h"

namespace linesmith::flow {

CommandLine parseCommandLine(const std::vector<std::string>& words) {
    CommandLine result;
    // Joined in full before any option is read, so an early return below still carries the whole
    // text.
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            result.text += ' ';
        }
        result.text += words[i];
    }
    auto usage = [&result](std::string why) {
        result.action = CommandLine::Action::Usage;
        result.error = std::move(why);
        return result;
    };
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "--help" || w == "-h") {
            result.action = CommandLine::Action::Help;
            return result;
        }
        if (w == "--version") {
            result.action = CommandLine::Action::Version;
            return result;
        }
        std::string dateText;
        if (w == "--date") {
            if (i + 1 >= words.size()) {
                return usage("--date needs a date YYYY-MM-DD");
            }
            // Takes the next word whatever it is: "--date --help" tries "--help" as the date and
            // ends in the usage message.
            dateText = words[++i];
        } else if (w.rfind("--date=", 0) == 0) {
            // "--date=" is 7 characters long, so "--date=1991-09-01" leaves "1991-09-01".
            dateText = w.substr(7);
        } else if (!w.empty() && w[0] == '-') {
            return usage("unknown option " + w);
        } else {
            // "/S" passes here without a complaint, as does an empty word.
            continue;
        }
        // With several dates the last one wins.
        result.fixedDate = league::parseIsoDate(dateText);
        if (!result.fixedDate) {
            return usage("not a date YYYY-MM-DD: " + dateText);
        }
    }
    return result;
}

bool fanfareSilenced(const std::string& commandLine) {
    // Keeps size() - 2 below from wrapping around.
    if (commandLine.size() < 2) {
        return false;
    }
    // "--date 1991-09-01 /S" silences; "/S --date 1991-09-01" ends in "01" and does not.
    std::string tail = commandLine.substr(commandLine.size() - 2);
    return tail == "/S" || tail == "/s";
}

std::string usageText() {
    return "usage: linesmith [--date YYYY-MM-DD] [/S]\n";
}

std::string versionText() {
    return std::string("linesmith ") + LINESMITH_VERSION + "\n";
}

std::string helpText() {
    return usageText() +
           "\n"
           "Point-spread handicapping for the 1991 season. The season's files FOOTBALL.DAT,\n"
           "SCHEDULE.91 and 1990FOOT.DAT are read from the current directory.\n"
           "\n"
           "  --date YYYY-MM-DD  the date the program sees for this run (without it, today)\n"
           "  /S                 as the last word: no fanfare on the title screen\n"
           "  --help             this text\n"
           "  --version          the program's version\n";
}

}  // namespace linesmith::flow
