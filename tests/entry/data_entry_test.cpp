// The data entry section end to end over a real FOOTBALL.DAT: every team of the week
// picked and entered, the banner, F10, and the play-off turnover afterwards.
#include "entry/data_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/hotspots.h"
#include "console/input.h"
#include "entry/team_picker.h"
#include "entry_fixture.h"

namespace linesmith::entry::testing {
namespace {

using console::kEnter;

class DataEntryTest : public EntryTest {
  protected:
    void setWeek(int week, int teams) {
        model_.context.week = week;
        model_.context.defaultWeek = week;
        model_.context.teamsThisWeek = teams;
    }
    // Picks the team by its key and keeps its six totals (or types the first one).
    void enterTeam(int team, const std::string& firstLine = "") {
        h_.terminal.type(std::string(1, console::teamLetter(team)));
        h_.terminal.type(firstLine);
        for (int i = 0; i < 7; ++i) {  // six lines and Yes
            h_.terminal.key(kEnter);
        }
    }
    int status(int team) const { return model_.teamStatus[static_cast<std::size_t>(team)]; }
};

TEST_F(DataEntryTest, RegularWeekEntersAll28TeamsAndGoesOnToGameSelection) {
    useMouse(false);
    setWeek(1, 28);
    model_.teamStatus.fill(league::kTaken);  // as a first data entry of this run left them
    const std::vector<std::uint8_t> before = leagueBytes();
    for (int team = 28; team >= 1; --team) {
        enterTeam(team, team == 13 ? "1750" : "");
    }
    EXPECT_EQ(runDataEntry(*session_), Next::GameSelection);
    EXPECT_EQ(h_.terminal.pendingSteps(), 0u);

    for (int team = 1; team <= league::kTeamCount; ++team) {
        EXPECT_EQ(status(team), league::kTaken) << team;
    }
    EXPECT_FALSE(session_->playoffTeamsPrepared);
    EXPECT_EQ(h_.console.input().listHotspots(), console::ListHotspots::None);
    EXPECT_EQ(platform::openLeagueFile(dir_).readTeam(13).stats.RYF, 1750.0f);
    EXPECT_EQ(fieldBytes(13, 1), (std::vector<std::uint8_t>{0x00, 0xC0, 0x5A, 0x8B}));  // MBF
    // Every other byte of the file is as it was: the kept totals were written back unchanged.
    std::vector<std::uint8_t> after = leagueBytes();
    const std::size_t dolphinsRyf = (13 - 1) * league::kLeagueRecordLength + 8;
    std::copy_n(before.begin() + dolphinsRyf, 4, after.begin() + dolphinsRyf);
    EXPECT_EQ(after, before);
}

TEST_F(DataEntryTest, BannerAboveThePickerAndF10Quits) {
    useMouse(false);
    setWeek(3, 28);
    EXPECT_THROW(runDataEntry(*session_), platform::ScriptExhausted);
    EXPECT_EQ(text(2, 19, 39), std::string(kDataEntryBanner));
    EXPECT_EQ(attrAt(2, 19), attributeOf(console::attr::kNameStrip));
    EXPECT_EQ(charAt(1, 17), 218);
    EXPECT_EQ(charAt(3, 59), 217);
    EXPECT_EQ(attrAt(1, 17), attributeOf(console::attr::kBannerFrame));
    EXPECT_EQ(text(6, 6, 12), " A  49ERS   ");

    const std::vector<std::uint8_t> before = leagueBytes();
    enterTeam(7, "321");             // written at its confirmation
    h_.terminal.type("h55");         // the second team's first line ...
    h_.terminal.key(console::kF10);  // ... and F10 before its confirmation
    EXPECT_EQ(runDataEntry(*session_), Next::Quit);
    EXPECT_EQ(platform::openLeagueFile(dir_).readTeam(7).stats.RYF, 321.0f);
    EXPECT_EQ(platform::openLeagueFile(dir_).readTeam(8).stats, seededStats(8));
    EXPECT_NE(leagueBytes(), before);
}

TEST_F(DataEntryTest, PlayoffWeekLeavesOnlyTheEnteredTeamsForTheGameSelection) {
    useMouse(true);
    setWeek(20, 4);
    const int entered[] = {4, 1, 24, 27};
    for (const int team : entered) {
        enterTeam(team, team == 4 ? "700" : "");
    }
    EXPECT_EQ(runDataEntry(*session_), Next::GameSelection);
    EXPECT_EQ(h_.terminal.pendingSteps(), 0u);
    EXPECT_EQ(platform::openLeagueFile(dir_).readTeam(4).stats.RYF, 700.0f);

    int selectable = 0;
    for (int team = 1; team <= league::kTeamCount; ++team) {
        selectable += status(team) == league::kSelectable;
    }
    EXPECT_EQ(selectable, 4);
    for (const int team : entered) {
        EXPECT_EQ(status(team), league::kSelectable) << team;
    }
    EXPECT_TRUE(session_->playoffTeamsPrepared);
    EXPECT_EQ(h_.console.input().listHotspots(), console::ListHotspots::TeamGrid);

    // The play-off game selection takes exactly those four.
    h_.console.clearScreen();
    h_.terminal.type("b");      // BEARS did not play
    h_.terminal.click(16, 61);  // CHIEFS' label (not entered) on the game selection grid
    h_.terminal.click(16, 43);  // SAINTS
    EXPECT_EQ(pickTeam(*session_, PickStep::Visitor), 27);
    h_.terminal.type("X");
    EXPECT_EQ(pickTeam(*session_, PickStep::Home), 24);
}

}  // namespace
}  // namespace linesmith::entry::testing
