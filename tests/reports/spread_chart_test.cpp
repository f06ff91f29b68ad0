/*
 * Checks the chart of the teams' records against the spread in three ways: the text of one row's
 * records, the page drawn on the screen model, and the page sent to the printer. The screen tests
 * queue keys or clicks on the headless terminal, run the chart over the fixture's session and then
 * read what was left on the screen. A run ends by returning where to go next, or by throwing when
 * it wants more input than was queued. Tests that need other records change the league file before
 * the run, because the chart takes its last column from there.
 */
#include "reports/spread_chart.h"

#include <gtest/gtest.h>

#include "console/input.h"
#include "league/league_file.h"
#include "reports_fixture.h"
#include "review/settlement.h"

namespace linesmith::reports {
namespace {

using platform::ScriptExhausted;

// A one-digit record such as 9-7-0 with two blanks and a two-digit one such as 11-5-0 with one
// both fill seven characters, which keeps the columns level. In 10-10-0 the second "-" is the
// sixth character, so the text gets two blanks and runs two columns past the others. The view of
// zero bytes is given its length because a plain literal would end at the first of them.
TEST(ChartRecords, SpacingOfEachColumn) {
    const league::HistoryEntry bears{2, {{{11, 5, 0}, {5, 10, 1}, {10, 6, 0}}}};
    const league::HistoryEntry eagles{5, {{{9, 7, 0}, {8, 8, 0}, {8, 8, 0}}}};
    const struct {
        const league::HistoryEntry* entry;
        std::string_view current;
        const char* text;
    } cases[] = {
        // Two-digit wins or losses take one leading blank, otherwise two.
        {&bears, "3-2-0   ", " 11-5-0   5-10-1   10-6-0    3-2-0"},
        {&eagles, "0-0-0   ", "  9-7-0    8-8-0    8-8-0    0-0-0"},
        // This season: one blank when the second "-" is the fifth character.
        {&eagles, "10-2-0  ", "  9-7-0    8-8-0    8-8-0   10-2-0"},
        {&eagles, "3-10-0  ", "  9-7-0    8-8-0    8-8-0   3-10-0"},
        {&eagles, "10-10-0 ", "  9-7-0    8-8-0    8-8-0    10-10-0"},
        // A stored text is shown as it is, without its trailing blanks.
        {&eagles, std::string_view("\0\0\0\0\0\0\0\0", 8), "  9-7-0    8-8-0    8-8-0    "},
        {&eagles, "        ", "  9-7-0    8-8-0    8-8-0    "},
        {&eagles, "3 2 0", "  9-7-0    8-8-0    8-8-0    3 2 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chartRecords(*c.entry, c.current), c.text) << "current '" << c.current << "'";
    }
}

class ChartTest : public testing::ReportsTest {
  protected:
    // The exception is the expected end here: the chart has handled every key and asks for
    // another, so the screen still shows the result of the last one. Each call starts the chart
    // afresh on the NFC page, whatever page the call before it ended on.
    void runUntilScriptEnds(std::initializer_list<std::string_view> keys) {
        terminal_.keys(keys);
        EXPECT_THROW(runSpreadChart(*session_), ScriptExhausted);
    }
    std::string conference() const { return text(3, 38, 3); }
    // An ordinary row fills 43 columns, 19 to 61. Reading 45 takes in the two more that a 10-10-0
    // record needs, so leftovers there are seen.
    std::string row(int position) const { return text(6 + position, 19, 45); }
};

TEST_F(ChartTest, OpensOnTheNfcPageAndEnterSwitchesConferences) {
    runUntilScriptEnds({});
    EXPECT_EQ(text(1, 28, 24), kChartTitle);
    EXPECT_EQ(attr(1, 28), 15 + 16);
    EXPECT_EQ(conference(), "NFC");
    EXPECT_EQ(text(5, 21, 40), kChartHeading);
    EXPECT_EQ(text(6, 21, 40), kChartRule);
    EXPECT_EQ(row(1), "Bears     11-5-0   5-10-1   10-6-0    0-0-0  ");
    EXPECT_EQ(attr(7, 19), 7 + 16);
    EXPECT_EQ(row(7), "49ers      9-7-0   12-3-1    7-8-1    0-0-0  ");
    EXPECT_EQ(row(14), "Vikings    9-7-0    8-8-0    6-9-1    0-0-0  ");
    EXPECT_EQ(text(25, 22, 13), " \x11\xC4\xD9  For AFC");
    EXPECT_EQ(attr(25, 22), attributeOf(console::attr::kBlinkingKey));
    EXPECT_EQ(text(25, 37, 16), " P  Print Chart ");
    EXPECT_EQ(text(25, 54, 17), " C  Continue LSM ");
    EXPECT_EQ(text(25, 72, 8), "F10 Quit");

    runUntilScriptEnds({console::kEnter});
    EXPECT_EQ(conference(), "AFC");
    EXPECT_EQ(row(1), "Bengals   11-5-0    8-7-1    8-8-0    0-0-0  ");
    // Two-digit wins and two-digit losses.
    EXPECT_EQ(row(3), "Broncos    8-8-0   11-5-0   4-12-0    0-0-0  ");
    EXPECT_EQ(row(14), "Steelers   7-8-1    9-7-0    9-7-0    0-0-0  ");
    EXPECT_EQ(text(25, 27, 8), " For NFC");

    runUntilScriptEnds({console::kEnter, console::kEnter});
    EXPECT_EQ(conference(), "NFC");
    EXPECT_EQ(row(1).substr(0, 9), "Bears    ");
    EXPECT_EQ(text(25, 27, 8), " For AFC");
    // The shared names are left in capitals.
    EXPECT_EQ(model_.names.teamName(2), "BEARS   ");
}

TEST_F(ChartTest, ThisSeasonColumnFollowsTheSettledGames) {
    {
        // The inner block ends the file object's life before the chart runs. The cover turns the
        // Bears' 9-2-0 into 10-2-0, which also moves the text one column left, and the Vikings'
        // 0-0-0 into 0-1-0.
        league::LeagueFile file = platform::openLeagueFile(dir_);
        file.writeSpreadRecord(2, "9-2-0");
        // The Bears cover at home against the Vikings.
        review::updateSpreadRecords(file, 2, 22, 24, 10, review::kHomeCovers);
    }
    runUntilScriptEnds({});
    EXPECT_EQ(row(1), "Bears     11-5-0   5-10-1   10-6-0   10-2-0  ");
    EXPECT_EQ(row(14), "Vikings    9-7-0    8-8-0    6-9-1    0-1-0  ");
}

// The other conference's page leaves nothing of a longer record behind on a row.
TEST_F(ChartTest, AShorterRecordOnTheOtherPageBlanksTheTail) {
    {
        league::LeagueFile file = platform::openLeagueFile(dir_);
        file.writeSpreadRecord(2, "10-10-0");  // the Bears, first NFC row
    }
    runUntilScriptEnds({console::kEnter});
    // The Bears' 10-10-0 reached column 63 on this same screen row, while 0-0-0 stops at 61, so
    // the two blanks ending the expected text are the point of the test.
    EXPECT_EQ(row(1), "Bengals   11-5-0    8-7-1    8-8-0    0-0-0  ");
}

TEST_F(ChartTest, ShortLeagueFileShowsAnEmptyRecord) {
    // The Bears, team 2, keep their record, but that of the Vikings, team 22, lies past the new
    // end of the file. Their last column must come out blank while the three earlier seasons still
    // show.
    testing::fs::resize_file(dir_ / "FOOTBALL.DAT", 10 * 32);  // teams 1-10 only
    runUntilScriptEnds({});
    EXPECT_EQ(row(1), "Bears     11-5-0   5-10-1   10-6-0    0-0-0  ");
    EXPECT_EQ(row(14), "Vikings    9-7-0    8-8-0    6-9-1           ");
}

TEST_F(ChartTest, KeysOfTheMenuBar) {
    const struct {
        std::initializer_list<std::string_view> keys;
        Next next;
    } cases[] = {
        {{"c"}, Next::DataSection},
        {{"C"}, Next::DataSection},
        {{console::kEsc}, Next::DataSection},
        {{console::kEnter, console::kF10}, Next::Quit},
        {{"x", "p", console::kEsc}, Next::DataSection},
    };
    printer_.setReady(true);
    for (const auto& c : cases) {
        terminal_.keys(c.keys);
        EXPECT_EQ(runSpreadChart(*session_), c.next);
    }
    // The refused "x" does not end the run, as the "p" and Esc after it are still read.
    EXPECT_TRUE(beeped());  // the "x"
}

TEST_F(ChartTest, PrintOnlyFlashesAndPrintsThePageShown) {
    printer_.setReady(true);
    runUntilScriptEnds({console::kEnter, "p"});
    EXPECT_EQ(conference(), "AFC");
    EXPECT_EQ(attr(25, 37), attributeOf(console::attr::kNameStrip));
    const std::string& page = printer_.printed();
    EXPECT_EQ(page.rfind("Teams vs. The Spread\n\n", 0), 0u) << page;
    EXPECT_NE(page.find("\n                   AFC\n"), std::string::npos) << page;
    EXPECT_NE(page.find("\nBroncos    8-8-0   11-5-0   4-12-0    0-0-0\n"), std::string::npos)
        << page;
    EXPECT_EQ(page.substr(page.size() - 2), "\f\n");

    // The flash is over by the time the run ends, so it has to be looked for in the frames kept
    // along the way; 31 is bright white on blue, 15 + 16.
    const auto& shown = terminal_.shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const auto& s) { return s.frame.at(25, 37).attr == 31; }));
}

TEST_F(ChartTest, ClicksOnTheBarStandForItsKeys) {
    useMouse(true);
    // Enter only changes the page, so this run uses up its click and throws, while the next two
    // clicks make the chart return.
    terminal_.click(25, 24);  // Enter
    EXPECT_THROW(runSpreadChart(*session_), ScriptExhausted);
    EXPECT_EQ(conference(), "AFC");
    terminal_.click(25, 55);  // C
    EXPECT_EQ(runSpreadChart(*session_), Next::DataSection);
    terminal_.click(25, 74);  // F10
    EXPECT_EQ(runSpreadChart(*session_), Next::Quit);
}

}  // namespace
}  // namespace linesmith::reports
