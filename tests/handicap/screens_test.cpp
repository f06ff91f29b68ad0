// The handicapping screens one by one on a headless screen over a fresh season: the game
// list, the spread and home field questions, the analysis of the worked example, the game
// menu with its bets in both kinds of run, and the week's plays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/number_format.h"
#include "handicap/analysis_screen.h"
#include "handicap/game_menu.h"
#include "handicap/game_selection.h"
#include "handicap/handicap.h"
#include "handicap/spread_entry.h"
#include "handicap/week_plays.h"
#include "handicap_fixture.h"
#include "league/season_changes.h"

namespace linesmith::handicap::testing {
namespace {

constexpr int kVikings = 22;
constexpr int kBears = 2;

// The double-line frame in code page 437 bytes. With its corners it is 23 wide, so the pick frame
// drawn at column 55 ends at 77 and leaves 56 to 76 for the text.
const std::string kDoubleTop = "\xC9" + std::string(21, '\xCD') + "\xBB";
const std::string kDoubleBottom = "\xC8" + std::string(21, '\xCD') + "\xBC";

// ---------------------------------------------------------------- the game list

TEST(GameHeader, BannerIsAlways39ColumnsWithTheGameNumberInside) {
    platform::Headless h;
    // A two-digit game number takes one of the blanks after it, so the closing stars stay in place
    // and the banner keeps its 39 columns.
    for (const auto& [game, banner] : std::vector<std::pair<int, std::string>>{
             {9, " * * * *       GAME # 9        * * * * "},
             {10, " * * * *       GAME # 10       * * * * "}}) {
        drawGameHeader(h.console, game);
        std::string shown;
        for (int c = 19; c < 19 + 39; ++c) {
            shown += static_cast<char>(h.console.screen().readChar(2, c));
        }
        EXPECT_EQ(shown, banner) << "game " << game;
        EXPECT_EQ(h.console.screen().readAttr(2, 19), attributeOf(console::attr::kNameStrip));
        EXPECT_EQ(h.console.screen().readChar(1, 17), 0xDA) << "single frame in brown";
        EXPECT_EQ(h.console.screen().readAttr(1, 17), attributeOf(console::attr::kBannerFrame));
    }
}

// Drives the selection alone: select() opens the schedule of the test's directory and lets
// selectScheduledGame read the scripted keys. The model belongs to the fixture, so a second
// select() in the same test sees the games that the first one took.
class GameListTest : public HandicapTest {
  protected:
    std::optional<GameSetup> select(int gameNumber = 1) {
        // Declared outside the callback, since a script that runs out of keys ends the run before
        // the callback returns. The screen then stands as it was last drawn, which the layout
        // tests read.
        std::optional<GameSetup> chosen;
        run([&](Session& s) {
            league::ScheduleFile schedule = platform::openScheduleFile(dir_);
            chosen = selectScheduledGame(s, schedule, gameNumber);
            return Next::End;
        });
        return chosen;
    }
};

TEST_F(GameListTest, LayoutOfWeeksWithEleventoFourteenGames) {
    struct Case {
        int week;
        char lastLetter;
        int lastRow, lastCol, f10Row, f10Col;
    };
    // Games fill two columns, 6 and 42, from row 4 on, two rows apart; F10 takes the cell after
    // the last game. Week 5's twelfth game L is thus at row 4 + 2 * 5 = 14, column 42, and F10
    // starts the next row, 16, at column 6.
    for (const Case& c : {Case{1, 'N', 16, 42, 18, 6}, Case{5, 'L', 14, 42, 16, 6},
                          Case{7, 'K', 14, 6, 14, 42}, Case{14, 'M', 16, 6, 16, 42}}) {
        setWeek(c.week);
        select();
        const std::string label = std::string(" ") + c.lastLetter + " ";
        EXPECT_EQ(text(c.lastRow, c.lastCol, 3), label) << "week " << c.week << "\n" << dump();
        EXPECT_EQ(attr(c.lastRow, c.lastCol), attributeOf(console::attr::kNameStrip));
        EXPECT_EQ(text(c.f10Row, c.f10Col, 12), "F10 Exit LSM") << "week " << c.week;
        EXPECT_EQ(attr(c.f10Row, c.f10Col), attributeOf(console::attr::kBlinkingKey));
        EXPECT_EQ(attr(c.f10Row, c.f10Col + 3), attributeOf(console::attr::kKeyMeaning));
        // Nothing is listed after the last game.
        const int next = c.lastCol == 6 ? 42 : 6;
        const int nextRow = c.lastCol == 6 ? c.lastRow : c.lastRow + 2;
        if (!(nextRow == c.f10Row && next == c.f10Col)) {
            EXPECT_EQ(text(nextRow, next, 3), "   ") << "week " << c.week;
        }
    }
}

TEST_F(GameListTest, EntriesShowTheVisitorInTitleCaseAndTheHomeTeamInCapitals) {
    select();
    EXPECT_EQ(text(4, 6, 27), " A  Vikings   AT   BEARS   ");
    EXPECT_EQ(text(4, 42, 27), " B  Patriots  AT   COLTS   ");
    EXPECT_EQ(text(16, 42, 27), " N  49ers     AT   GIANTS  ");
    EXPECT_EQ(attr(4, 10), attributeOf(console::attr::kTeamSelectable));
    // The team table keeps the visitors in title case.
    EXPECT_EQ(model_.names.teamName(kVikings), "Vikings ");
    EXPECT_EQ(model_.names.teamName(kBears), "BEARS   ");
    EXPECT_EQ(text(23, 37, 6), "- AT -");
}

TEST_F(GameListTest, KeysBeyondTheWeekBeepAndTheChosenGameIsConfirmed) {
    setWeek(7);
    // Week 7 has eleven games, A to K, so l and ? are refused with a beep and k is taken in lower
    // case.
    keys({"l", "?", "k", kEnter});
    const std::optional<GameSetup> setup = select();
    ASSERT_TRUE(setup) << dump();
    EXPECT_EQ(beeps(), 2);
    EXPECT_EQ(setup->visitor, 7);  // GIANTS
    EXPECT_EQ(setup->home, 25);    // STEELERS
    // K is the eleventh letter and games count from 1, so the schedule entry is (7, 11). The setup
    // counts the coming game too: before + 1, which in week 1 gives 1 and not 0.
    const league::ScheduleGame k = platform::openScheduleFile(dir_).scheduleGame(7, 11);
    EXPECT_EQ(setup->visitorGames, k.visitorGamesBefore + 1);
    EXPECT_EQ(setup->homeGames, k.homeGamesBefore + 1);
    // The status is kept by game number, 11 for K, and not by the team numbers 7 and 25.
    EXPECT_EQ(model_.teamStatus[11], league::kTaken);
    EXPECT_EQ(text(22, 21, 8), "Giants  ");
    EXPECT_EQ(text(22, 51, 8), "STEELERS");
    EXPECT_EQ(text(14, 10, 23), std::string(23, ' '));
    EXPECT_EQ(text(14, 6, 3), " K ");
}

TEST_F(GameListTest, NoPutsTheGameBackAndATakenGameCannotBeChosenAgain) {
    // Down moves the answer from Yes to No, so the first choice of A is undone and the list must
    // take A again, here as a capital.
    keys({"a", console::kDown, kEnter, "A", kEnter});
    const std::optional<GameSetup> first = select();
    ASSERT_TRUE(first) << dump();
    EXPECT_EQ(first->visitor, kVikings);
    EXPECT_EQ(first->home, kBears);
    EXPECT_EQ(first->visitorGames, 1);
    EXPECT_EQ(first->homeGames, 1);
    EXPECT_EQ(beeps(), 0);

    keys({"a", "b", kEnter});
    const std::optional<GameSetup> second = select(2);
    ASSERT_TRUE(second) << dump();
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(second->home, 3);
    EXPECT_EQ(attr(4, 10), attributeOf(console::attr::kTeamTaken))
        << "a taken game is drawn black on black";
    EXPECT_EQ(text(2, 19, 39), " * * * *       GAME # 2        * * * * ");
}

TEST_F(GameListTest, F10EndsTheSelection) {
    keys({kF10});
    EXPECT_FALSE(select());
    EXPECT_EQ(h_.terminal.pendingSteps(), 0u);
}

// ---------------------------------------------------------------- spread and home field

TEST(SpreadCheck, WholeAndHalfPointsWithin21AndAHalf) {
    struct Case {
        std::string typed;
        std::optional<float> accepted;
    };
    // A typed spread is accepted from -21.5 to 21.5 in steps of one half. Nothing typed and a lone
    // minus both count as 0, the pick 'em game; 21.6 fails on range and on step alike.
    const Case cases[] = {{"3", 3.0f},       {"3.5", 3.5f}, {"-0.5", -0.5f}, {"21.5", 21.5f},
                          {"-21.5", -21.5f}, {"7.", 7.0f},  {"", 0.0f},      {"-", 0.0f},
                          {"-0", 0.0f},      {"22", {}},    {"-22", {}},     {"3.25", {}},
                          {"3.75", {}},      {"7.25", {}},  {"21.6", {}}};
    for (const Case& c : cases) {
        const std::optional<float> got = acceptSpread(c.typed);
        EXPECT_EQ(got.has_value(), c.accepted.has_value()) << "'" << c.typed << "'";
        if (got && c.accepted) {
            EXPECT_EQ(*got, *c.accepted) << "'" << c.typed << "'";
            // -0.0f compares equal to 0.0f, so the comparison above would let a negative zero
            // pass; the sign bit is therefore tested apart.
            EXPECT_FALSE(std::signbit(*got) && *got == 0) << "'" << c.typed << "'";
        }
    }
}

// Runs one game of the worked example, from the spread question to the game menu. A test scripts
// its keys first and then calls play(), which stops where the script ends, so the screen can be
// read in the middle of a game.
class GameTest : public HandicapTest {
  protected:
    void SetUp() override {
        HandicapTest::SetUp();
        setTotals(kVikings, kExampleVisitor);
        setTotals(kBears, kExampleHome);
    }
    // The worked example's game, Vikings at Bears after 10 games each.
    GameSetup setup() const {
        GameSetup s;
        s.visitor = kVikings;
        s.home = kBears;
        s.visitorGames = 10;
        s.homeGames = 10;
        return s;
    }
    // Runs the game until Next Game (true), F10 (false) or the end of the script.
    std::optional<bool> play(const GameSetup& game) {
        std::optional<bool> accepted;
        run([&](Session& s) {
            league::LeagueFile file = platform::openLeagueFile(dir_);
            accepted = handicapGame(s, week_, file, game);
            return Next::End;
        });
        return accepted;
    }
    // handicapGame leaves the game number alone, so repeated calls of play() store into slot 1
    // again. Slots count from 1.
    const league::GameSlot& slot() const { return model_.gameSlots[1]; }

