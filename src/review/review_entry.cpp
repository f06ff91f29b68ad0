/*
 * Leads the user from the section's introduction to the week review, with a warning in between
 * when the stored week does not fit the current one. Each stage can end the section early, and
 * every way out is reduced to either the main menu or quitting. The weeks compared come from the
 * session's model.
 */
#include "review/review_entry.h"

#include <array>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/number_format.h"
#include "console/widgets.h"
#include "review/week_review.h"

namespace linesmith::review {
namespace {

namespace color = console::color;

constexpr std::string_view kIntroTitle = "       The Week In Review       ";
constexpr std::array<std::string_view, 3> kIntroLines{
    "   In This Section, Review Bets and Scores  ",
    "   Of Last Weeks Games.  Points Scored      ",
    "   Will Be Added To Each Teams YTD Data.    ",
};

constexpr int kWarningSoundHigh = 3;
constexpr int kWarningSoundLow = 1;

// The stored week fits when it is this week or the one before.
bool storedWeekFits(const league::WeekContext& context) {
    // In week 8 a stored week of 8 or 7 passes; a stored 6 or 9 brings up the warning.
    return context.week == context.storedWeek || context.week == context.storedWeek + 1;
}

// The user's answer to the warning, which reviewEntry turns into going on or a Next value.
enum class Warning { GoOn, MainMenu, Quit };

Warning showWeekWarning(Session& session) {
    console::Console& con = session.console;
    const league::WeekContext& context = session.model.context;

    // The warning window, its lines two rows apart.
    constexpr console::Box kWindow{8, 19, 14, 57};
    // The three lines fall on rows 9, 11 and 13, inside the borders on rows 8 and 14.
    constexpr int kFirstLine = kWindow.top + 1;
    console::Window(kWindow, console::attr::kBlueWindowFrame, console::frame::kDouble)
        .filled(console::attr::kMenuBackground)
        .withGreyShadow()
        .draw(con);

    con.locate(kFirstLine, kWindow.left + 2, 0);
    con.setColor(console::attr::kWarningLabel);
    con.writeText("WARNING:");
    con.setColor(console::attr::kWarning);
    con.writeText(" You Will Review Week #" + console::numberText(context.storedWeek) + ".");
    con.locate(kFirstLine + 2, kWindow.left + 11);
    con.writeText("This Is Week #" + console::numberText(context.week) + ".");
    con.locate(kFirstLine + 4, kWindow.left + 4);
    con.writeText(std::string(console::glyph::kEnterKey) + " = Continue   Esc = Main Menu ");
    con.setColor(console::attr::kMenuBackground);

    con.playEffect(kWarningSoundHigh);
    con.playEffect(kWarningSoundLow);

    // No hotspots here: a right click stands for Esc.
    console::HotspotRange range;
    range.table = console::HotspotTableId::Main;
    range.first = 1;
    // With a count of 0 the range covers no hotspot, so the keyboard and the right click are what
    // can answer.
    range.count = 0;
    range.rightClickEsc = true;
    for (;;) {
        const console::KeyPress press = con.waitKey(range, session.mouse);
        if (press.key == console::kEnter) {
            return Warning::GoOn;
        }
        if (press.key == console::kEsc) {
            return Warning::MainMenu;
        }
        // F10 quits here too, although the window's text names only Enter and Esc.
        if (press.key == console::kF10) {
            return Warning::Quit;
        }
        con.errorBeep();
    }
}

}  // namespace

Next reviewEntry(Session& session, league::SeasonFiles& files) {
    const std::optional<std::string> key =
        console::sectionIntro(session.console, session.mouse, kIntroTitle, kIntroLines);
    // An empty result means quit and must be tested first, because the key is read through the
    // optional just below. Any key other than Esc goes on.
    if (!key) {
        return Next::Quit;
    }
    if (*key == console::kEsc) {
        return Next::MainMenu;
    }
    if (!storedWeekFits(session.model.context)) {
        switch (showWeekWarning(session)) {
            case Warning::Quit:
                return Next::Quit;
            case Warning::MainMenu:
                return Next::MainMenu;
            case Warning::GoOn:
                break;
        }
    }
    // Any outcome but Quit, a finished review included, leads back to the main menu.
    return weekReview(session, files) == ReviewOutcome::Quit ? Next::Quit : Next::MainMenu;
}

Next runReview(Session& session) {
    return reviewEntry(session, session.files());
}

}  // namespace linesmith::review
