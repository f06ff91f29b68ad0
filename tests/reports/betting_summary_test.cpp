/*
 * Checks the printed betting sheet on two levels: as text built from a hand-filled SummaryInput,
 * and as a job that goes from the season model through a console to a printer. Text tests mostly
 * compare whole lines, so padding and blank lines count as much as amounts. Fixture tests fill
 * game slots counted from 1, script the keys and the time, run the print step, then look at the
 * printed bytes and the frames shown. The heading helper repeats the dates and time of kRunAt and
 * weekOf, so these must change together. The last tests use a printer that refuses its job.
 */
#include "reports/betting_summary.h"
#include "platform/season_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "handicap/week_plays.h"
#include "platform/printer.h"
#include "reports/plain_print.h"
#include "reports_fixture.h"

namespace linesmith::reports {
namespace {

// Splits at the newline and drops it. A newline at the very end adds no empty entry, so a sheet
// ending in a form feed and a newline gives the form feed as its last line, and gives the same
// list without that newline.
std::vector<std::string> lines(const std::string& sheet) {
    std::vector<std::string> out;
    std::istringstream in(sheet);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// Blanks up to column `col` (so that what follows starts there).
std::string upTo(std::string s, int col) {
    // Columns count from 1, so column 55 means 54 characters before it. resize also cuts: a longer
    // text would lose its end rather than push the next field to the right.
    s.resize(static_cast<std::size_t>(col - 1), ' ');
    return s;
}

void expectLines(const std::string& sheet, const std::vector<std::string>& expected) {
    const std::vector<std::string> got = lines(sheet);
    // The sizes are compared first because the loop indexes expected by the length of got. A
    // failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(got.size(), expected.size()) << sheet;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
    }
}

// The lines above the table, then the table heading.
std::vector<std::string> header(const std::string& week, const std::string& bets,
                                const std::string& stake, const std::string& vig,
                                const std::string& exposure) {
    // Twenty lines, with the values at indices 9, 11, 13 and 15, so the first game row has index
    // 20; tests below rely on these numbers. Callers pass values with their own blanks: " 1 "
    // gives "Week #: 1 ".
    return {"",
            "",
            "",
            "",
            "            Betting Summary",
            "            ---------------",
            "",
            "",
            "",
            upTo("      Week #:" + week, 55) + "Run On: 09/01/91",
            "",
            upTo("      Games On: Sunday 09/01/91", 55) + "Time: 9:05 pm",
            "",
            upTo("      # Bets Made:" + bets, 55) + "Stake: " + stake,
            "",
            upTo("      Vig:" + vig, 55) + "Exposure:" + exposure,
            "",
            "",
            "    GAME #     BET       TEAM      SPREAD      VS.      W/L/T      $ +/-",
            "    ------     ---       ----      ------      ---      -----      -----"};
}

// Five past nine in the evening on the 24-hour clock, which the heading shows as "9:05 pm".
const console::DateTime kRunAt{1991, 9, 1, 21, 5, 0};

SummaryInput weekOf(int games) {
    SummaryInput input;
    // The games stay as default-built, which the sheet prints as "No Bet". The vector counts from
    // 0, so games[9] is game 10 on paper.
    input.games.resize(static_cast<std::size_t>(games));
    input.week = 1;
    input.gamesDate = "09/01/91";
    return input;
}

TEST(SheetTime, TwelveHourClock) {
    // The cases sit at the turns of the clock: hour 0 prints as 12 am, hour 12 as 12 pm and hour
    // 13 as 1 pm. The text starts with a blank, and minutes keep two digits.
    const struct {
        int hour, minute;
        const char* text;
    } cases[] = {{9, 5, " 9:05 am"},  {12, 30, " 12:30 pm"}, {0, 15, " 12:15 am"},
                 {13, 0, " 1:00 pm"}, {23, 59, " 11:59 pm"}, {11, 59, " 11:59 am"}};
    for (const auto& c : cases) {
        EXPECT_EQ(sheetTimeOfDay(c.hour, c.minute), c.text) << c.hour << ":" << c.minute;
    }
}

TEST(BettingSummary, WeekWithoutBets) {
    const std::string sheet = bettingSummarySheet(weekOf(14), kRunAt);
    // weekOf sets neither vig nor stake, so the heading must show zeros. The stake fills 8
    // characters and the exposure 11, with blanks on the left.
    std::vector<std::string> expected = header(" 1 ", " 0 ", "      $0", " 0 % ", "      $0.00");
    for (int g = 1; g <= 14; ++g) {
        // The digits of the game number end in column 8.
        expected.push_back(g < 10 ? "       " + std::to_string(g) + "    No Bet"
                                  : "      " + std::to_string(g) + "    No Bet");
        expected.push_back("");
    }
    // The form feed is a line of its own after the last game: 20 heading lines, 2 for each of 14
    // games and this one make 49.
    expected.push_back("\f");
    expectLines(sheet, expected);
    // lines() gives the same list with or without the last newline, so that is checked on the raw
    // text.
    EXPECT_EQ(sheet.back(), '\n');
    EXPECT_EQ(sheet.find('\x0E'), std::string::npos);  // no double-width control code
}

TEST(BettingSummary, BetsAtTenPercentVig) {
    SummaryInput input = weekOf(11);
    input.week = 12;
    input.vig = league::Vig::tenPercent();
    // The sheet takes the stake as given; ExposureToTheCent sets one over a week with no bets.
    // Here it agrees with the bets, 500 + 500 + 250 + 250, and the exposure is 1500 + 150 = 1650.
    input.stake = 1500;
    // Home play, bet on the home team, home spread -3.
    input.games[0] = {500, "BEARS   ", -3, "VIKINGS ", 5};
    // Visitor play, bet on the home team: the stored spread 3 is the visitor's.
    input.games[1] = {500, "COLTS   ", 3, "PATRIOTS", 8};
    // A pick'em game.
    input.games[2] = {250, "JETS    ", 0, "BUCS    ", 9};
    // No play, bet on the visitor: the stored home spread -6.5 makes the visitor +6.5.
    input.games[9] = {250, "LIONS", -6.5f, "REDSKINS", 3};
    // Code 8 turns the stored 3 into - 3 and code 3 turns -6.5 into + 6.5, while codes 5 and 9
    // keep the sign. LIONS comes without trailing blanks and must still line up, so the columns
    // cannot depend on padded names.
    const std::string sheet = bettingSummarySheet(input, kRunAt);

    std::vector<std::string> expected = header(" 12 ", " 4 ", "  $1,500", " 10 %", "  $1,650.00");
    const std::vector<std::string> games = {
        "       1      $500     BEARS       - 3       VIKINGS ",
        "       2      $500     COLTS       - 3       PATRIOTS",
        "       3      $250     JETS       Pick 'em   BUCS    ",
        "       4    No Bet",
        "       5    No Bet",
        "       6    No Bet",
        "       7    No Bet",
        "       8    No Bet",
        "       9    No Bet",
        "      10      $250     LIONS       + 6.5     REDSKINS",
        "      11    No Bet",
    };
    for (const std::string& g : games) {
        expected.push_back(g);
        expected.push_back("");
    }
    expected.push_back("\f");
    expectLines(sheet, expected);
}

// The exposure is the stake and the vig's share to the cent.
TEST(BettingSummary, ExposureToTheCent) {
    // 99999 plus its tenth, 9999.90, is 109998.90. The amounts are right-aligned in 11 characters,
    // so the small ones carry leading blanks.
    const std::pair<float, std::string> cases[] = {
        {98304, "$108,134.40"}, {99999, "$109,998.90"}, {1862, "  $2,048.20"}, {3, "      $3.30"}};
    for (const auto& [stake, exposure] : cases) {
        SummaryInput input = weekOf(1);
        input.vig = league::Vig::tenPercent();
        input.stake = stake;
        const std::vector<std::string> got = lines(bettingSummarySheet(input, kRunAt));
        ASSERT_GT(got.size(), 15u);
        EXPECT_EQ(got[15].substr(54), "Exposure:" + exposure) << stake;
    }
}

TEST(BettingSummary, SpreadOfTheTeamBetOn) {
    // Codes 3, 6, 7, 8: the stored spread is the other team's; an empty slot's (0) is its own.
    for (int code = 0; code <= 9; ++code) {
        const bool other = code == 3 || code == 6 || code == 7 || code == 8;
        // One team's spread is the other's with the sign turned: -3 gives 3 for code 8 and stays
        // -3 for code 5.
        EXPECT_EQ(betTeamSpread(-3, code), other ? 3 : -3) << "code " << code;
    }
}

// Adds nothing to the base and gives these tests their own suite name. Googletest builds a new
// fixture object for each test, so slots filled in one do not reach the next.
class WeekBetsTest : public testing::ReportsTest {};

TEST_F(WeekBetsTest, PrintPlaysSendsTheWeeksSheetFromItsGameSlots) {
    model_.context.week = 7;
    model_.context.gamesThisWeek = 11;
    model_.context.sundayDate = "10/13/91";
    model_.context.vig = 0.1f;
    // The stake is added up from the slots: 100 + 40 = 140, and 140 + 14 = 154 for the exposure.
    // If slot 12 were counted too, the heading would show 3 bets and $1,139.
    model_.gameSlots[1] = {2, 22, -3, 2, 100, 5, "BEARS   ", "VIKINGS "};
    // Code 3 asks for the other team's spread, but zero has no side, so the row must still read
    // Pick 'em.
    model_.gameSlots[11] = {4, 9, 0, 2, 40, 3, "BENGALS ", "BRONCOS "};
    model_.gameSlots[12] = {5, 6, 1, 1, 999, 2, "EAGLES  ", "FALCONS "};  // not this week
    system_.setTime({1991, 10, 13, 0, 15, 0});
    printer_.setReady(true);

    EXPECT_EQ(printWeekBets(*session_), Next::End);
    const std::vector<std::string> got = lines(printer_.printed());
    // Heading, two lines for each of 11 games, and the form feed: 43 lines. Game g is at index 20
    // + 2 * (g - 1), so game 11 is at 40.
    ASSERT_EQ(got.size(), 20u + 2 * 11 + 1);
    EXPECT_EQ(got[9], upTo("      Week #: 7 ", 55) + "Run On: 10/13/91");
    EXPECT_EQ(got[11], upTo("      Games On: Sunday 10/13/91", 55) + "Time: 12:15 am");
    EXPECT_EQ(got[13], upTo("      # Bets Made: 2 ", 55) + "Stake:     $140");
    EXPECT_EQ(got[15], upTo("      Vig: 10 %", 55) + "Exposure:    $154.00");
    EXPECT_EQ(got[20], "       1      $100     BEARS       - 3       VIKINGS ");
    EXPECT_EQ(got[40], "      11       $40     BENGALS    Pick 'em   BRONCOS ");
    EXPECT_EQ(got.back(), "\f");
    // "Printing Bets..." was shown while the job went out, and goes when it is done.
    const auto& shown = terminal_.shown();
    // The search goes through the frames shown during the call, because the message is already
    // gone when it returns.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const auto& s) {
        return testing::frameText(s.frame, 22, 47, static_cast<int>(kPrintingBetsText.size())) ==
               kPrintingBetsText;
    }));
    EXPECT_EQ(text(22, 47, static_cast<int>(kPrintingBetsText.size())),
              std::string(kPrintingBetsText.size(), ' '));
}

