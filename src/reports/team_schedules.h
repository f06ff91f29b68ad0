// The team schedules of the Data Section: the user picks a team from the 28-team grid and
// sees its seventeen regular-season weeks, one line each, with the date, the visitor and
// the home team of its game, or its open week.
#pragma once

#include <string_view>

#include "console/menu_bar.h"

namespace linesmith {
enum class Next;
struct Session;
}  // namespace linesmith

namespace linesmith::reports {

inline constexpr std::string_view kSchedulesTitle = " * *  T E A M   S C H E D U L E S  * * ";
inline constexpr std::string_view kChooseTeamText = "Press The Corresponding Key To Choose A Team";
inline constexpr std::string_view kScheduleTitleSuffix = " 1991 Team Schedule ";
inline constexpr std::string_view kScheduleHeading = "Date    Visitor       Home Team";
inline constexpr std::string_view kScheduleRule = "----    -------       ---- ----";
inline constexpr std::string_view kOpenWeekText = "**  Open Week  **";

// The bar on row 25 under a team's schedule.
console::MenuBar scheduleMenuBar();

// Runs the section from SCHEDULE.91 in the session's folder until the user leaves: Esc or
// "C" give Next::DataSection (the list table then holds no team grid), F10
// gives Next::Quit. "P" on a schedule prints it as plain text after the printer step.
// The shared team names are left as they were.
Next runTeamSchedules(Session& session);

}  // namespace linesmith::reports
