// The real program handicapping week 1 in tmux as a new user would, on a fresh season with
// the previous season included: from the main menu to the plays screen, the first game by
// keys, the second by clicks alone, the rest by keys; the plays screen and FOOTBALL.DAT
// afterwards agree with the picks the analysis showed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handicap_tmux.h"
#include "league/league_file.h"
#include "league/schedule_file.h"
#include "platform/posix_file.h"

namespace linesmith::testing {
namespace {

// Cells of the keypad, the yes/no box and the game menu's keys (row, column).
struct Cell {
    int row;
    int col;
};
constexpr Cell kYes{19, 38};
constexpr Cell kPad2{12, 73};
constexpr Cell kPad3{12, 77};
constexpr Cell kPad5{14, 73};
constexpr Cell kPadPoint{18, 77};
constexpr Cell kPadEnter{20, 75};
constexpr Cell kMenuBet{25, 14};
constexpr Cell kMenuNext{25, 24};
constexpr Cell kBetOnHome{17, 20};

// A click, then the text it should bring. While the program flashes a clicked key it keeps
// only the last press that comes, as the mouse driver does, so each click waits for what
// the one before it did, as a user's eye would.
::testing::AssertionResult click(ProgramPane& pane, Cell c, const std::string& text) {
    pane.click(c.row, c.col);
    return pane.showsNow(text) << "(after a click at row " << c.row << ", column " << c.col << ")";
}

// Games 3 to 14: spreads either way, half points, a pick'em; no bets.
const std::vector<KeyedGame> kLaterGames = {
    {"7", "0", "", ""},   {"-1.5", "3", "", ""}, {"0", "3", "", ""},    {"2.5", "2", "", ""},
    {"-10", "3", "", ""}, {"6", "2", "", ""},    {"-2.5", "3", "", ""}, {"4", "", "", ""},
    {"-1", "3", "", ""},  {"2", "4", "", ""},    {"-6.5", "3", "", ""}, {"13", "2", "", ""},
};

struct Handicapped {
    float spread;  // the home team's, as typed
    float homeField;
    int betSide;  // 0 none, 1 home, 2 visitor
    float bet;
    std::string pick;  // as the analysis showed it
};

TEST(HandicapInTmux, WeekOneFromTheMainMenuToThePlaysScreenByKeysAndClicks) {
    LINESMITH_REQUIRE_TMUX();
    FreshSeason season("handicap-week1");
    ProgramPane pane("handicap-week1", season.path(), {"--date", "1991-09-01", "/S"});
    ASSERT_TRUE(pane.started());
    ASSERT_NO_FATAL_FAILURE(toMainMenu(pane, "09/01/91", 1, true, true));
    std::vector<Handicapped> games;

    // Game 1 by keys, every screen looked at on the way.
    ASSERT_TRUE(pane.press("F2", "Indicate The VISITING Team First."));
    ASSERT_TRUE(pane.press("Enter", "A  Vikings   AT   BEARS"));
    EXPECT_TRUE(pane.at(2, 1, "                │  * * * *       GAME # 1        * * * *  │"));
    EXPECT_TRUE(pane.at(18, 1, "     F10 Exit LSM"));
    ASSERT_TRUE(pane.press("a", "Use (↑ ↓) To Change"));
    EXPECT_TRUE(pane.at(22, 18, "│  Vikings   │    ╚══════╝    │  BEARS     │"));
    ASSERT_TRUE(pane.press("Enter", "What Is The Spread For The BEARS   ?"));
    pane.type("-3");
    ASSERT_TRUE(pane.press("Enter", "Verify The Spread, Is It"));
    EXPECT_TRUE(pane.at(16, 33, " BEARS    - 3"));
    ASSERT_TRUE(pane.press("Enter", "How Many Points As A Home Field Advantage ? [◄─┘ = 0]"));
    EXPECT_TRUE(pane.at(22, 65, " - 3 "));
    pane.type("3");
    ASSERT_TRUE(pane.press("Enter", "Home Field Advantage =  3  ?"));
    ASSERT_TRUE(pane.press("Enter", "Please Enter Your Choice...  N"));
    // This season's totals are all zero: the figures are the previous season's.
    EXPECT_TRUE(pane.at(1, 1, "Linesmith       ■  Week Of Sunday 09/01/91  ■         Game #  1"));
    EXPECT_TRUE(pane.at(3, 1, "                         Vikings     AT    BEARS     -3"));
    EXPECT_TRUE(pane.at(
        5, 1, "TEAM       RYF    RYA    PYF    PYA    PTF    PTA    TYF    TYA    #WP    HFA"));
    EXPECT_TRUE(
        pane.at(7, 1, "Vikings   1867   2074   3167   2643    351    326   5034   4717      1"));
    EXPECT_TRUE(pane.at(
        8, 1, "BEARS     2436   1572   2544   2920    348    280   4980   4492      1      3"));
    EXPECT_TRUE(pane.at(
        10, 1, "       [ Previous Season Statistics Included ]          Under / Over:   41"));
    EXPECT_TRUE(pane.at(
        25, 1, "             B  Bet    N  Next Game    P  Print    R  Run Again   F10 Quit"));
    games.push_back({-3, 3, 2, 50, pickShown(pane)});
    EXPECT_EQ(games.back().pick, "NO PLAY");
    ASSERT_TRUE(pane.press("b", "2) Vikings"));
    ASSERT_TRUE(pane.press("2", "Bet On: Vikings   + 3"));
    pane.type("50");
    ASSERT_TRUE(pane.press("Enter", " Bet:  $ 50     Team: Vikings"));
    EXPECT_TRUE(pane.at(19, 1, " $ Bet This Week:   $ 0   ( 50 )"));
    ASSERT_TRUE(pane.press("n", "GAME # 2 "));

    // Game 2 by clicks alone: the game, the spread 3.5 and the home field 2 on the keypad,
    // a bet of 25 on the home team.
    ASSERT_TRUE(click(pane, {4, 43}, "│  Patriots  │"));
    ASSERT_TRUE(click(pane, kYes, "What Is The Spread For The COLTS   ?"));
    ASSERT_TRUE(pane.showsNow("║ 1 │ 2 │ 3 ║"));
    ASSERT_TRUE(click(pane, kPad3, "COLTS   ? 3"));
    ASSERT_TRUE(click(pane, kPadPoint, "COLTS   ? 3."));
    ASSERT_TRUE(click(pane, kPad5, "COLTS   ? 3.5"));
    ASSERT_TRUE(click(pane, kPadEnter, "Verify The Spread, Is It"));
    EXPECT_TRUE(pane.at(16, 33, " COLTS    + 3.5"));
    ASSERT_TRUE(click(pane, kYes, "How Many Points As A Home Field Advantage"));
    ASSERT_TRUE(pane.showsNow("║ 1 │ 2 │ 3 ║"));
    ASSERT_TRUE(click(pane, kPad2, "[◄─┘ = 0]  2"));
    ASSERT_TRUE(click(pane, kPadEnter, "Home Field Advantage =  2  ?"));
    ASSERT_TRUE(click(pane, kYes, "Please Enter Your Choice..."));
    EXPECT_TRUE(pane.at(1, 1, "Linesmith       ■  Week Of Sunday 09/01/91  ■         Game #  2"));
    EXPECT_TRUE(pane.at(3, 1, "                         Patriots  -3.5   AT    COLTS"));
    games.push_back({3.5, 2, 1, 25, pickShown(pane)});
    ASSERT_TRUE(click(pane, kMenuBet, "1) COLTS"));
    ASSERT_TRUE(click(pane, kBetOnHome, "Amount Bet:  $ 0"));
    ASSERT_TRUE(click(pane, kPad2, "Amount Bet:  $ 2"));
    ASSERT_TRUE(click(pane, kPad5, "Amount Bet:  $ 25"));
    ASSERT_TRUE(click(pane, kPadEnter, " Bet:  $ 25     Team: COLTS"));
    EXPECT_TRUE(pane.at(19, 1, " $ Bet This Week:   $ 50   ( 75 )"));
    ASSERT_TRUE(click(pane, kMenuNext, "GAME # 3 "));

    // Games 3 to 14 by keys.
    for (std::size_t g = 0; g < kLaterGames.size(); ++g) {
        const KeyedGame& k = kLaterGames[g];
        std::string pick;
        ASSERT_NO_FATAL_FAILURE(handicapByKeys(pane, static_cast<char>('c' + g), k, pick))
            << "game " << g + 3;
        games.push_back(
            {std::stof(k.spread), k.homeField.empty() ? 0 : std::stof(k.homeField), 0, 0, pick});
        pane.key("n");
        if (g + 1 < kLaterGames.size()) {
            ASSERT_TRUE(pane.showsNow("GAME # " + std::to_string(g + 4) + " "));
        }
    }

    // The plays screen lists the plays the analyses showed, in their order.
    ASSERT_TRUE(pane.showsNow("That's The Last Game ..."));
    ASSERT_TRUE(pane.showsNow("Please enter your choice  P"));  // the screen's last text
    league::ScheduleFile schedule = platform::openScheduleFile(season.path());
    int plays = 0;
    int sides[2] = {0, 0};  // home teams, visitors
    for (std::size_t g = 0; g < games.size(); ++g) {
        const league::ScheduleGame game = schedule.scheduleGame(1, static_cast<int>(g) + 1);
        const int code = playCodeOf(games[g].pick, game.visitor);
        if (code == 1) {
            continue;
        }
        const std::string visitor = league::titleCase(league::fixedTeamName(game.visitor));
        const std::string home(league::fixedTeamName(game.home));
        EXPECT_TRUE(pane.at(6 + plays, 21, code == 7 ? visitor : home)) << "game " << g + 1;
        EXPECT_TRUE(pane.at(6 + plays, 41, "vs. " + (code == 7 ? home : visitor)))
            << "game " << g + 1;
        ++plays;
        ++sides[code == 7];
    }
    EXPECT_GT(sides[0], 0) << "the week should hold plays on home teams";
    EXPECT_GT(sides[1], 0) << "and on visitors";
    const std::string count =
        "There Are  " + std::to_string(plays) + "  Plays For Week # 1 .  They Are:";
    EXPECT_TRUE(pane.at(4, 18, count));
    EXPECT_TRUE(pane.at(7 + plays, 56, "GOOD LUCK!!"));
    EXPECT_TRUE(pane.at(25, 34, " P  Print Plays    C  Continue   F10 Quit"));

    // Continue by a click, then the exit screen.
    ASSERT_TRUE(click(pane, {25, 53}, "We Hope You Enjoyed Linesmith 1991."));
    pane.key("Enter");
    EXPECT_EQ(pane.exitStatus(), 0) << pane.screen();

    // FOOTBALL.DAT: the 14 games as handicapped, not reviewed; a fresh header for week 1 at
    // 10 per cent; the previous season was only added on screen.
    league::LeagueFile file = platform::openLeagueFile(season.path());
    for (std::size_t g = 0; g < games.size(); ++g) {
        const Handicapped& h = games[g];
        const league::ScheduleGame game = schedule.scheduleGame(1, static_cast<int>(g) + 1);
        const int code = playCodeOf(h.pick, game.visitor);
        const league::GameRecord stored = file.readGame(static_cast<int>(g) + 1);
        EXPECT_EQ(stored.home, game.home) << "game " << g + 1;
        EXPECT_EQ(stored.visitor, game.visitor) << "game " << g + 1;
        EXPECT_EQ(stored.spread, code == 7 ? -h.spread : h.spread) << "game " << g + 1;
        EXPECT_EQ(stored.homeAdvantage, h.homeField) << "game " << g + 1;
        EXPECT_EQ(stored.bet, h.bet) << "game " << g + 1;
        EXPECT_EQ(stored.gameCode, code + h.betSide) << "game " << g + 1 << ": " << h.pick;
        EXPECT_EQ(stored.reviewMark, league::kMarkNotReviewed) << "game " << g + 1;
    }
    const league::WeekHeader header = file.readHeader();
    EXPECT_EQ(header.week, 1);
    EXPECT_EQ(header.vigDigit, 1);
    EXPECT_EQ(header.correctPicks + header.correctBets + header.decidedBets + header.decidedPicks,
              0);
    for (int team = 1; team <= league::kTeamCount; ++team) {
        const league::TeamStats s = file.readTeam(team).stats;
        EXPECT_EQ(s.RYF + s.PYF + s.RYA + s.PYA + s.PTF + s.PTA, 0.0f) << "team " << team;
    }
}

}  // namespace
}  // namespace linesmith::testing
