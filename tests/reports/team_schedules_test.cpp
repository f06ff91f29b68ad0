#include "reports/team_schedules.h"

#include <gtest/gtest.h>

#include "console/input.h"
#include "entry/data_entry.h"
#include "league/league_file.h"
#include "reports_fixture.h"

namespace linesmith::reports {
namespace {

using platform::ScriptExhausted;

constexpr int kPlain = 7 + 16;    // light grey on blue
constexpr int kBright = 15 + 16;  // bright white on blue

class SchedulesTest : public testing::ReportsTest {
  protected:
    // Runs the section with the keys typed; the screen stays as the last key left it.
    void runUntilScriptEnds(std::initializer_list<std::string_view> keys) {
        terminal_.keys(keys);
        EXPECT_THROW(runTeamSchedules(*session_), ScriptExhausted);
    }
    std::string title() const { return text(1, 27, 8); }
    int weekRow(int week) const { return 4 + week; }
};

TEST_F(SchedulesTest, BearsWeekByWeekWithTheByeAndTheMondayGames) {
    model_.teamStatus[2] = league::kTaken;  // invisible in the grid, still chosen by its letter
    runUntilScriptEnds({"b"});
    EXPECT_EQ(text(1, 25, 31), "\xB3 BEARS    1991 Team Schedule \xB3");
    EXPECT_EQ(attr(1, 25), kBright);
    EXPECT_EQ(text(3, 26, 31), "Date    Visitor       Home Team");
    EXPECT_EQ(text(4, 26, 31), "----    -------       ---- ----");

    // Week 1: the Vikings at the Bears; the chosen team's name is bright.
    EXPECT_EQ(text(weekRow(1), 24, 33), "09/01/91  Vikings   vs.  BEARS   ");
    EXPECT_EQ(attr(weekRow(1), 34), kPlain);
    EXPECT_EQ(attr(weekRow(1), 49), kBright);
    // Week 2: the Bears travel; the visitor's name in title case, bright.
    EXPECT_EQ(text(weekRow(2), 34, 23), "Bears     vs.  BUCS    ");
    EXPECT_EQ(attr(weekRow(2), 34), kBright);
    EXPECT_EQ(attr(weekRow(2), 49), kPlain);
    // Week 4: the Monday game, dated the day after the Sunday and marked with a bright "m".
    EXPECT_EQ(text(weekRow(4), 24, 33), "09/23/91m Jets      vs.  BEARS   ");
    EXPECT_EQ(attr(weekRow(4), 32), kBright);
    EXPECT_EQ(attr(weekRow(4), 24), kPlain);
    // Week 7: the open week with that week's Sunday.
    EXPECT_EQ(text(weekRow(7), 24, 30), "10/13/91     **  Open Week  **");
    // Week 8: a Thursday game is shown with the week's Sunday date.
    EXPECT_EQ(text(weekRow(8), 24, 8), "10/20/91");
    // Week 17: the Monday game at San Francisco.
    EXPECT_EQ(text(weekRow(17), 24, 33), "12/23/91m Bears     vs.  49ERS   ");

    // The menu bar, the default key blinking.
    EXPECT_EQ(text(25, 10, 23), " N  Next Team Schedule ");
    EXPECT_EQ(attr(25, 10), attributeOf(console::attr::kBlinkingKey));
    EXPECT_EQ(text(25, 34, 19), " P  Print Schedule ");
    EXPECT_EQ(text(25, 54, 17), " C  Continue LSM ");
    EXPECT_EQ(text(25, 72, 8), "F10 Quit");
    EXPECT_EQ(attr(25, 72), attributeOf(console::attr::kNameStrip));
    // The shared names stay in capitals.
    EXPECT_EQ(model_.names.teamName(22), "VIKINGS ");
}

TEST_F(SchedulesTest, TeamKeysOfTheGrid) {
    const struct {
        std::string_view key;
        const char* title;  // empty: the key is refused
    } cases[] = {{"z", "CHARGERS"}, {"2", "CHIEFS  "}, {"A", "49ERS   "},
                 {"1", "SAINTS  "}, {"3", ""},         {"?", ""}};
    for (const auto& c : cases) {
        speaker_.clear();
        runUntilScriptEnds({c.key});
        if (*c.title != '\0') {
            EXPECT_EQ(title(), c.title) << "key " << c.key;
            EXPECT_FALSE(beeped()) << "key " << c.key;
        } else {
            EXPECT_TRUE(beeped()) << "key " << c.key;
            EXPECT_EQ(text(23, 17, 44), kChooseTeamText) << "key " << c.key;
        }
    }
}

TEST_F(SchedulesTest, TeamChoiceScreen) {
    runUntilScriptEnds({});
    EXPECT_EQ(text(2, 19, 39), kSchedulesTitle);
    EXPECT_EQ(attr(2, 19), 0 + 16 * 7);
    EXPECT_EQ(text(6, 6, 12), " A  49ERS   ");
    EXPECT_EQ(text(18, 60, 12), " 2  CHIEFS  ");
    EXPECT_EQ(text(20, 6, 12), "F10 Exit LSM");
    EXPECT_EQ(attr(20, 6), 128 + 112);
    EXPECT_EQ(console_.readChar(22, 15), 218);
}

TEST_F(SchedulesTest, PrintOnlyAddsAPrintoutAndKeepsTheSchedule) {
    printer_.setReady(true);
    runUntilScriptEnds({"b", "p"});
    EXPECT_EQ(title(), "BEARS   ");
    EXPECT_EQ(text(weekRow(7), 24, 30), "10/13/91     **  Open Week  **");
    EXPECT_EQ(text(25, 10, 3), " N ");
    EXPECT_EQ(
        attr(25, 34),
        attributeOf(console::attr::kNameStrip));  // the flash is over: the bar was drawn again
    const std::string& page = printer_.printed();
    EXPECT_EQ(page.rfind("BEARS    1991 Team Schedule\n\n", 0), 0u) << page;
    EXPECT_NE(page.find("\n  Date    Visitor       Home Team\n"), std::string::npos) << page;
    EXPECT_NE(page.find("\n09/23/91m Jets      vs.  BEARS\n"), std::string::npos) << page;
    EXPECT_NE(page.find("\n10/13/91     **  Open Week  **\n"), std::string::npos) << page;
    EXPECT_EQ(page.substr(page.size() - 2), "\f\n");
}

TEST_F(SchedulesTest, WaysOut) {
    const struct {
        std::initializer_list<std::string_view> keys;
        Next next;
    } cases[] = {
        {{"b", "c"}, Next::DataSection},
        {{"b", console::kEsc}, Next::DataSection},
        {{console::kEsc}, Next::DataSection},
        {{"b", console::kEnter, "n", "c"}, Next::DataSection},  // Enter and "N": another team
        {{"b", console::kF10}, Next::Quit},
        {{console::kF10}, Next::Quit},
    };
    for (const auto& c : cases) {
        console_.input().setListHotspots(console::ListHotspots::TeamGrid);
        terminal_.keys(c.keys);
        EXPECT_EQ(runTeamSchedules(*session_), c.next);
        // Leaving clears the grid flag; the quit path leaves it alone.
        EXPECT_EQ(console_.input().listHotspots() == console::ListHotspots::TeamGrid,
                  c.next == Next::Quit);
    }
}

TEST_F(SchedulesTest, EnterGoesBackToTheTeamChoice) {
    runUntilScriptEnds({"b", console::kEnter});
    EXPECT_EQ(text(2, 19, 39), kSchedulesTitle);
}

TEST_F(SchedulesTest, MouseOnTheGridAndTheBar) {
    useMouse(true);
    terminal_.click(8, 42);  // the label of team 7, "G"
    EXPECT_THROW(runTeamSchedules(*session_), ScriptExhausted);
    EXPECT_EQ(title(), "GIANTS  ");
    EXPECT_EQ(console_.input().listHotspots(), console::ListHotspots::TeamGrid);

    terminal_.click(25, 11);                           // N: back to the grid
    terminal_.click(10, 10, platform::Button::Right);  // beside the labels: Esc
    EXPECT_EQ(runTeamSchedules(*session_), Next::DataSection);
    EXPECT_EQ(console_.input().listHotspots(), console::ListHotspots::None);

    terminal_.click(12, 7);   // team 13, "M"
    terminal_.click(25, 73);  // F10
    EXPECT_EQ(runTeamSchedules(*session_), Next::Quit);
}

TEST_F(SchedulesTest, ClicksAfterAPlayoffDataEntryPickTheTeamUnderThePointer) {
    // The play-off data entry leaves the grid flag set over its turned-over table: the
    // entered teams two rows higher, every other team inert.
    useMouse(true);
    model_.context.week = 18;
    model_.context.teamsThisWeek = 2;
    for (const char letter : {'K', 'O'}) {
        terminal_.type(std::string(1, letter));
        for (int i = 0; i < 7; ++i) {  // six lines and Yes
            terminal_.key(console::kEnter);
        }
    }
    ASSERT_EQ(entry::runDataEntry(*session_), Next::GameSelection);
    ASSERT_EQ(console_.input().listHotspots(), console::ListHotspots::TeamGrid);
    auto& list = console_.input().table(console::HotspotTableId::List);
    const console::HotspotTable turned = list;

    const struct {
        int row, col;
        const char* title;
    } cases[] = {
        {8, 42, "GIANTS  "},   // "G", not entered: where the turned table has "K"
        {10, 42, "RAMS    "},  // "K", entered: where the turned table has "O"
        {18, 60, "CHIEFS  "},  // "2", inert in the turned table
    };
    for (const auto& c : cases) {
        list = turned;
        terminal_.click(c.row, c.col);
        EXPECT_THROW(runTeamSchedules(*session_), ScriptExhausted);
        EXPECT_EQ(title(), c.title) << c.row << "," << c.col;
    }
    list = turned;
    terminal_.click(20, 7);  // F10 on the grid, where the turned table has nothing
    EXPECT_EQ(runTeamSchedules(*session_), Next::Quit);
}

TEST_F(SchedulesTest, GridClickKeepsItsHighlight) {
    useMouse(true);
    terminal_.click(8, 42);
    terminal_.keys({console::kEnter});
    EXPECT_THROW(runTeamSchedules(*session_), ScriptExhausted);
    // Back on a freshly drawn grid: no highlight left.
    EXPECT_EQ(attr(8, 42), attributeOf(console::attr::kNameStrip));
    const auto& shown = terminal_.shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const auto& s) {
        return s.frame.at(8, 42).attr == 23 && s.frame.at(8, 44).attr == 23;
    }));
}

TEST_F(SchedulesTest, ShortOrDamagedScheduleFileShowsOpenWeeks) {
    // Week 1's first game names team 300 as the visitor of the Bears; the file ends in week 2.
    const testing::fs::path file = dir_ / "SCHEDULE.91";
    testing::fs::resize_file(file, (21 + 20) * 8);
    {
        auto device = platform::PosixRecordFile::open(file, platform::FileAccess::ReadWrite);
        const std::uint8_t game[] = {0x2C, 0x01, 2, 0, 0, 0, 0, 0};
        device->writeAt(21 * 8, game);
    }
    runUntilScriptEnds({"b"});
    EXPECT_EQ(text(weekRow(1), 24, 33), "09/01/91            vs.  BEARS   ");
    EXPECT_EQ(text(weekRow(2), 24, 33), "09/08/91     **  Open Week  **   ");
    EXPECT_EQ(text(weekRow(17), 24, 30), "12/22/91     **  Open Week  **");
}

}  // namespace
}  // namespace linesmith::reports
