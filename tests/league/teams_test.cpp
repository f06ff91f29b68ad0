/*
 * Checks the league's fixed data and the small types built on it: team names and conferences, the
 * opening state of the model, date conversion and the three-season history. Team numbers run from
 * 1 to 28 and names are 8-character padded texts, which the tests hold to because names are
 * compared with their padding. Input out of range gives blanks, an empty optional or a refused add
 * here, not an exception.
 */
#include <gtest/gtest.h>

#include <set>

#include "league/dates.h"
#include "league/history.h"
#include "league/model.h"
#include "league/teams.h"

namespace linesmith::league {
namespace {

TEST(Teams, FixedTableAndConferences) {
    EXPECT_EQ(fixedTeamName(1), "49ERS   ");
    EXPECT_EQ(fixedTeamName(19), "SEAHAWKS");
    EXPECT_EQ(fixedTeamName(28), "CHIEFS  ");
    EXPECT_EQ(fixedTeamName(0), "        ");
    EXPECT_EQ(fixedTeamName(29), "        ");
    // Fourteen of the 28 teams must be NFC, so a team moved to the wrong side shows up in the
    // count even where it is not checked by number.
    int nfc = 0;
    for (int team = 1; team <= kTeamCount; ++team) {
        EXPECT_EQ(fixedTeamName(team).size(), 8u) << team;
        nfc += teamConference(team) == Conference::Nfc ? 1 : 0;
    }
    EXPECT_EQ(nfc, 14);
    EXPECT_EQ(teamConference(1), Conference::Nfc);
    EXPECT_EQ(teamConference(3), Conference::Afc);
}

TEST(Teams, TitleCaseAndTheNameTable) {
    EXPECT_EQ(titleCase("49ERS   "), "49ers   ");
    EXPECT_EQ(titleCase("BEARS   "), "Bears   ");
    EXPECT_EQ(upperCase("49ers   "), "49ERS   ");
    EXPECT_EQ(titleCase(""), "");

    TeamNames names;
    EXPECT_EQ(names.teamName(2), "BEARS   ");
    names.setTeamName(2, titleCase(names.teamName(2)));
    EXPECT_EQ(names.teamName(2), "Bears   ");
    EXPECT_NE(names.teamName(2), fixedTeamName(2));  // names compare as 8-character texts
    // Ten characters are cut to eight, which keeps the stored name comparable with others.
    names.setTeamName(5, "EAGLESXXXX");
    EXPECT_EQ(names.teamName(5), "EAGLESXX");
    // Writes to team numbers outside the table are ignored, and reads of them give eight blanks.
    names.setTeamName(0, "BOGUS");
    names.setTeamName(40, "BOGUS");
    EXPECT_EQ(names.teamName(0), "        ");
    EXPECT_EQ(names.teamName(40), "        ");
    // Loading again puts the fixed names back, undoing both the title-cased name and the cut one.
    names.loadTeamNames();
    EXPECT_EQ(names.teamName(2), "BEARS   ");
    EXPECT_EQ(names.teamName(5), "EAGLES  ");
}

TEST(Model, OpeningValuesAndPlayList) {
    LeagueModel model;
    EXPECT_EQ(model.context.teamsThisWeek, 28);
    EXPECT_EQ(model.context.storedWeekGames, 14);
    for (int team = 1; team <= kTeamCount; ++team) {
        EXPECT_EQ(model.teamStatus[team], kSelectable);
    }
    // The list takes equal plays as separate entries. Once its slots are full, add returns false
    // and leaves the count as it was.
    for (int i = 0; i < kGameSlots; ++i) {
        EXPECT_TRUE(model.plays.add({"BEARS   ", "VIKINGS ", 3}));
    }
    EXPECT_FALSE(model.plays.add({"BEARS   ", "VIKINGS ", 3}));
    EXPECT_EQ(model.plays.count, kGameSlots);

    const TeamStats current{100, 200, 300, 400, 50, 60};
    const TeamStats prior{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(current + prior, (TeamStats{101, 202, 303, 404, 55, 66}));
}

TEST(Dates, NumbersAndTexts) {
    EXPECT_EQ(dateText(910618), "06/18/91");
    EXPECT_EQ(dateText(920126), "01/26/92");
    EXPECT_EQ(dateText(0), "00/00/00");
    EXPECT_EQ(dateText(-910618), "06/18/91");
    // The digits are split by remainders: 12345678 gives day 78, month 56 and year 1234, of which
    // only the last two digits, 34, are kept.
    EXPECT_EQ(dateText(12345678), "56/78/34");  // out-of-range numbers stay 8 characters
    EXPECT_EQ(dateNumber("06/18/91"), 910618);
    EXPECT_EQ(dateNumber("01/05/92"), 920105);
    EXPECT_EQ(dateNumber("02/29/92"), 920229);
    EXPECT_EQ(dateNumber("12/31/91"), 911231);
    // Besides wrong shapes, these are days that their month does not have. Year 00 gets no
    // February 29, as in 1900, while 92 above is a leap year.
    for (const char* bad :
         {"", "        ", "6/18/91 ", "13/01/91", "06/32/91", "06-18-91", "0a/18/91", "00/10/91",
          "13/45/91", "02/29/91", "04/31/91", "09/00/91", "02/29/00"}) {
        EXPECT_EQ(dateNumber(bad), std::nullopt) << bad;
    }
}

TEST(History, ChartOrderAndFigures) {
    const auto history = spreadHistory();
    // A set drops repeats, so a size of 28 at the end proves that no team stands in for another.
    std::set<int> teams;
    for (std::size_t i = 0; i < history.size(); ++i) {
        teams.insert(history[i].team);
        EXPECT_EQ(teamConference(history[i].team), i < 14 ? Conference::Nfc : Conference::Afc)
            << "entry " << i + 1;
    }
    EXPECT_EQ(teams.size(), 28u);
    // Entries 1, 7, 13, 16 and 28 of the table, all three seasons.
    struct Row {
        // Entries are counted from 1 here, hence the subtraction when the history is indexed.
        std::size_t entry;
        int team;
        int figures[9];
    };
    const Row rows[] = {
        {1, 2, {11, 5, 0, 5, 10, 1, 10, 6, 0}}, {7, 1, {9, 7, 0, 12, 3, 1, 7, 8, 1}},
        {13, 27, {7, 9, 0, 8, 5, 3, 8, 8, 0}},  {16, 24, {9, 7, 0, 8, 8, 0, 10, 5, 1}},
        {28, 25, {7, 8, 1, 9, 7, 0, 9, 7, 0}},
    };
    for (const auto& row : rows) {
        const HistoryEntry& entry = history[row.entry - 1];
        EXPECT_EQ(entry.team, row.team) << "entry " << row.entry;
        // Each season takes three figures, wins, losses and ties, so season 1 (the second) is read
        // from figures 3, 4 and 5.
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(entry.seasons[s].wins, row.figures[3 * s]) << "entry " << row.entry;
            EXPECT_EQ(entry.seasons[s].losses, row.figures[3 * s + 1]) << "entry " << row.entry;
            EXPECT_EQ(entry.seasons[s].ties, row.figures[3 * s + 2]) << "entry " << row.entry;
        }
    }
}

}  // namespace
}  // namespace linesmith::league
