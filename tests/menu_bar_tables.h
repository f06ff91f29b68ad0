// The menu bars' click areas as the program has always loaded them (row1, col1, row2,
// col2, code; code 11 is F10 on the bars). The bars now make these from the keys they
// draw; these copies are what they must come out as.
#pragma once

#include <array>

#include "console/input.h"

namespace linesmith::expected {

using console::Hotspot;

// Game menu: "B", "N", "P", "R", F10.
inline constexpr std::array<Hotspot, 5> GameMenuHotspots{{{25, 13, 25, 15, 66},
                                                          {25, 23, 25, 25, 78},
                                                          {25, 39, 25, 41, 80},
                                                          {25, 51, 25, 53, 82},
                                                          {25, 67, 25, 69, 11}}};
// The week's plays: all four loaded, records 2-4 tested: "C", "P", F10.
inline constexpr std::array<Hotspot, 4> PlaysMenuHotspots{
    {{25, 17, 25, 19, 66}, {25, 52, 25, 54, 67}, {25, 34, 25, 36, 80}, {25, 67, 25, 69, 11}}};
// Team schedules: "N", "P", "C", F10.
inline constexpr std::array<Hotspot, 4> ScheduleMenuHotspots{
    {{25, 10, 25, 12, 78}, {25, 34, 25, 36, 80}, {25, 54, 25, 56, 67}, {25, 72, 25, 74, 11}}};
// Teams vs the spread: Enter, "P", "C", F10.
inline constexpr std::array<Hotspot, 4> ChartMenuHotspots{
    {{25, 22, 25, 26, 13}, {25, 37, 25, 39, 80}, {25, 54, 25, 56, 67}, {25, 72, 25, 74, 11}}};
// Week in review menus: "P", Tab, "N", F10 (the final menu gives the third "M", or 0
// while Main Menu is not offered).
inline constexpr std::array<Hotspot, 4> ReviewMenuHotspots{
    {{25, 21, 25, 23, 80}, {25, 32, 25, 36, 9}, {25, 52, 25, 54, 78}, {25, 67, 25, 69, 11}}};

}  // namespace linesmith::expected
