// The linesmith program: reads the command line, opens the terminal, wires the sections
// into the main menu and runs the program on the season in the current directory. Fatal
// messages are printed once the terminal is restored, so that they stay in view.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "flow/command_line.h"
#include "flow/flow.h"
#include "league/model.h"
#include "platform/audio.h"
#include "platform/printer.h"
#include "platform/season_folder.h"
#include "platform/season_lock.h"
#include "platform/system_services.h"
#include "platform/terminal.h"
#include "program_sections.h"

namespace {

using namespace linesmith;

// The season the program runs on: the one in the current directory.
constexpr const char* kSeasonFolder = ".";

// Through stdio rather than iostreams: their set-up was a twentieth of every start.
void print(std::FILE* to, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), to);
}

// Runs the program on the terminal; the terminal is restored when this returns.
flow::RunResult runOnTerminal(const flow::CommandLine& commandLine) {
    std::string error;
    std::unique_ptr<platform::NcursesTerminal> terminal = platform::NcursesTerminal::open(error);
    if (!terminal) {
        return {flow::kExitFatal, error};
    }
    platform::NcursesTerminal* bell = terminal.get();
    std::unique_ptr<console::Speaker> speaker =
        platform::makeSpeaker(platform::parseSoundMode(std::getenv(platform::kSoundVariable)),
                              [bell] { bell->ringBell(); });
    std::unique_ptr<console::Printer> printer =
        platform::makePrinter([](const char* name) { return std::getenv(name); });
    platform::PosixSystemServices system;
    if (commandLine.fixedDate) {
        const league::CalendarDate& d = *commandLine.fixedDate;
        system.setFixedDate(console::Date{d.year, d.month, d.day});
    }
    console::Console console(*terminal, *speaker, *printer, system);
    league::LeagueModel model;
    Session session(console, model, std::make_shared<platform::FolderSeasonFiles>(kSeasonFolder));
    wireSessionHooks(session);
    try {
        const char* pauses = std::getenv(flow::kTitlePausesVariable);
        const bool titlePauses = pauses == nullptr || std::string(pauses) != "off";
        return flow::runProgram(session, programSections(),
                                flow::RunOptions{commandLine.text, titlePauses});
    } catch (const std::exception& e) {
        return {flow::kExitFatal, e.what()};
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    const flow::CommandLine commandLine = flow::parseCommandLine(words);
    switch (commandLine.action) {
        case flow::CommandLine::Action::Help:
            print(stdout, flow::helpText());
            return flow::kExitNormal;
        case flow::CommandLine::Action::Version:
            print(stdout, flow::versionText());
            return flow::kExitNormal;
        case flow::CommandLine::Action::Usage:
            print(stderr, "linesmith: " + commandLine.error + "\n" + flow::usageText());
            return 2;
        case flow::CommandLine::Action::Run:
            break;
    }
    // One run at a time on a season: two would interleave their writes.
    std::string why;
    std::optional<platform::SeasonLock> lock = platform::SeasonLock::acquire(kSeasonFolder, why);
    if (!lock) {
        print(stderr, "linesmith: " + why + "\n");
        return flow::kExitFatal;
    }
    const flow::RunResult result = runOnTerminal(commandLine);
    if (!result.message.empty()) {
        print(stderr, "linesmith: " + result.message + "\n");
    }
    return result.status;
}