TEST_F(WeekBetsTest, PrintPlaysOnThePlaysScreenPrintsTheWeekJustRun) {
    model_.context.week = 1;
    model_.context.gamesThisWeek = 14;
    model_.context.sundayDate = "09/01/91";
    model_.gameSlots[1] = {2, 22, 3, 0, 500, 9, "Vikings ", "BEARS   "};
    model_.plays.add({"Vikings ", "BEARS   ", 3});
    // The plays screen reaches the printing through this hook in the session, so it has to be set
    // before showPlays runs.
    session_->printBettingSummary = printWeekBets;
    system_.setTime(kRunAt);
    printer_.setReady(true);
    terminal_.keys({"p", "c"});
    EXPECT_EQ(handicap::showPlays(*session_), Next::Quit);
    // Both sides come from the same sheet builder, so this proves that the right week and time
    // were used, not that the text is right. The literal row below covers that; its newlines make
    // it match a whole line.
    EXPECT_EQ(printer_.printed(), bettingSummarySheet(summaryOfWeek(model_), kRunAt));
    EXPECT_NE(printer_.printed().find("\n       1      $500     Vikings     + 3       BEARS   \n"),
              std::string::npos);
}

TEST_F(WeekBetsTest, CancelledPrinterStepPrintsNothing) {
    model_.context.gamesThisWeek = 14;
    // With the printer not ready, the print step waits for the user. Esc ends just this step,
    // while F10 must come back as Quit; neither may leave anything in the printer.
    printer_.setReady(false);
    terminal_.key(console::kEsc);
    EXPECT_EQ(printWeekBets(*session_), Next::End);
    EXPECT_TRUE(printer_.printed().empty());

    terminal_.wait(200);
    terminal_.key(console::kF10);
    EXPECT_EQ(printWeekBets(*session_), Next::Quit);
    EXPECT_TRUE(printer_.printed().empty());
}

