// The number forms of the screen and the printouts.
#pragma once

#include <string>
#include <string_view>

namespace linesmith::console {

// The text form of a number: a blank or "-", then its shortest form with at
// most 7 significant digits and no zero before a point (0.5 gives " .5",
// -3 gives "-3", 910618 gives " 910618").
std::string numberText(double value);
// The form written at the cursor: numberText and one trailing blank.
std::string screenNumber(double value);

// A numeric picture: "#" digit positions, "," groups thousands (and is a
// digit position), "$$" at the start puts one "$" before the first digit,
// "+" at the start prints the sign. Right-aligned in the picture's width;
// a value too wide for it is printed in full after a "%".
// "$$##,###" 1500 -> "  $1,500"; "+$$##,###.##" -45 -> "     -$45.00"; "###.#" 12.34 -> " 12.3".
std::string formatPicture(std::string_view picture, double value);

inline constexpr std::string_view kDollarsPicture = "$$##,###";
inline constexpr std::string_view kDollarsCentsPicture = "$$##,###.##";
inline constexpr std::string_view kSignedDollarsPicture = "+$$##,###.##";
inline constexpr std::string_view kPercentPicture = "###.#";

}  // namespace linesmith::console
