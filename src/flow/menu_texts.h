// The introduction boxes of the sections: a 32-character title and three lines.
#pragma once

#include <array>
#include <string_view>

namespace linesmith::flow {

// The views point at string literals, which last for the whole run. The blanks are part of the
// layout: "Team Schedules" has 14 characters and 9 blanks on each side, making 32.
struct IntroText {
    std::string_view title;
    std::array<std::string_view, 3> lines;
};

// introBox shows this before data entry starts; Esc goes back to the Data Section, and F10 quits.
inline constexpr IntroText kDataEntryIntro = {
    "       Data Entry Section       ",
    {"   In This Section, Enter The YEAR TO       ", "   DATE Data For Each Team In All Of        ",
     "   The Required Areas.                      "}};
inline constexpr IntroText kChartIntro = {
    "      Teams vs. The Spread      ",
    {"   In This Section, The CURRENT Statistics  ", "   For All Teams vs. The Spread Will Be     ",
     "   Displayed And Printed If Desired.        "}};
inline constexpr IntroText kSchedulesIntro = {
    "         Team Schedules         ",
    {"   In This Section, The 1991 Schedule       ", "   For Each Team Will Be Displayed And     ",
     "   Can Be Printed If Desired.               "}};
// Shown before the play-off counts are adjusted, so leaving with Esc does not change them.
inline constexpr IntroText kRerunIntro = {
    "      Run This Weeks Games      ",
    {"   In This Section, You Will Be Able To     ", "   Run This Weeks Games Without Having To   ",
     "   Indicate Which Teams Play One Another.   "}};
// Appears only once guardStoredWeek has let game selection go on, so a user who keeps the stored
// games never sees it.
inline constexpr IntroText kGameSelectionIntro = {
    "     Game Selection Section     ",
    {"   In This Section, Indicate Which Teams    ", "   Are Playing Against Each Other.  Always  ",
     "   Indicate The VISITING Team First.        "}};
// The week in review shows its own box; its text is kept with the others.
inline constexpr IntroText kReviewIntro = {
    "       The Week In Review       ",
    {"   In This Section, Review Bets and Scores  ", "   Of Last Weeks Games.  Points Scored      ",
     "   Will Be Added To Each Teams YTD Data.    "}};

}  // namespace linesmith::flow
