// The real program in tmux as a new user meets the week in review: week 1 handicapped by
// keys in one run, and reviewed in the next run, a week later, by keys and clicks: a lost
// bet, a push of a bet and a play, a play won, the statistics view switched with Tab, the
// other games skipped, and back to the main menu; FOOTBALL.DAT afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../handicap/handicap_tmux.h"
#include "league/league_file.h"
#include "platform/posix_file.h"

namespace linesmith::testing {
namespace {

std::vector<std::uint8_t> readLeagueBytes(const std::filesystem::path& folder) {
    std::ifstream in(folder / "FOOTBALL.DAT", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Week 1 at 10 per cent with the previous season: 50 on the Vikings (+3) in a game without
// a play, 20 on the COLTS (-3) whom the program plays too, a play on the Bengals (+3).
const std::vector<KeyedGame> kWeekOne = {
    {"-3", "3", "2", "50"}, {"-3", "0", "1", "20"}, {"-3", "0", "", ""}, {"-3", "0", "", ""},
    {"-3", "0", "", ""},    {"-3", "0", "", ""},    {"-3", "0", "", ""}, {"-3", "0", "", ""},
    {"-3", "0", "", ""},    {"-3", "0", "", ""},    {"-3", "0", "", ""}, {"-3", "0", "", ""},
    {"-3", "0", "", ""},    {"-3", "0", "", ""},
};

// The confirmation answered by a click on its Yes.
const std::string kClickYes = "click on Yes";

// Scores typed for a game, then the confirmation's answer: a key, or kClickYes.
void scores(ProgramPane& pane, const std::string& home, const std::string& visitor,
            const std::string& answer) {
    pane.type(home);
    pane.key("Enter");
    pane.type(visitor);
    ASSERT_TRUE(pane.press("Enter", "Scores Correct ?"));
    if (answer == kClickYes) {
        pane.click(14, 44);
    } else {
        pane.key(answer);
    }
}

TEST(ReviewInTmux, WeekHandicappedInOneRunAndReviewedInTheNext) {
    LINESMITH_REQUIRE_TMUX();
    FreshSeason season("review-week1");
    {
        ProgramPane pane("review-run1", season.path(), {"--date", "1991-09-01", "/S"});
        ASSERT_TRUE(pane.started());
        ASSERT_NO_FATAL_FAILURE(toMainMenu(pane, "09/01/91", 1, true, true));
        ASSERT_TRUE(pane.press("F2", "Indicate The VISITING Team First."));
        ASSERT_TRUE(pane.press("Enter", "GAME # 1 "));
        for (std::size_t g = 0; g < kWeekOne.size(); ++g) {
            std::string pick;
            ASSERT_NO_FATAL_FAILURE(
                handicapByKeys(pane, static_cast<char>('a' + g), kWeekOne[g], pick))
                << "game " << g + 1;
            // The review below settles the first three games as these picks have them.
            const char* const expected[] = {"NO PLAY", "BET COLTS    -3", "BET Bengals  + 3"};
            if (g < 3) {
                EXPECT_EQ(pick, expected[g]) << "game " << g + 1;
            }
            pane.key("n");
            if (g + 1 < kWeekOne.size()) {
                ASSERT_TRUE(pane.showsNow("GAME # " + std::to_string(g + 2) + " "));
            }
        }
        ASSERT_TRUE(pane.showsNow("That's The Last Game ..."));
        ASSERT_TRUE(pane.press("c", "We Hope You Enjoyed Linesmith 1991."));
        pane.key("Enter");
        ASSERT_EQ(pane.exitStatus(), 0) << pane.screen();
    }

    // A week later: the stored vig is offered; without the previous season this time.
    ProgramPane pane("review-run2", season.path(), {"--date", "1991-09-08", "/S"});
    ASSERT_TRUE(pane.started());
    ASSERT_NO_FATAL_FAILURE(toMainMenu(pane, "09/08/91", 2, false, false));
    // The section and its introduction by clicks.
    pane.click(19, 22);
    ASSERT_TRUE(pane.showsNow("Review Bets and Scores"));
    pane.click(21, 54);
    ASSERT_TRUE(pane.showsNow("Vig: 10 %"));
    {
        EXPECT_TRUE(pane.at(2, 6, "Week # 1 "));
        EXPECT_TRUE(pane.at(2, 64, "Game # 1 "));
        EXPECT_TRUE(pane.at(3, 28, "    The Week In Review    "));
        EXPECT_TRUE(
            pane.at(7, 9, "│  BEARS     │  │  0   │    - VS -     │  Vikings   │  │  0   │"));
        EXPECT_TRUE(pane.at(10, 11, "Bet:  $ 50  on Vikings  + 3         Play:  None"));
        EXPECT_TRUE(pane.at(15, 6, "Games Bet: │  2 │  Stake: $ 70 "));
        EXPECT_TRUE(pane.at(21, 6, "P/L YTD:       +$0.00 "));
    }

    // Game 1: the BEARS cover the 3, the bet on the Vikings is lost: 55 with the vig.
    ASSERT_NO_FATAL_FAILURE(scores(pane, "27", "10", "y"));
    ASSERT_TRUE(pane.showsAt(13, 36, " You Lost"));
    ASSERT_TRUE(pane.showsNow("Please enter your choice  N"));
    EXPECT_TRUE(pane.at(19, 6, "P/L Last Week:      -$55.00   "));
    EXPECT_TRUE(pane.at(17, 6, "# Of Correct Bets: │  0 │ of │  1 │"));
    EXPECT_TRUE(pane.at(25, 32, " Tab  % Statistics "));
    // Tab: the percent view, and the key names the money view it would go back to.
    ASSERT_TRUE(pane.press("Tab", "Player Last Week % :"));
    EXPECT_TRUE(pane.at(25, 32, " Tab  $ Statistics "));
    EXPECT_TRUE(pane.at(21, 6, "Player Year To Date % :   0.0 %"));

    // Game 2: COLTS 13, Patriots 10 against COLTS -3: bet and play push.
    ASSERT_TRUE(pane.press("n", "Game # 2"));
    EXPECT_TRUE(pane.at(10, 11, "Bet:  $ 20  on COLTS"));
    EXPECT_TRUE(pane.at(10, 47, "Play: COLTS"));
    ASSERT_NO_FATAL_FAILURE(scores(pane, "13", "10", "y"));
    ASSERT_TRUE(pane.showsAt(13, 36, "   Tie   "));
    EXPECT_TRUE(pane.at(24, 4, "* Plus 1 Tie(s)"));
    EXPECT_TRUE(pane.at(25, 3, "** Plus 1 Tie(s)"));
    EXPECT_TRUE(pane.at(16, 41, "*"));
    EXPECT_TRUE(pane.at(16, 79, "**"));
    EXPECT_TRUE(pane.at(17, 6, "# Of Correct Bets: │  0 │ of │  1 │"));  // the push not decided

    // Game 3: the Bengals lose by one and cover their 3: the program's play wins.
    ASSERT_TRUE(pane.press("n", "Game # 3"));
    ASSERT_NO_FATAL_FAILURE(scores(pane, "20", "21", kClickYes));
    ASSERT_TRUE(pane.showsAt(13, 36, " I Won   "));
    EXPECT_TRUE(pane.at(17, 44, "LSM Correct Picks: │  1 │ of │  1 │"));
    EXPECT_TRUE(pane.at(19, 44, "LSM Last Week % : 100.0 %"));

    // The other games are skipped; after the last one the final menu.
    pane.key("n");
    for (int g = 4; g <= 14; ++g) {
        ASSERT_TRUE(pane.showsAt(2, 64, "Game # " + std::to_string(g) + " ")) << pane.screen();
        ASSERT_NO_FATAL_FAILURE(scores(pane, "", "", "s")) << "game " << g;
    }
    ASSERT_TRUE(pane.showsNow(" M  Main Menu "));
    EXPECT_TRUE(pane.at(23, 16, "Please enter your choice  P "));
    // Tab by a click: the money view again.
    pane.click(25, 33);
    ASSERT_TRUE(pane.showsNow("P/L Last Week:"));
    EXPECT_TRUE(pane.at(25, 32, " Tab  % Statistics "));
    ASSERT_TRUE(pane.press("m", "Data Section"));
    ASSERT_TRUE(pane.press("F10", "We Hope You Enjoyed Linesmith 1991."));
    pane.key("Enter");
    EXPECT_EQ(pane.exitStatus(), 0) << pane.screen();

    // FOOTBALL.DAT: three games settled, the rest still to review; both teams of each
    // settled game have their cover, failure or push and the points.
    league::LeagueFile file = platform::openLeagueFile(season.path());
    const char marks[] = "LTYNNNNNNNNNNN";
    for (int g = 1; g <= 14; ++g) {
        EXPECT_EQ(file.readGame(g).reviewMark, marks[g - 1]) << "game " << g;
    }
    struct TeamAfter {
        int team;
        const char* record;
        float pointsFor;
        float pointsAgainst;
    };
    const TeamAfter teams[] = {
        {2, "1-0-0   ", 27, 10}, {22, "0-1-0   ", 10, 27},  // BEARS, VIKINGS
        {3, "0-0-1   ", 13, 10}, {14, "0-0-1   ", 10, 13},  // COLTS, PATRIOTS
        {4, "0-1-0   ", 20, 21}, {9, "1-0-0   ", 21, 20},   // BRONCOS, BENGALS
        {1, "0-0-0   ", 0, 0},   {7, "0-0-0   ", 0, 0},     // 49ERS, GIANTS: skipped
    };
    for (const TeamAfter& t : teams) {
        const league::TeamRecord r = file.readTeam(t.team);
        EXPECT_EQ(r.spreadRecord, t.record) << "team " << t.team;
        EXPECT_EQ(r.stats.PTF, t.pointsFor) << "team " << t.team;
        EXPECT_EQ(r.stats.PTA, t.pointsAgainst) << "team " << t.team;
        EXPECT_EQ(r.stats.RYF, 0.0f) << "team " << t.team;
    }
    // The week goes on: its figures in the header, the view chosen before the last
    // settled game, nothing folded into the season.
    const league::WeekHeader h = file.readHeader();
    EXPECT_EQ(h.week, 1);
    EXPECT_EQ(h.correctPicks, 1);
    EXPECT_EQ(h.correctBets, 0);
    EXPECT_EQ(h.decidedBets, 1);
    EXPECT_EQ(h.decidedPicks, 1);
    EXPECT_FLOAT_EQ(h.weekProfit, -55.0f);
    EXPECT_EQ(h.priorProfit, 0.0f);
    EXPECT_EQ(h.betPushes, 1);
    EXPECT_EQ(h.pickPushes, 1);
    EXPECT_EQ(h.statsView, 1);
    const league::SeasonTotals s = file.readSeasonTotals();
    EXPECT_EQ(s.seasonBets + s.seasonPicks + s.seasonCorrectPicks + s.seasonBetPushes, 0);

    // Game selection in week 2 would replace the 11 games still to review: it asks first,
    // NO (the default) goes back to the main menu with nothing changed, YES goes on.
    const std::vector<std::uint8_t> before = readLeagueBytes(season.path());
    ProgramPane third("review-run3", season.path(), {"--date", "1991-09-08", "/S"});
    ASSERT_TRUE(third.started());
    ASSERT_NO_FATAL_FAILURE(toMainMenu(third, "09/08/91", 2, false, false));
    ASSERT_TRUE(third.press("F2", "Week 1 Has 11 Games Not Reviewed"));
    EXPECT_TRUE(third.showsNow("Replace Them ?"));
    ASSERT_TRUE(third.press("Enter", "Data Section"));
    ASSERT_TRUE(third.press("F2", "Replace Them ?"));
    third.key("Up");
    ASSERT_TRUE(third.press("Enter", "Indicate The VISITING Team First."));
    ASSERT_TRUE(third.press("F10", "We Hope You Enjoyed Linesmith 1991."));
    third.key("Enter");
    EXPECT_EQ(third.exitStatus(), 0) << third.screen();
    // Nothing is folded in or replaced before the new week is stored; only the date record
    // was written.
    const std::vector<std::uint8_t> after = readLeagueBytes(season.path());
    ASSERT_EQ(after.size(), before.size());
    for (int rec = 1; rec <= league::kLeagueRecordCount; ++rec) {
        if (rec != league::kDateRecord) {
            EXPECT_TRUE(std::equal(before.begin() + (rec - 1) * 32, before.begin() + rec * 32,
                                   after.begin() + (rec - 1) * 32))
                << "record " << rec;
        }
    }
}

}  // namespace
}  // namespace linesmith::testing