TEST_F(WeekBetsTest, SheetIsAppendedToThePrintFile) {
    const testing::fs::path file = dir_ / "printout.txt";
    platform::FilePrinter printer(file.string());
    // A console of its own, because the fixture's console_ is not tied to this file printer.
    // Terminal, speaker and system are still the fixture's, so setTime below applies here too.
    console::Console con(terminal_, speaker_, printer, system_);
    Session session(con, model_, std::make_shared<platform::FolderSeasonFiles>(dir_));
    model_.context.week = 1;
    model_.context.gamesThisWeek = 14;
    model_.context.sundayDate = "09/01/91";
    system_.setTime(kRunAt);

    ASSERT_EQ(printWeekBets(session), Next::End);
    ASSERT_EQ(printWeekBets(session), Next::End);
    // Binary mode keeps the bytes as written, so the form feed and newlines can be compared
    // exactly.
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const std::string one = bettingSummarySheet(summaryOfWeek(model_), kRunAt);
    // The second job must follow the first and not replace it. Both sheets are equal because the
    // clock is set once and the sheet shows the time to the minute.
    EXPECT_EQ(bytes, one + one);
    EXPECT_NE(one.find("# Bets Made: 0 "), std::string::npos);
}

TEST_F(WeekBetsTest, WeekWithBetsPrintedToTheFileLineByLine) {
    const testing::fs::path file = dir_ / "printout.txt";
    platform::FilePrinter printer(file.string());
    console::Console con(terminal_, speaker_, printer, system_);
    Session session(con, model_, std::make_shared<platform::FolderSeasonFiles>(dir_));
    model_.context.week = 1;
    model_.context.gamesThisWeek = 14;
    model_.context.sundayDate = "09/01/91";
    model_.context.vig = 0.1f;
    // Home play and bet, the home spread -3; a pick'em; a visitor play with a bet on the home
    // team, the stored spread 3 being the visitor's.
    model_.gameSlots[1] = {2, 22, -3, 2, 1000, 5, "BEARS   ", "VIKINGS "};
    model_.gameSlots[3] = {10, 21, 0, 2, 250, 9, "BUCS    ", "JETS    "};
    model_.gameSlots[10] = {3, 14, 3, 2, 250, 8, "COLTS   ", "PATRIOTS"};
    system_.setTime(kRunAt);

    ASSERT_EQ(printWeekBets(session), Next::End);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> expected = header(" 1 ", " 3 ", "  $1,500", " 10 %", "  $1,650.00");
    for (int g = 1; g <= 14; ++g) {
        // One blank less from game 10 on keeps the last digit in column 8.
        const std::string number = (g < 10 ? "       " : "      ") + std::to_string(g);
        switch (g) {
            case 1:
                expected.push_back(number + "    $1,000     BEARS       - 3       VIKINGS ");
                break;
            case 3:
                expected.push_back(number + "      $250     BUCS       Pick 'em   JETS    ");
                break;
            case 10:
                expected.push_back(number + "      $250     COLTS       - 3       PATRIOTS");
                break;
            default:
                expected.push_back(number + "    No Bet");
        }
        expected.push_back("");
    }
    expected.push_back("\f");
    expectLines(bytes, expected);
}

