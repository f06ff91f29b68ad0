// The real program in tmux as a new user would try its printouts, on a fresh season and
// with LINESMITH_PRINT_FILE naming the file they go to: from the Data Section the
// teams-vs-the-spread chart on both pages and a team's schedule chosen with a click; and
// after a short week's run, Print Plays with the week's betting summary; a game's analysis
// printed from its game menu; and the review's results sheet with the ledger's scores.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../handicap/handicap_tmux.h"
#include "league/league_file.h"
#include "platform/posix_file.h"
#include "platform/printer.h"

namespace linesmith::testing {
namespace {

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The print file's lines.
std::vector<std::string> fileLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(fileText(file));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Waits until the print file holds the text.
::testing::AssertionResult printed(const fs::path& file, const std::string& text) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(20ms)) {
        if (fileText(file).find(text) != std::string::npos) {
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure()
           << "waited for \"" << text << "\" in " << file << "; it holds:\n"
           << fileText(file);
}

// The program on a fresh season, its printouts going to the file `printFile`.
class PrintingPane : public ProgramPane {
  public:
    PrintingPane(const std::string& name, const FreshSeason& season, const std::string& date)
        : ProgramPane((setPrintFile(season), name), season.path(), {"--date", date, "/S"}) {
        ::unsetenv(platform::kPrintFileVariable);
    }
    static fs::path printFile(const FreshSeason& season) { return season.path() / "printout.txt"; }

  private:
    // The tmux server started by the pane passes its environment on to the program.
    static void setPrintFile(const FreshSeason& season) {
        ::setenv(platform::kPrintFileVariable, printFile(season).c_str(), 1);
    }
};

TEST(ReportsInTmux, ChartAndScheduleFromTheDataSectionPrintedToTheFile) {
    LINESMITH_REQUIRE_TMUX();
    FreshSeason season("reports-data-section");
    const fs::path printFile = PrintingPane::printFile(season);
    PrintingPane pane("reports-data-section", season, "1991-09-01");
    ASSERT_TRUE(pane.started());
    ASSERT_NO_FATAL_FAILURE(toMainMenu(pane, "09/01/91", 1, false, true));
    ASSERT_TRUE(pane.press("F1", "Teams vs. The Spread"));

    // The chart: NFC first, Enter for the AFC, "P" prints the page shown.
    ASSERT_TRUE(pane.press("F2", "Displayed And Printed If Desired."));
    ASSERT_TRUE(pane.press("Enter", "│ Teams vs. The Spread │"));
    EXPECT_EQ(pane.text(3, 38, 3), "NFC");
    EXPECT_EQ(pane.text(7, 19, 43), "Bears     11-5-0   5-10-1   10-6-0    0-0-0");
    EXPECT_EQ(pane.text(25, 22, 13), " ◄─┘  For AFC");
    ASSERT_TRUE(pane.press("Enter", " For NFC"));
    EXPECT_EQ(pane.text(3, 38, 3), "AFC");
    EXPECT_EQ(pane.text(9, 19, 43), "Broncos    8-8-0   11-5-0   4-12-0    0-0-0");
    pane.key("p");
    EXPECT_TRUE(printed(printFile, "Teams vs. The Spread\n\n                   AFC\n"));
    EXPECT_TRUE(printed(printFile, "\nBroncos    8-8-0   11-5-0   4-12-0    0-0-0\n"));
    ASSERT_TRUE(pane.press("c", "Team Schedules"));

    // The schedules: a click on the Giants' label, then the Bears by their key.
    ASSERT_TRUE(pane.press("F3", "Can Be Printed If Desired."));
    ASSERT_TRUE(pane.press("Enter", "Press The Corresponding Key To Choose A Team"));
    pane.click(8, 42);
    ASSERT_TRUE(pane.showsNow("│ GIANTS   1991 Team Schedule │"));
    EXPECT_EQ(pane.text(5, 24, 34), "09/02/91m 49ers     vs.  GIANTS   ");
    EXPECT_EQ(pane.text(12, 24, 30), "10/20/91     **  Open Week  **");
    pane.key("p");
    EXPECT_TRUE(printed(printFile, "GIANTS   1991 Team Schedule\n\n"));
    EXPECT_TRUE(printed(printFile, "\n10/20/91     **  Open Week  **\n"));
    ASSERT_TRUE(pane.press("Enter", "Press The Corresponding Key To Choose A Team"));
    ASSERT_TRUE(pane.press("b", "│ BEARS    1991 Team Schedule │"));
    EXPECT_EQ(pane.text(11, 24, 30), "10/13/91     **  Open Week  **");
    ASSERT_TRUE(pane.press("c", "Team Schedules"));

    ASSERT_TRUE(pane.press("F10", "End Linesmith"));
    pane.key("Enter");
    EXPECT_EQ(pane.exitStatus(), 0) << pane.screen();
    // Two pages, each ending in a form feed.
    const std::string pages = fileText(printFile);
    EXPECT_EQ(std::count(pages.begin(), pages.end(), '\f'), 2);
}

// Blanks up to column `col`, so that what follows starts there.
std::string upTo(std::string s, int col) {
    s.resize(static_cast<std::size_t>(col - 1), ' ');
    return s;
}

TEST(ReportsInTmux, PrintPlaysAfterAShortWeekWritesTheBettingSummaryToTheFile) {
    LINESMITH_REQUIRE_TMUX();
    FreshSeason season("reports-print-plays");
    const fs::path printFile = PrintingPane::printFile(season);
    PrintingPane pane("reports-print-plays", season, "1991-10-13");
    ASSERT_TRUE(pane.started());
    ASSERT_NO_FATAL_FAILURE(toMainMenu(pane, "10/13/91", 7, true, false));
    ASSERT_TRUE(pane.press("F2", "Indicate The VISITING Team First."));
    ASSERT_TRUE(pane.press("Enter", "A  Falcons   AT   49ERS"));

    // Week 7's eleven games, with bets on the visitor of game 1 and on the home teams of the
    // pick'em game 3 and of game 10: $1,500 in all.
    const KeyedGame games[] = {
        {"-3", "3", "2", "1000"}, {"2.5", "2", "", ""}, {"0", "3", "1", "250"},
        {"-4", "3", "", ""},      {"-4", "3", "", ""},  {"-4", "3", "", ""},
        {"-4", "3", "", ""},      {"-4", "3", "", ""},  {"-4", "3", "", ""},
        {"6.5", "3", "1", "250"}, {"-1", "2", "", ""},
    };
    for (std::size_t g = 0; g < std::size(games); ++g) {
        std::string pick;
        ASSERT_NO_FATAL_FAILURE(handicapByKeys(pane, static_cast<char>('a' + g), games[g], pick))
            << "game " << g + 1;
        pane.key("n");
        if (g + 1 < std::size(games)) {
            ASSERT_TRUE(pane.showsNow("GAME # " + std::to_string(g + 2) + " "));
        }
    }
    ASSERT_TRUE(pane.showsNow("That's The Last Game ..."));
    // "Printing Bets..." goes once the job is out; the prompt then offers C.
    ASSERT_TRUE(pane.press("p", "Please enter your choice  C"));
    ASSERT_TRUE(printed(printFile, "\f\n"));
    EXPECT_FALSE(pane.shows("Printing Bets...", 500ms)) << pane.screen();

    const std::vector<std::string> lines = fileLines(printFile);
    ASSERT_EQ(lines.size(), 20u + 2 * 11 + 1) << fileText(printFile);
    EXPECT_EQ(lines[4], "            Betting Summary");
    EXPECT_EQ(lines[9], upTo("      Week #: 7 ", 55) + "Run On: 10/13/91");
    EXPECT_EQ(lines[11].substr(0, 59), upTo("      Games On: Sunday 10/13/91", 55) + "Time:");
    EXPECT_EQ(lines[13], upTo("      # Bets Made: 3 ", 55) + "Stake:   $1,500");
    EXPECT_EQ(lines[15], upTo("      Vig: 10 %", 55) + "Exposure:  $1,650.00");
    EXPECT_EQ(lines[20], "       1    $1,000     Falcons     + 3       49ERS   ");
    EXPECT_EQ(lines[22], "       2    No Bet");
    EXPECT_EQ(lines[24], "       3      $250     JETS       Pick 'em   Oilers  ");
    EXPECT_EQ(lines[38], "      10      $250     CHIEFS      + 6.5     Dolphins");
    EXPECT_EQ(lines[40], "      11    No Bet");
    EXPECT_EQ(lines.back(), "\f");

    ASSERT_TRUE(pane.press("c", "End Linesmith"));
    pane.key("Enter");
    EXPECT_EQ(pane.exitStatus(), 0) << pane.screen();
}

TEST(ReportsInTmux, PrintAtTheGameMenuWritesTheAnalysisToTheFile) {
    LINESMITH_REQUIRE_TMUX();
    FreshSeason season("reports-print-analysis");
    const fs::path printFile = PrintingPane::printFile(season);
    PrintingPane pane("reports-print-analysis", season, "1991-10-13");
    ASSERT_TRUE(pane.started());
    ASSERT_NO_FATAL_FAILURE(toMainMenu(pane, "10/13/91", 7, true, false));
    ASSERT_TRUE(pane.press("F2", "Indicate The VISITING Team First."));
    ASSERT_TRUE(pane.press("Enter", "A  Falcons   AT   49ERS"));
    std::string pick;
    ASSERT_NO_FATAL_FAILURE(handicapByKeys(pane, 'a', {"-3", "3", "2", "1000"}, pick));
    pane.key("p");
    ASSERT_TRUE(printed(printFile, "\f\n"));

    const std::vector<std::string> lines = fileLines(printFile);
    ASSERT_EQ(lines.size(), 20u) << fileText(printFile);
    EXPECT_EQ(lines[0], "Linesmith          Week Of Sunday 10/13/91            Game #  1");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "                         Falcons     AT    49ERS     -3");
    EXPECT_EQ(lines[4],
              "TEAM       RYF    RYA    PYF    PYA    PTF    PTA    TYF    TYA    #WP    HFA");
    EXPECT_EQ(lines[7].substr(0, 10), "49ERS     ");
    EXPECT_EQ(lines[7].substr(lines[7].size() - 2), " 3");  // the home field advantage
    EXPECT_EQ(lines[11].substr(0, 26), " Points/Yard:   Falcons   ");
    EXPECT_EQ(lines[13].substr(0, 26), " Sum/Averages:  Falcons   ");
    EXPECT_EQ(lines[16].substr(0, 38), " Bet:  $ 1000   Team: Falcons         ");
    EXPECT_NE(pick.find_first_not_of(' '), std::string::npos);
    EXPECT_NE(lines[16].find(pick.substr(pick.find_first_not_of(' '))), std::string::npos)
        << lines[16];
    EXPECT_EQ(lines.back(), "\f");

    // The menu is back and the game goes on.
    ASSERT_TRUE(pane.showsNow("Please Enter Your Choice...  N"));
    ASSERT_TRUE(pane.press("n", "GAME # 2 "));
    ASSERT_TRUE(pane.press("F10", "End Linesmith"));
    pane.key("Enter");
    EXPECT_EQ(pane.exitStatus(), 0) << pane.screen();
}

// The review's final menu Print: the week's results sheet, each reviewed game with its bet's
// result and money and, under it, the final score and the program's play from the ledger.
TEST(ReportsInTmux, PrintAtTheReviewsFinalMenuWritesTheResultsSheetWithTheScores) {
    LINESMITH_REQUIRE_TMUX();
    FreshSeason season("reports-results");
    {
        // Week 1 stored at 10 per cent: 50 on the BEARS -3 over the Vikings, a play on the
        // COLTS -3 over the Patriots; the other twelve games already reviewed.
        league::LeagueFile file = platform::openLeagueFile(season.path());
        league::WeekHeader header;
        header.vigDigit = 1;
        header.week = 1;
        file.writeHeaderWithFreshCounters(header);
        for (int slot = 1; slot <= league::kGameSlots; ++slot) {
            league::GameRecord record{1, 28, 0, 0, 0, 1, league::kMarkReviewed};
            if (slot == 1) {
                record = {2, 22, -3, 3, 50, 2, league::kMarkNotReviewed};
            } else if (slot == 2) {
                record = {3, 14, -3, 3, 0, 4, league::kMarkNotReviewed};
            }
            file.writeGame(slot, record);
        }
    }
    const fs::path printFile = PrintingPane::printFile(season);
    PrintingPane pane("reports-results", season, "1991-09-01");
    ASSERT_TRUE(pane.started());
    ASSERT_NO_FATAL_FAILURE(toMainMenu(pane, "09/01/91", 1, false, false));
    ASSERT_TRUE(pane.press("F4", "Review Bets and Scores"));
    ASSERT_TRUE(pane.press("Enter", "Vig: 10 %"));
    const auto scores = [&pane](const char* home, const char* visitor) {
        pane.type(home);
        pane.key("Enter");
        pane.type(visitor);
        ASSERT_TRUE(pane.press("Enter", "Scores Correct ?"));
        pane.key("y");
    };
    ASSERT_NO_FATAL_FAILURE(scores("27", "10"));
    ASSERT_TRUE(pane.press("n", "Game # 2"));
    ASSERT_NO_FATAL_FAILURE(scores("13", "17"));
    ASSERT_TRUE(pane.press("n", "Please enter your choice  P"));
    pane.key("p");
    ASSERT_TRUE(printed(printFile, "\f\n"));

    const std::vector<std::string> lines = fileLines(printFile);
    ASSERT_GE(lines.size(), 26u) << fileText(printFile);
    EXPECT_EQ(lines[20],
              "       1       $50     BEARS       - 3       VIKINGS      W      +$50.00");
    EXPECT_EQ(lines[21], "            Final: VIKINGS 10  BEARS 27      Play: None");
    EXPECT_EQ(lines[22], "       2    No Bet");
    EXPECT_EQ(lines[23], "            Final: PATRIOTS 17  COLTS 13     Play: COLTS L");
    EXPECT_EQ(lines[24], "       3    No Bet");
    EXPECT_EQ(lines[25], "");
    EXPECT_EQ(lines.back(), "\f");

    ASSERT_TRUE(pane.press("F10", "We Hope You Enjoyed Linesmith 1991."));
    pane.key("Enter");
    EXPECT_EQ(pane.exitStatus(), 0) << pane.screen();
}

}  // namespace
}  // namespace linesmith::testing
