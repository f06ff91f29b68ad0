// Steps of a run of the real program in tmux that the handicapping and review tests share:
// start-up to the main menu, and one game of the regular season's game list handicapped
// by keys from its letter to Next Game.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../program_pane.h"
#include "league/teams.h"

namespace linesmith::testing {

// From the date screen to the main menu as a user starts a run: the proposed date and
// week, Yes, the vig (Esc turns a fresh season's 0 into 10 per cent; a stored week's vig
// is offered as it was), and the previous season included or not. For
// ASSERT_NO_FATAL_FAILURE.
inline void toMainMenu(ProgramPane& pane, const std::string& date, int week, bool switchVig,
                       bool includePrior) {
    ASSERT_TRUE(pane.showsNow("Please Enter This Sunday's Date"));
    ASSERT_TRUE(pane.press("Enter", "Week #"));
    ASSERT_TRUE(
        pane.press("Enter", "Are " + date + " & Week # " + std::to_string(week) + "  Correct ?"));
    ASSERT_TRUE(pane.press("Enter", "Enter Vig %"));
    if (switchVig) {
        ASSERT_TRUE(pane.press("Escape", "│  10  │"));
    }
    ASSERT_TRUE(pane.press("Enter", "Previous Year's"));
    if (!includePrior) {
        pane.key("Down");
    }
    ASSERT_TRUE(pane.press("Enter", "Data Section"));
}

// One game as typed: the home team's spread, the home field advantage, and a bet ("1" on
// the home team, "2" on the visitor, "" none) with its amount.
struct KeyedGame {
    std::string spread;
    std::string homeField;
    std::string betSide;
    std::string amount;
};

// The pick in the analysis frame: "NO PLAY" or "BET " and the side with its spread.
inline std::string pickShown(ProgramPane& pane) {
    const std::string frame = pane.text(17, 56, 21);
    const auto first = frame.find_first_not_of(' ');
    return first == std::string::npos
               ? ""
               : frame.substr(first, frame.find_last_not_of(' ') + 1 - first);
}

// The play code that the pick shown stands for: 1 no play, 4 the home team, 7 the visitor.
inline int playCodeOf(const std::string& pick, int visitor) {
    if (pick == "NO PLAY") {
        return 1;
    }
    const std::string visitorName = league::titleCase(league::fixedTeamName(visitor));
    return pick.rfind("BET " + visitorName, 0) == 0 ? 7 : 4;
}

// Game `letter` of the list handicapped by keys up to its game menu, with the bet when
// there is one; `pick` gets the pick the analysis shows. Next Game is left to the caller.
// For ASSERT_NO_FATAL_FAILURE.
inline void handicapByKeys(ProgramPane& pane, char letter, const KeyedGame& g, std::string& pick) {
    ASSERT_TRUE(pane.press(std::string(1, letter), "Use (↑ ↓) To Change"));
    ASSERT_TRUE(pane.press("Enter", "What Is The Spread For The "));
    pane.type(g.spread);
    ASSERT_TRUE(pane.press("Enter", "Verify The Spread, Is It"));
    ASSERT_TRUE(pane.press("Enter", "How Many Points As A Home Field Advantage"));
    pane.type(g.homeField);
    ASSERT_TRUE(pane.press("Enter", "Home Field Advantage ="));
    ASSERT_TRUE(pane.press("Enter", "Please Enter Your Choice..."));
    pick = pickShown(pane);
    if (!g.betSide.empty()) {
        ASSERT_TRUE(pane.press("b", "Bet On:   1) "));
        ASSERT_TRUE(pane.press(g.betSide, "Amount Bet:  $ 0"));
        pane.type(g.amount);
        ASSERT_TRUE(pane.press("Enter", " Bet:  $ " + g.amount + " "));
    }
}

}  // namespace linesmith::testing
