// The team picker on a headless screen: keys and clicks that choose teams, taken teams,
// F10, both forms of the grid, the clock, and the play-off turnover of the team states.
#include "entry/team_picker.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/hotspots.h"
#include "console/input.h"
#include "console/widgets.h"
#include "entry_fixture.h"

namespace linesmith::entry::testing {
namespace {

using console::HotspotTableId;

// Each test queues its keys and clicks in h_.terminal, runs pick, then looks at the model, the
// screen and the speaker. Team numbers run from 1, and teamStatus is indexed by them directly.
class TeamPickerTest : public EntryTest {
  protected:
    // An empty result stands for F10. When the script runs out before a team is chosen,
    // ScriptExhausted comes out of here instead, and the screen can then be read as it stood while
    // waiting.
    std::optional<int> pick(PickStep step) { return pickTeam(*session_, step); }
    int status(int team) const { return model_.teamStatus[static_cast<std::size_t>(team)]; }
};

// Letters cover teams 1 to 26 in either case, so "k" and "K" both give 11; the digits "1" and "2"
// go on with 27 and 28.
TEST_F(TeamPickerTest, LettersAndTheTwoDigitsChooseTheirTeams) {
    useMouse(false);
    const struct {
        const char* key;
        int team;
    } cases[] = {{"A", 1}, {"k", 11}, {"K", 11}, {"z", 26}, {"1", 27}, {"2", 28}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Without the reset "K" would be refused, since "k" has just taken team 11, and team 1
        // would no longer serve as the untouched one below.
        model_.resetTeamStatus();
        h_.terminal.type(c.key);
        EXPECT_EQ(pick(PickStep::DataEntry), c.team);
        EXPECT_EQ(status(c.team), league::kTaken);
        // One other team shows that the pick left its neighbours alone: team 1, or team 2 when
        // team 1 is itself the choice.
        EXPECT_EQ(status(c.team == 1 ? 2 : 1), league::kSelectable);
    }
}

TEST_F(TeamPickerTest, KeysThatNameNoTeamBeepAndWaitForAnother) {
    useMouse(false);
    const std::size_t perBeep = tonesPerBeep();
    // With a silent error sound the count below would be 4 * 0 and hold without a single beep.
    ASSERT_GT(perBeep, 0u);
    // Four refused keys come before "b". The "3" and "@" lie just outside the accepted ranges,
    // after "2" and before "A", which catches a bound that is off by one.
    h_.terminal.keys({"3", "@", console::kEnter, console::kF1, "b"});
    EXPECT_EQ(pick(PickStep::DataEntry), 2);
    EXPECT_EQ(tonesHeard(), 4 * perBeep);
}

TEST_F(TeamPickerTest, DataEntryFormDrawsGridFromRowSixWithPromptAndClock) {
    useMouse(false);
    model_.teamStatus[10] = league::kTaken;  // JETS
    // No key is queued, so the picker draws everything, waits and throws; the checks below read
    // that waiting screen.
    EXPECT_THROW(pick(PickStep::DataEntry), platform::ScriptExhausted);

    // Four teams stand on a line, 18 columns apart, with lines two rows apart. Team 27 has 26
    // before it: 26 / 4 = 6 gives row 6 + 12 = 18, and 26 % 4 = 2 gives column 6 + 36 = 42.
    EXPECT_EQ(text(6, 6, 12), " A  49ERS   ");
    EXPECT_EQ(text(6, 60, 12), " D  BRONCOS ");
    EXPECT_EQ(text(18, 42, 12), " 1  SAINTS  ");
    EXPECT_EQ(text(18, 60, 12), " 2  CHIEFS  ");
    EXPECT_EQ(attrAt(6, 6), attributeOf(console::attr::kNameStrip));
    EXPECT_EQ(attrAt(6, 10),
              attributeOf(console::attr::kTeamSelectable));             // a selectable name is cyan
    EXPECT_EQ(attrAt(10, 28), attributeOf(console::attr::kTeamTaken));  // JETS: black on black ...
    EXPECT_EQ(text(10, 24, 3), " J ");  // ... behind a label that stays
    EXPECT_EQ(text(20, 6, 12), "F10 Exit LSM");
    EXPECT_EQ(attrAt(20, 6), attributeOf(console::attr::kBlinkingKey));
    EXPECT_EQ(attrAt(20, 10), attributeOf(console::attr::kKeyMeaning));
    EXPECT_EQ(text(23, 17, 44), "Press The Corresponding Key To Choose A Team");
    EXPECT_EQ(attrAt(23, 17), attributeOf(console::attr::kBrightText));
    // Opposite corners fix the place and size of two frames: one around the prompt on row 23, the
    // other around the clock to its right.
    EXPECT_EQ(charAt(22, 15), 218);
    EXPECT_EQ(charAt(24, 62), 217);
    EXPECT_EQ(charAt(22, 66), 218);
    EXPECT_EQ(charAt(24, 80), 217);
    EXPECT_EQ(text(23, 68, 11), "12:00:00 pm");
    EXPECT_EQ(attrAt(23, 68), attributeOf(console::attr::kClock));
}

TEST_F(TeamPickerTest, ClockRunsWhileTheUserPicks) {
    useMouse(false);
    h_.terminal.wait(40);  // 2.2 seconds
    h_.terminal.type("a");
    EXPECT_EQ(pick(PickStep::DataEntry), 1);
    EXPECT_EQ(text(23, 68, 11), "12:00:02 pm");
    EXPECT_TRUE(h_.console.clock().running());  // left running for the totals entry
}

TEST_F(TeamPickerTest, ChosenTeamIsInvisibleAndCannotBeChosenAgain) {
    useMouse(true);
    const std::size_t perBeep = tonesPerBeep();
    h_.terminal.type("2");
    ASSERT_EQ(pick(PickStep::DataEntry), 28);

    // All three steps belong to one pick. The refused key sounds once and the dead label stays
    // silent, so exactly one beep is expected before 49ERS is taken.
    h_.terminal.type("2");      // refused with the error sound
    h_.terminal.click(18, 61);  // CHIEFS' label: inert now
    h_.terminal.click(6, 7);    // 49ERS' label
    EXPECT_EQ(pick(PickStep::DataEntry), 1);
    EXPECT_EQ(tonesHeard(), perBeep);
    // The eight columns of the name start four columns after the label's column 60; the label
    // itself must stay readable.
    for (int col = 64; col <= 71; ++col) {
        EXPECT_EQ(attrAt(18, col), attributeOf(console::attr::kTeamTaken)) << "column " << col;
    }
    EXPECT_EQ(text(18, 60, 3), " 2 ");
    EXPECT_EQ(attrAt(6, 10),
              attributeOf(console::attr::kPickedTeam));  // the clicked name shows bright white
    // Code 0 makes a list record inert. A team loses its record whether it was chosen by key, as
    // 28 was, or by click, as 1 was.
    EXPECT_EQ(h_.console.input().table(HotspotTableId::List).record(1).code, 0);
    EXPECT_EQ(h_.console.input().table(HotspotTableId::List).record(28).code, 0);
}

TEST_F(TeamPickerTest, F10KeyOrLabelEndsThePick) {
    useMouse(true);
    h_.terminal.key(console::kF10);
    EXPECT_EQ(pick(PickStep::DataEntry), std::nullopt);
    h_.terminal.click(20, 7);
    EXPECT_EQ(pick(PickStep::DataEntry), std::nullopt);
    h_.terminal.click(18, 7);  // the game selection's F10 label, 14 rows below row 4
    EXPECT_EQ(pick(PickStep::Visitor), std::nullopt);
    // Leaving by F10 must not mark a team as taken, whichever of the three ways was used.
    for (int team = 1; team <= league::kTeamCount; ++team) {
        EXPECT_EQ(status(team), league::kSelectable);
    }
}

TEST_F(TeamPickerTest, GameSelectionFormsDrawFromRowFour) {
    useMouse(true);
    // The grid starts at row 4 here instead of 6, so a label is clicked two rows higher than in
    // the data entry.
    h_.terminal.click(4, 25);  // BEARS on the game selection grid
    EXPECT_EQ(pick(PickStep::Visitor), 2);
    EXPECT_EQ(text(4, 24, 12), " B  BEARS   ");
    EXPECT_EQ(text(18, 6, 12), "F10 Exit LSM");
    EXPECT_EQ(charAt(21, 18), 218);
    EXPECT_EQ(text(23, 37, 6), "- AT -");
    EXPECT_FALSE(h_.console.clock().running());

    // The visitor pick left its F10 line on the screen; without clearing it, the blank check on
    // row 18 below would fail.
    h_.console.clearScreen();
    // BEARS is already the visitor, so "b" is refused and "C" makes the choice.
    h_.terminal.keys({"b", "C"});
    EXPECT_EQ(pick(PickStep::Home), 3);
    EXPECT_EQ(attrAt(4, 28), attributeOf(console::attr::kTeamTaken));  // BEARS taken
    EXPECT_EQ(text(18, 6, 12), std::string(12, ' '));  // no F10 line for the home pick

    drawPickerGrid(*session_, kGameSelectionGridRow);
    EXPECT_EQ(attrAt(4, 46),
              attributeOf(console::attr::kTeamTaken));  // both chosen teams show as taken

    // Releasing must restore both the state and the list record: the click that follows finds
    // BEARS only through its record.
    releaseTeam(*session_, 2);
    h_.terminal.click(4, 25);
    EXPECT_EQ(pick(PickStep::Home), 2);
}

TEST_F(TeamPickerTest, PlayoffTurnoverLeavesOnlyTheEnteredTeamsSelectable) {
    useMouse(true);
    const int entered[] = {5, 11, 27};
    for (const int team : entered) {
        h_.terminal.type(std::string(1, console::teamLetter(team)));
        ASSERT_EQ(pick(PickStep::DataEntry), team);
    }
    // The turnover swaps the two states: the three teams entered were taken and become selectable,
    // while the 25 others become taken.
    invertForPlayoffs(*session_);

    EXPECT_TRUE(session_->playoffTeamsPrepared);
    EXPECT_EQ(h_.console.input().listHotspots(), console::ListHotspots::TeamGrid);
    const console::HotspotTable& table = h_.console.input().table(HotspotTableId::List);
    // The records are read by number below, so a table of the wrong size has to stop the test
    // here.
    ASSERT_EQ(table.size(), console::kGridRecords);
    for (int team = 1; team <= league::kTeamCount; ++team) {
        SCOPED_TRACE(team);
        const bool wasEntered = team == 5 || team == 11 || team == 27;
        EXPECT_EQ(status(team), wasEntered ? league::kSelectable : league::kTaken);
        // The constant grid counts from 0 and the table from 1: RAMS, team 11, is element 10 of
        // the one and record 11 of the other.
        console::Hotspot expected = console::PickerGridHotspots[static_cast<std::size_t>(team - 1)];
        if (!wasEntered) {
            // Copying the actual record makes the comparison below hold by itself, which leaves
            // the code as the one thing checked for these teams.
            expected = table.record(team);  // inert; its rectangle no longer matters
            EXPECT_EQ(expected.code, 0);
        }
        EXPECT_EQ(table.record(team), expected);
    }
    EXPECT_EQ(table.record(console::kGridRecords), console::PickerGridHotspots.back());

    h_.console.clearScreen();
    h_.terminal.type("A");      // 49ERS did not play: refused
    // Row 10 is the third line of the data entry grid but the fourth of this one, so the same spot
    // is now team 15 instead of 11.
    h_.terminal.click(10, 43);  // where RAMS were in the data entry: OILERS, inert
    h_.terminal.click(8, 43);   // RAMS, now on row 8 of the game selection grid
    EXPECT_EQ(pick(PickStep::Visitor), 11);
    EXPECT_EQ(attrAt(4, 10),
              attributeOf(console::attr::kTeamTaken));  // 49ERS invisible in the game selection
    EXPECT_EQ(attrAt(6, 10), attributeOf(console::attr::kTeamSelectable));  // EAGLES selectable
}

TEST_F(TeamPickerTest, PlayoffTurnoverWithoutMouseChangesOnlyTheStates) {
    useMouse(false);
    h_.terminal.type("d");
    ASSERT_EQ(pick(PickStep::DataEntry), 4);
    invertForPlayoffs(*session_);
    for (int team = 1; team <= league::kTeamCount; ++team) {
        EXPECT_EQ(status(team), team == 4 ? league::kSelectable : league::kTaken) << team;
    }
    // With no mouse the list table stays empty, so the turnover has no records to make inert or
    // live.
    EXPECT_EQ(h_.console.input().table(HotspotTableId::List).size(), 0);
    // The key "a" is refused because 49ERS were not entered; the states alone decide this.
    h_.terminal.keys({"a", "D"});
    EXPECT_EQ(pick(PickStep::Visitor), 4);
}

}  // namespace
}  // namespace linesmith::entry::testing
