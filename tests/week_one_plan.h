// Week 1 of 1991 as a scripted user handles it: each game's spread, home-field advantage and
// bet, with spreads on both sides, a pick'em and bets on both sides.
#pragma once

#include <string>
#include <vector>

namespace linesmith::testing {

// One game of the week as the user handles it.
struct GamePlan {
    std::string spread;  // the home team's spread as typed
    std::string homeField;
    std::string betSide;  // "" none, "1" home, "2" visitor
    std::string amount;
};

inline const std::vector<GamePlan> kWeekOne = {
    {"-3", "3", "1", "100"}, {"3.5", "2", "2", "50"}, {"-7", "0", "", ""}, {"0", "3", "", ""},
    {"1.5", "1", "2", "25"}, {"-10", "3", "", ""},    {"6", "2", "", ""},  {"-2.5", "3", "1", "10"},
    {"4", "", "", ""},       {"-1", "3", "", ""},     {"2", "4", "", ""},  {"-6.5", "3", "", ""},
    {"13", "2", "", ""},     {"-3", "10", "2", "5"},
};

}  // namespace linesmith::testing