    // Lives as long as the test: the week's bet total carries over from one play() to the next,
    // and tests that need a known total set it first.
    WeekRun week_;
};

TEST_F(GameTest, RefusedSpreadsBeepAndAreAskedAgain) {
    for (std::string_view typed : {"22", "-22", "3.25"}) {
        enter(typed);
    }
    enter("7.");
    play(setup());
    EXPECT_EQ(beeps(), 3) << dump();
    EXPECT_EQ(text(8, 15, 37), "What Is The Spread For The BEARS   ? ");
    EXPECT_EQ(text(8, 52, 9), "7.       ");
    EXPECT_EQ(text(14, 28, 24), "Verify The Spread, Is It");
    EXPECT_EQ(text(16, 33, 14), " BEARS    + 7 ");
    EXPECT_EQ(attr(16, 33), attributeOf(console::attr::kNameStrip));
}

TEST_F(GameTest, VerificationOfAFavouriteAndOfAPickEmGame) {
    enter("-3");
    play(setup());
    EXPECT_EQ(text(16, 33, 14), " BEARS    - 3 ") << dump();

    // The script stops at the verification here; the next one adds a second Enter for Yes and gets
    // to the home field question, whose default is 0 without a stored game.
    keys({kEnter});  // an empty spread
    play(setup());
    EXPECT_EQ(text(16, 35, 10), " Pick 'Em ") << dump();

    keys({kEnter, kEnter});
    play(setup());
    EXPECT_EQ(text(22, 65, 6), " Pick ") << dump();
    EXPECT_EQ(text(6, 10, 53), "How Many Points As A Home Field Advantage ? [\x11\xC4\xD9 = 0]");
}

TEST_F(GameTest, NoAtTheVerificationAsksTheSpreadAgain) {
    enter("-3");
    keys({console::kDown, kEnter});
    enter("-1.5");
    keys({kEnter});
    play(setup());
    EXPECT_EQ(text(22, 65, 8), " - 1.5  ") << dump();
}

TEST_F(GameTest, HomeFieldAdvantageAboveTenIsRefused) {
    enter("-3");
    keys({kEnter});
    enter("11");
    enter("10");
    play(setup());
    EXPECT_EQ(beeps(), 1) << dump();
    EXPECT_EQ(text(10, 20, 29), "Home Field Advantage =  10  ?");
}

// ---------------------------------------------------------------- the analysis

TEST_F(GameTest, AnalysisOfTheWorkedExampleForItsThreeSpreads) {
    struct Case {
        std::string spread;
        std::string row3;
        std::pair<int, std::string> pick;
        int code;
        float storedSpread;
    };
    // The spread is typed for the home team and turned round for the pick: -3.5 gives the visitor
    // 3.5, above both 3 and 2, so the visitor is the play. The slot stores the spread of the side
    // played, 3.5 for code 7 but -1.5 for code 4; without a play it keeps the home team's -3.
    const Case cases[] = {
        {"-3", "Vikings     AT    BEARS     -3 ", {63, "NO PLAY"}, 1, -3.0f},
        {"-3.5", "Vikings     AT    BEARS     -3.5 ", {57, "BET Vikings  + 3.5 "}, 7, 3.5f},
        {"-1.5", "Vikings     AT    BEARS     -1.5 ", {57, "BET BEARS    -1.5 "}, 4, -1.5f},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count of plays checked below is 0 or 1 for that case
        // alone, and the entry left after the loop is the last case's play on the BEARS.
        model_.gameSlots = {};
        model_.plays.clear();
        spreadAndHomeField(c.spread, "3");
        keys({"n"});
        ASSERT_EQ(play(setup()), std::optional<bool>(true)) << c.spread << "\n" << dump();
        const std::vector<std::string> expected = {
            rowOf({{1, "Linesmith       \xFE  Week Of Sunday 09/01/91  \xFE         Game #  1 "}}),
            rowOf({}),
            rowOf({{26, c.row3}}),
            rowOf({}),
            rowOf({{1, "TEAM"},
                   {12, "RYF    RYA    PYF    PYA    PTF    PTA    TYF    TYA    #WP    HFA"}}),
            rowOf({{1,
                    "----       ---    ---    ---    ---    ---    ---    ---    ---    ---    "
                    "---"}}),
            rowOf({{1, "Vikings "},
                   {10, " 1200 "},
                   {17, " 1100 "},
                   {24, " 2000 "},
                   {31, " 1900 "},
                   {39, " 200 "},
                   {46, " 180 "},
                   {52, " 3200 "},
                   {59, " 3000 "},
                   {68, " 10 "}}),
            rowOf({{1, "BEARS   "},
                   {10, " 1000 "},
                   {17, " 1300 "},
                   {24, " 2200 "},
                   {31, " 2100 "},
                   {39, " 220 "},
                   {46, " 210 "},
                   {52, " 3200 "},
                   {59, " 3400 "},
                   {68, " 10 "},
                   {76, " 3 "}}),
            rowOf({}),
            rowOf({{54, "   Under / Over:   41 "}}),
            rowOf({}),
            rowOf({{1, " Points/Yard:   Vikings "},
                   {27, " 21 "},
                   {34, "BEARS   "},
                   {43, " 24    Differential   3 "}}),
            rowOf({}),
            rowOf({{1, " Sum/Averages:  Vikings "},
                   {27, " 19 "},
                   {34, "BEARS   "},
                   {43, " 21    Differential   2 "}}),
            rowOf({}),
            rowOf({{55, kDoubleTop}}),
            rowOf({{1, " Bet:  $ 0 "}, {17, "Team: "}, {55, "\xBA"}, c.pick, {77, "\xBA"}}),
            rowOf({{55, kDoubleBottom}}),
            rowOf({{1, " $ Bet This Week:   $ 0 ( 0 )"}}),
        };
        for (int r = 1; r <= 19; ++r) {
            EXPECT_EQ(row(r), expected[static_cast<std::size_t>(r - 1)])
                << c.spread << " row " << r;
        }
        EXPECT_EQ(attr(1, 1), attributeOf(console::attr::kAnalysisHeader));
        EXPECT_EQ(attr(7, 12), attributeOf(console::attr::kNormal));
        EXPECT_EQ(attr(16, 55), attributeOf(console::attr::kPickFrame));
        EXPECT_EQ(row(22), rowOf({{6, "Please Enter Your Choice...  N "}}));
        EXPECT_EQ(attr(22, 34), attributeOf(console::attr::kBlinkingKey));
        EXPECT_EQ(row(25), rowOf({{13, " B  Bet "},
                                  {23, " N  Next Game "},
                                  {39, " P  Print "},
                                  {51, " R  Run Again "},
                                  {67, "F10 Quit "}}));
        EXPECT_EQ(attr(25, 23), attributeOf(console::attr::kNameStrip));
        EXPECT_EQ(attr(25, 26), attributeOf(console::attr::kKeyMeaning));

        EXPECT_EQ(slot().gameCode, c.code) << c.spread;
        EXPECT_EQ(slot().spread, c.storedSpread) << c.spread;
        EXPECT_EQ(slot().homeAdvantage, 3.0f);
        EXPECT_EQ(slot().home, kBears);
        EXPECT_EQ(slot().visitor, kVikings);
        EXPECT_EQ(model_.plays.count, c.code == 1 ? 0 : 1) << c.spread;
    }
    EXPECT_EQ(model_.plays.entries[1].team, "BEARS   ");
    EXPECT_EQ(model_.plays.entries[1].opponent, "Vikings ");
    EXPECT_EQ(model_.plays.entries[1].spread, -1.5f);
}

TEST_F(GameTest, PreviousSeasonAddsItsTotalsOnceAndKeepsThisSeasonsGamesCounts) {
    // The second pass after r must start from this season's totals again. If it added the previous
    // season to totals that already hold it, RYF would show 1200 plus twice the previous figure.
    model_.context.includePriorSeason = true;
    model_.context.priorSeasonGames = 30;
    const league::TeamStats prior = platform::openPriorSeasonFile(dir_).readTeam(kVikings);
    spreadAndHomeField("-3", "3");
    keys({"r"});
    spreadAndHomeField("-3", "3");
    play(setup());
    EXPECT_EQ(row(10).substr(7, 39), "[ Previous Season Statistics Included ]") << dump();
    EXPECT_EQ(attr(10, 8), attributeOf(console::attr::kBrightText));
    EXPECT_EQ(text(7, 68, 4), " 10 ");
    const float rushing = kExampleVisitor.RYF + prior.RYF;
    const std::string shown = console::screenNumber(rushing);
    EXPECT_EQ(text(7, valueColumn(10, rushing), static_cast<int>(shown.size())), shown);
}

TEST(AnalysisColumns, ValuesEndUnderTheirHeadingUpToFourDigits) {
    struct Case {
        float value;
        int column;
    };
    // The column is where the number's leading blank or minus goes, for a base column of 10: one
    // digit starts at 13, two at 12, three at 11. The rounded value decides, so 9.6 counts as 10
    // and 999.5 as 1000. From four digits on the start stays at 10, and 12345 runs on to the
    // right.
    for (const Case& c : {Case{0, 13}, Case{7, 13}, Case{9.6f, 12}, Case{10, 12}, Case{99, 12},
                          Case{100, 11}, Case{999, 11}, Case{1000, 10}, Case{12345, 10},
                          Case{-5, 13}, Case{2.5f, 13}, Case{999.5f, 10}}) {
        EXPECT_EQ(valueColumn(10, c.value), c.column) << c.value;
    }
}

// ---------------------------------------------------------------- the game menu and bets

TEST_F(GameTest, BetOnTheVisitorOfAHomePlay) {
    spreadAndHomeField("-1.5", "3");
    keys({"b"});
    play(setup());
    // The window, before a side is chosen.
    EXPECT_EQ(text(16, 6, 30), kDoubleTop.substr(0, 1) + std::string(28, '\xCD') + "\xBB")
        << dump();
    EXPECT_EQ(text(17, 6, 30), "\xBA  Bet On:   1) BEARS        \xBA");
    EXPECT_EQ(text(18, 6, 30), "\xBA            2) Vikings      \xBA");
    EXPECT_EQ(text(19, 7, 28), std::string(28, ' '));
    EXPECT_EQ(attr(19, 7), attributeOf(console::attr::kBetWindow));
    EXPECT_EQ(text(22, 35, 1), "b");

    spreadAndHomeField("-1.5", "3");
    bet("2", "50");
    play(setup());
    EXPECT_EQ(text(17, 1, 30), " Bet:  $ 50     Team: Vikings ") << dump();
    // Until Next Game the bet is not part of the week: the total stays 0, and the sum in
    // parentheses adds the bet on the screen.
    EXPECT_EQ(text(19, 1, 36), " $ Bet This Week:   $ 0   ( 50 )    ");
    EXPECT_EQ(text(16, 6, 5), "     ") << "the window's area is restored";

    spreadAndHomeField("-1.5", "3");
    bet("2", "50");
    keys({"n"});
    ASSERT_EQ(play(setup()), std::optional<bool>(true));
    // The code joins the pick and the bet: 4 for the home play, plus 2 for a bet on the visitor. A
    // bet on the home team adds 1, so 8 in the rerun tests is a visitor play with a bet on the
    // home team.
    EXPECT_EQ(slot().gameCode, 6);
    EXPECT_EQ(slot().bet, 50.0f);
    EXPECT_EQ(slot().betTeam, "Vikings ");
    EXPECT_EQ(slot().betOpponent, "BEARS   ");
    EXPECT_EQ(week_.weekBetTotal, 50.0f);
}

TEST_F(GameTest, BetTotalShowsTheWeekAndTheWeekWithThisBet) {
    week_.weekBetTotal = 100;
    spreadAndHomeField("-3", "3");
    bet("1", "25");
    play(setup());
    EXPECT_EQ(text(19, 22, 18), " 100   ( 125 )    ") << dump();
}

TEST_F(GameTest, CancelWithoutABetEscAndTheCancelChoice) {
    spreadAndHomeField("-1.5", "3");
    // With no bet to drop, c just closes the window, so the next b opens it again; x is the one
    // refused key, and Esc closes the window without a bet.
    keys({"b", "c", "b", "x", kEsc});
    bet("1", "20");
    keys({"b"});
    play(setup());
    EXPECT_EQ(beeps(), 1) << dump();
    EXPECT_EQ(text(19, 7, 28), "  [C] To Cancel Current Bet ");

    spreadAndHomeField("-1.5", "3");
    keys({"b", "c", "b", "c", "n"});
    ASSERT_EQ(play(setup()), std::optional<bool>(true)) << dump();
    EXPECT_EQ(slot().gameCode, 4);
    EXPECT_EQ(slot().bet, 0.0f);
    EXPECT_EQ(slot().betTeam, "");
}

TEST_F(GameTest, PrintThenRunAgainInASelectionDropsTheBet) {
    spreadAndHomeField("-3", "3");
    bet("1", "50");
    // z is refused with the one beep and p returns to the menu, so r is read there. Run Again then
    // asks for both values afresh and, in a selection, forgets the 50 on the home team: the code
    // is 7 and not 8.
    keys({"z", "p", "r"});
    spreadAndHomeField("-3.5", "3");
    keys({"n"});
    ASSERT_EQ(play(setup()), std::optional<bool>(true)) << dump();
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(slot().gameCode, 7);
    EXPECT_EQ(slot().bet, 0.0f);
    EXPECT_EQ(slot().spread, 3.5f);
    EXPECT_EQ(week_.weekBetTotal, 0.0f);
}

TEST_F(GameTest, PrintPrintsTheAnalysisLineByLine) {
    spreadAndHomeField("-3.5", "3");
    bet("2", "50");
    keys({"p", "n"});
    ASSERT_EQ(play(setup()), std::optional<bool>(true)) << dump();
    // The page is screen rows 1 to 19 without the frame, the squares of the heading and the
    // trailing blanks, closed by a form feed. Where the frame's top and bottom stood, an empty
    // line is left.
    const std::string expected[] = {
        "Linesmith          Week Of Sunday 09/01/91            Game #  1",
        "",
        "                         Vikings     AT    BEARS     -3.5",
        "",
        "TEAM       RYF    RYA    PYF    PYA    PTF    PTA    TYF    TYA    #WP    HFA",
        "----       ---    ---    ---    ---    ---    ---    ---    ---    ---    ---",
        "Vikings   1200   1100   2000   1900    200    180   3200   3000     10",
        "BEARS     1000   1300   2200   2100    220    210   3200   3400     10      3",
        "",
        "                                                        Under / Over:   41",
        "",
        " Points/Yard:   Vikings    21    BEARS     24    Differential   3",
        "",
        " Sum/Averages:  Vikings    19    BEARS     21    Differential   2",
        "",
        "",
        " Bet:  $ 50     Team: Vikings                           BET Vikings  + 3.5",
        "",
        " $ Bet This Week:   $ 0   ( 50 )",
        "\f",
    };
    std::string page;
    for (const std::string& line : expected) {
        page += line + "\n";
    }
    EXPECT_EQ(h_.printer.printed(), page);
    EXPECT_EQ(slot().bet, 50.0f);  // printing changed nothing of the game
    EXPECT_EQ(slot().gameCode, 9);
}

TEST_F(GameTest, PrintOnAPrinterThatNeverComesGivesUpWithEscAndF10Quits) {
    h_.printer.setReady(false);
    spreadAndHomeField("-3", "3");
    keys({"p"});
    // The pause comes between p and Esc, so that the program is already waiting for the printer
    // when the key arrives.
    h_.terminal.wait(200);
    keys({kEsc, "n"});
    ASSERT_EQ(play(setup()), std::optional<bool>(true)) << dump();
    EXPECT_TRUE(h_.printer.printed().empty());
    EXPECT_EQ(text(22, 6, 31), "Please Enter Your Choice...  N ");  // the menu is back

    spreadAndHomeField("-3", "3");
    keys({"p"});
    h_.terminal.wait(200);
    keys({kF10});
    EXPECT_EQ(play(setup()), std::optional<bool>(false)) << dump();
}

TEST_F(GameTest, F10AtTheMenuQuitsWithoutStoringTheGame) {
    spreadAndHomeField("-3", "3");
    keys({kF10});
    EXPECT_EQ(play(setup()), std::optional<bool>(false));
    EXPECT_EQ(slot().home, 0);
}

// ---------------------------------------------------------------- the rerun

class RerunGameTest : public GameTest {
  protected:
    // The mode is set after the base SetUp; from here play() treats the setup's stored values as
    // an earlier run of the same game.
    void SetUp() override {
        GameTest::SetUp();
        week_.mode = Mode::Rerun;
    }
    // The spread is seen from the side that the code names, as in the game slots: 3 with code 7 is
    // the visitor's, so the screen shows the home team's -3.
    GameSetup stored(float spread, float homeAdvantage, float bet, int code) const {
        GameSetup s = setup();
        s.stored = StoredGame{spread, homeAdvantage, bet, code};
        return s;
    }
};

TEST_F(RerunGameTest, StoredSpreadIsShownAndTheStoredHomeFieldIsTheDefault) {
    play(stored(3, 3, 0, 7));
    EXPECT_EQ(text(8, 62, 5), "{-3 }") << dump();
    EXPECT_EQ(attr(8, 62), attributeOf(console::attr::kNameStrip));
    play(stored(-2.5, 3, 0, 4));
    EXPECT_EQ(text(8, 62, 7), "{-2.5 }") << dump();

    enter("-3");
    keys({kEnter});
    play(stored(3, 3, 0, 7));
    EXPECT_EQ(text(6, 10, 53), "How Many Points As A Home Field Advantage ? [\x11\xC4\xD9 = 3]");

    // Enter takes the stored 3; the single digit 0 overrides it.
    const std::pair<std::string_view, std::string> cases[] = {
        {"", " 3 "}, {"0", " 0 "}, {"00", " 3 "}};
    for (const auto& [typed, shown] : cases) {
        enter("-3");
        keys({kEnter});
        enter(typed);
        keys({kEnter});
        play(stored(3, 3, 0, 7));
        EXPECT_EQ(text(8, 76, 3), shown) << "typed '" << typed << "'\n" << dump();
    }
}

// A stored home field below 0 is refused as a default, yet the single digit 0 is taken
// at once, without a beep.
TEST_F(RerunGameTest, ZeroIsTakenOverAStoredHomeFieldBelowZero) {
    enter("-3");
    keys({kEnter});
    enter("0");
    keys({kEnter});
    play(stored(3, -2, 0, 7));
    EXPECT_EQ(beeps(), 0) << dump();
    EXPECT_EQ(text(8, 76, 3), " 0 ") << dump();
}

TEST_F(RerunGameTest, StoredBetStandsOnTheNewPickUntilItIsChanged) {
    // The week's total already holds the stored 40. Accepting the game again must leave it at 40
    // and not make it 80.
    week_.weekBetTotal = 40;
    spreadAndHomeField("-3", "3");  // no play now
    keys({"n"});
    // Stored code 8 is 7 + 1, a bet on the home team. The new pick is no play, so the pick part
    // falls to 1 while the bet part stays: 1 + 1 = 2.
    ASSERT_EQ(play(stored(-3, 3, 40, 8)), std::optional<bool>(true)) << dump();
    EXPECT_EQ(slot().gameCode, 2);
    EXPECT_EQ(slot().bet, 40.0f);
    EXPECT_EQ(slot().betTeam, "BEARS   ");
    EXPECT_EQ(week_.weekBetTotal, 40.0f);

    spreadAndHomeField("-3", "3");
    play(stored(-3, 3, 40, 8));
    EXPECT_EQ(text(17, 1, 30), " Bet:  $ 40     Team: BEARS   ") << dump();
    EXPECT_EQ(text(19, 1, 31), " $ Bet This Week:   $ 40 ( 40 )");
}

TEST_F(RerunGameTest, ChangedAndCancelledBets) {
    week_.weekBetTotal = 40;
    spreadAndHomeField("-3", "3");
    bet("2", "60");
    keys({"n"});
    ASSERT_EQ(play(stored(-3, 3, 40, 8)), std::optional<bool>(true)) << dump();
    EXPECT_EQ(slot().gameCode, 3);
    EXPECT_EQ(slot().bet, 60.0f);
    EXPECT_EQ(week_.weekBetTotal, 60.0f);

    // Set back to 40, since the run above left 60 and the stored bet must be in the total that the
    // cancel takes it from.
    week_.weekBetTotal = 40;
    spreadAndHomeField("-3", "3");
    keys({"b", "c", "n"});
    ASSERT_EQ(play(stored(-3, 3, 40, 8)), std::optional<bool>(true)) << dump();
    EXPECT_EQ(slot().gameCode, 1);
    EXPECT_EQ(slot().bet, 0.0f);
    EXPECT_EQ(slot().betTeam, "");
    EXPECT_EQ(week_.weekBetTotal, 0.0f);
}

TEST_F(RerunGameTest, RunAgainKeepsABetChangedBeforeIt) {
    week_.weekBetTotal = 40;
    spreadAndHomeField("-3", "3");
    // In a rerun the changed bet outlives Run Again, unlike in a selection, where it is dropped.
    // The 60 on the visitor stays while the new spread turns no play into a visitor play, so the
    // code goes from 3 to 9.
    bet("2", "60");
    keys({"r"});
    spreadAndHomeField("-3.5", "3");  // now a play on the visitor
    play(stored(-3, 3, 40, 8));
    EXPECT_EQ(text(17, 1, 30), " Bet:  $ 60     Team: Vikings ") << dump();

    week_.weekBetTotal = 40;
    spreadAndHomeField("-3", "3");
    bet("2", "60");
    keys({"r"});
    spreadAndHomeField("-3.5", "3");
    keys({"n"});
    ASSERT_EQ(play(stored(-3, 3, 40, 8)), std::optional<bool>(true)) << dump();
    EXPECT_EQ(slot().gameCode, 9);
    EXPECT_EQ(slot().bet, 60.0f);
    EXPECT_EQ(slot().betTeam, "Vikings ");
    EXPECT_EQ(week_.weekBetTotal, 60.0f);
}

// ---------------------------------------------------------------- the week's plays

class PlaysTest : public HandicapTest {};

TEST_F(PlaysTest, CommitWritesEveryRegularSlotAndAFreshHeader) {
    setWeek(5);
    model_.context.vig = 0.1f;
    model_.context.statsView = 1;
    {
        // The file goes out of scope at the end of the block, before the raw record is read back.
        // Header fields get values other than 0, so that bytes cleared by the commit can be told
        // from bytes it keeps.
        league::LeagueFile file = platform::openLeagueFile(dir_);
        league::WeekHeader header;
        header.weekProfit = 30;
        header.priorProfit = 125.5f;
        header.betPushes = 2;
        header.pickPushes = 1;
        header.priorCorrectBets = 7;
        header.week = 4;
        header.correctPicks = 3;
        file.writeHeader(header);
    }
    const Bytes before = record(league::kWeekHeaderRecord);
    // Week 5 has twelve games, so slots 13 and 14 stay empty. Game 4 alone carries a bet, and the
    // spreads alternate between 3.5 and -7, so that mixed-up records would show.
    for (int g = 1; g <= 12; ++g) {
        league::GameSlot& s = model_.gameSlots[static_cast<std::size_t>(g)];
        s.home = static_cast<std::int16_t>(g);
        s.visitor = static_cast<std::int16_t>(g + 14);
        s.spread = g % 2 == 0 ? 3.5f : -7.0f;
        s.homeAdvantage = 3;
        s.bet = g == 4 ? 25.0f : 0.0f;
        s.gameCode = static_cast<std::int16_t>(g == 4 ? 6 : 1);
    }
    {
        league::LeagueFile file = platform::openLeagueFile(dir_);
        league::commitWeek(file, model_, league::WeekStore::Selection);
    }
    for (int g = 1; g <= 12; ++g) {
        const float code = g == 4 ? 6.0f : 1.0f;
        EXPECT_EQ(record(30 + g),
                  gameRecordBytes(static_cast<float>(g), static_cast<float>(g + 14),
                                  g % 2 == 0 ? 3.5f : -7.0f, 3, g == 4 ? 25.0f : 0.0f, code))
            << "record " << 30 + g;
    }
    // Empty slots are written as well, as zeros; otherwise games of an earlier week with fourteen
    // games would stay in these records.
    for (int g = 13; g <= 14; ++g) {
        EXPECT_EQ(record(30 + g), gameRecordBytes(0, 0, 0, 0, 0, 0)) << "record " << 30 + g;
    }
    // Expected header, built from the bytes before the commit: the first 8 become the digit 0,
    // bytes 8 to 11, 16 to 19 and 24 to 27 become zero, and 20 to 23 take the week tag. Whatever
    // lies between or after, such as bytes 12 to 15, has to stay as it was.
    Bytes header = before;
    std::copy_n("00000000", 8, header.begin());
    std::fill_n(header.begin() + 8, 4, 0);   // field 1
    std::fill_n(header.begin() + 16, 4, 0);  // field 3
    std::copy_n("1 51", 4, header.begin() + 20);
    std::fill_n(header.begin() + 24, 4, 0);  // field 5
    EXPECT_EQ(record(league::kWeekHeaderRecord), header);
}

TEST_F(PlaysTest, WeekTags) {
    struct Case {
        int week;
        float vig;
        int view;
        std::string tag;
    };
    // The tag is four characters: 1 or 0 for a vig or none, the week in two places with a leading
    // blank, and the stats view. Week 5 with a vig and view 1 gives 1, blank, 5, 1; week 12 with
    // neither gives 0120.
    for (const Case& c :
         {Case{5, 0.1f, 1, "1 51"}, Case{12, 0, 0, "0120"}, Case{18, 0.1f, 0, "1180"}}) {
        league::WeekContext context;
        context.week = c.week;
        context.vig = c.vig;
        context.statsView = c.view;
        EXPECT_EQ(league::weekTag(context), c.tag);
    }
}

TEST_F(PlaysTest, ScreenWithoutPlays) {
    run(showPlays);
    const std::string stars(60, '*');
    EXPECT_EQ(row(1), rowOf({{10, stars}})) << dump();
    EXPECT_EQ(row(2), rowOf({{25, "That's The Last Game ... "}}));
    EXPECT_EQ(row(4), rowOf({{18, "There Are  0  Plays For Week # 1 .  They Are:"}}));
    EXPECT_EQ(row(6), rowOf({}));
    // The closing lines move with the list: GOOD LUCK!! stands in row 7 plus the number of plays,
    // here 7 and with three plays 10, which leaves the row above it blank.
    EXPECT_EQ(row(7), rowOf({{56, "GOOD LUCK!!"}}));
    EXPECT_EQ(row(8), rowOf({{10, stars}}));
    EXPECT_EQ(row(23), rowOf({{10, "Please enter your choice  P "}}));
    EXPECT_EQ(attr(23, 35), attributeOf(console::attr::kBlinkingKey));
    EXPECT_EQ(attr(23, 10), attributeOf(console::attr::kKeyMeaning));
    EXPECT_EQ(row(25), rowOf({{34, " P  Print Plays "}, {52, " C  Continue "}, {67, "F10 Quit "}}));
}

TEST_F(PlaysTest, PlaysWithSpreadsAndAPickEm) {
    model_.plays.add({"Vikings ", "BEARS   ", 3});
    model_.plays.add({"GIANTS  ", "49ers   ", -7});
    // A spread of 0 is a pick 'em game: words take the place of sign and number. A spread above 0
    // gets a plus sign.
    model_.plays.add({"Cards   ", "RAMS    ", 0});
    run(showPlays);
    EXPECT_EQ(row(4), rowOf({{18, "There Are  3  Plays For Week # 1 .  They Are:"}}));
    EXPECT_EQ(row(6), rowOf({{21, "Vikings    + 3 "}, {41, "vs. BEARS   "}})) << dump();
    EXPECT_EQ(row(7), rowOf({{21, "GIANTS     - 7 "}, {41, "vs. 49ers   "}}));
    EXPECT_EQ(row(8), rowOf({{21, "Cards   "}, {31, "Pick 'em"}, {41, "vs. RAMS    "}}));
    EXPECT_EQ(row(10), rowOf({{56, "GOOD LUCK!!"}}));
}

TEST_F(PlaysTest, PrintStepEchoesChangesTheDefaultAndCallsTheSummary) {
    // Counts across the two runs below, 1 and then 2 more. The summary's Next::End does not end
    // the plays screen, which goes on to read further keys.
    int printed = 0;
    session().printBettingSummary = [&printed](Session&) {
        ++printed;
        return Next::End;
    };
    keys({"x", "p"});
    run(showPlays);
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(text(23, 35, 3), " C ") << dump();
    EXPECT_EQ(attr(23, 35), attributeOf(console::attr::kBlinkingKey));
    EXPECT_EQ(h_.console.screen().cursorColumn(), 36);

    keys({"p", "P", "c"});
    EXPECT_EQ(run(showPlays), std::optional<Next>(Next::Quit));
    EXPECT_EQ(printed, 3);
    EXPECT_EQ(attr(25, 52), attributeOf(console::attr::kNameStrip));
}

TEST_F(PlaysTest, ContinueAndF10EndTheProgram) {
    for (std::string_view key : {std::string_view("c"), std::string_view("C"), kF10}) {
        keys({key});
        EXPECT_EQ(run(showPlays), std::optional<Next>(Next::Quit)) << key;
    }
}

}  // namespace
}  // namespace linesmith::handicap::testing
