// One run of the program: start-up, week selection, then the loop over where control goes
// next, until one of the two exits.
#include <string>

#include "console/console.h"
#include "console/widgets.h"
#include "flow/command_line.h"
#include "flow/flow.h"
#include "flow/menu_texts.h"
#include "flow/week_rules.h"
#include "league/record_device.h"

namespace linesmith::flow {

namespace {

inline constexpr const char* kStoppedBySignal = "stopped by a signal";

// The intro box of a section: Next::Quit after F10, `back` after Esc, nothing after Enter.
std::optional<Next> introBox(Session& s, const IntroText& text, Next back) {
    const std::optional<std::string> key =
        console::sectionIntro(s.console, s.mouse, text.title, text.lines);
    if (!key) {
        return Next::Quit;
    }
    if (*key == console::kEsc) {
        return back;
    }
    return std::nullopt;
}

// A section whose seam is missing: its key only sounds the error tone.
Next missingSection(Session& s, Next back) {
    s.console.errorBeep();
    return back;
}

// In the play-offs every game's two teams have the games count of the week before, and
// the week has half as many games as it has teams.
void preparePlayoffGames(league::WeekContext& ctx) {
    if (!league::isRegularWeek(ctx.week)) {
        ctx.playoffTeamGames = ctx.defaultWeek - 1;
        ctx.gamesThisWeek = league::gamesOfTeams(ctx.teamsThisWeek);
    }
}

Next runSection(Session& s, const Sections& sections, Next next) {
    league::WeekContext& ctx = s.model.context;
    switch (next) {
        case Next::MainMenu:
            return mainMenu(s, sections);
        case Next::DataSection:
            return dataSection(s, sections);
        case Next::DataEntry:
            if (!sections.dataEntry) {
                return missingSection(s, Next::DataSection);
            }
            if (auto n = introBox(s, kDataEntryIntro, Next::DataSection)) {
                return *n;
            }
            return sections.dataEntry(s);
        case Next::GameSelection:
            if (!sections.gameSelection) {
                return missingSection(s, Next::MainMenu);
            }
            if (auto n = guardStoredWeek(s)) {
                return *n;
            }
            if (auto n = introBox(s, kGameSelectionIntro, Next::MainMenu)) {
                return *n;
            }
            preparePlayoffGames(ctx);
            if (!s.playoffTeamsPrepared) {
                s.model.resetTeamStatus();
            }
            return sections.gameSelection(s);
        case Next::Rerun:
            if (!sections.rerun) {
                return missingSection(s, Next::MainMenu);
            }
            if (auto n = introBox(s, kRerunIntro, Next::MainMenu)) {
                return *n;
            }
            preparePlayoffGames(ctx);
            return sections.rerun(s);
        case Next::Review:
            if (!sections.review) {
                return missingSection(s, Next::MainMenu);
            }
            return sections.review(s);
        case Next::Schedules: {
            if (!sections.schedules) {
                return missingSection(s, Next::DataSection);
            }
            if (auto n = introBox(s, kSchedulesIntro, Next::DataSection)) {
                return *n;
            }
            return sections.schedules(s);
        }
        case Next::Chart: {
            if (!sections.chart) {
                return missingSection(s, Next::DataSection);
            }
            if (auto n = introBox(s, kChartIntro, Next::DataSection)) {
                return *n;
            }
            const Next after = sections.chart(s);
            // The chart may leave the names in title case.
            s.model.names.loadTeamNames();
            return after;
        }
        case Next::Quit:
        case Next::Abort:
        case Next::End:
            break;
    }
    return next;
}

}  // namespace

RunResult runProgram(Session& s, const Sections& sections, const RunOptions& options) {
    Next next = Next::MainMenu;
    try {
        StartUpState state;
        if (!startUp(s, fanfareSilenced(options.commandLine), state, options.titlePauses)) {
            next = Next::Abort;
        } else {
            next = selectWeek(s, state);
        }
        while (next != Next::Quit && next != Next::Abort && next != Next::End) {
            next = runSection(s, sections, next);
        }
    } catch (const std::exception& e) {
        // A data file that cannot be read or written, or any other error, ends the run through
        // the same clean-up; nothing is taken as done.
        const std::string& givenUp = s.console.givenUp();
        s.fatalMessage =
            givenUp.empty() ? std::string(e.what()) : "ERROR: " + givenUp + ". " + e.what();
        next = Next::Abort;
    }
    switch (next) {
        case Next::Quit:
            quitProgram(s);
            if (s.console.terminateRequested()) {
                return {kExitFatal, kStoppedBySignal};
            }
            return {kExitNormal, ""};
        case Next::End:
            finalCleanUp(s);
            return {kExitNormal, ""};
        default:
            finalCleanUp(s);
            return {kExitFatal, s.fatalMessage.empty() ? "ERROR: the run ended" : s.fatalMessage};
    }
}

}  // namespace linesmith::flow