// A printer that says it is ready and then refuses the job.
class RefusingPrinter : public console::Printer {
  public:
    // Being ready takes the print step past its waiting window, so the failure can come from
    // print() alone.
    bool ready() override { return true; }
    bool print(std::string_view) override { return false; }
};

TEST_F(WeekBetsTest, RefusedJobIsReportedNotTakenAsPrinted) {
    RefusingPrinter refusing;
    console::Console con(terminal_, speaker_, refusing, system_);
    Session session(con, model_, std::make_shared<platform::FolderSeasonFiles>(dir_));
    model_.context.gamesThisWeek = 14;
    // Called directly rather than through printWeekBets, because its bool tells whether the job
    // was taken.
    EXPECT_FALSE(printBettingSummary(con, summaryOfWeek(model_)));
    EXPECT_TRUE(beeped());
    const auto& shown = terminal_.shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const auto& s) {
        return testing::frameText(s.frame, 22, 47, static_cast<int>(kPrintFailedText.size())) ==
               kPrintFailedText;
    }));
    // The failure message goes after a second, and "Printing Bets..." does not come back:
    // the job was not printed.
    EXPECT_EQ(testing::frameText(con.screen().frame(), 22, 47,
                                 static_cast<int>(kPrintingBetsText.size())),
              std::string(kPrintingBetsText.size(), ' '));
}

TEST_F(WeekBetsTest, RefusedResultsSheetIsReportedOverTheReviewScreen) {
    RefusingPrinter refusing;
    console::Console con(terminal_, speaker_, refusing, system_);
    con.setColor(console::attr::kMenuBackground);
    con.clearScreen();
    // A copy, not a reference, since the screen goes on changing during the call.
    const console::Frame before = con.screen().frame();
    SummaryInput week = summaryOfWeek(model_);
    // Empty results will do, as this printer refuses whatever it is given.
    week.results = WeekResults{};
    // The answer is Print although the job was refused: it tells how the printer step ended, not
    // whether the sheet came out. The beep and the message report the failure.
    EXPECT_EQ(printWeekResults(con, week), PrintAnswer::Print);
    EXPECT_TRUE(beeped());
    const auto& shown = terminal_.shown();
    // Over this screen the message stands in row 24, two rows lower than for the betting summary.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const auto& s) {
        return testing::frameText(s.frame, 24, 47, static_cast<int>(kPrintFailedText.size())) ==
               kPrintFailedText;
    }));
    // Compares the screen cell by cell, so a leftover piece of the window or of its colours fails
    // the test at the first differing place.
    for (int row = 1; row <= console::kRows; ++row) {
        for (int col = 1; col <= console::kCols; ++col) {
            ASSERT_EQ(con.screen().frame().at(row, col), before.at(row, col)) << row << "," << col;
        }
    }
}

}  // namespace
}  // namespace linesmith::reports
