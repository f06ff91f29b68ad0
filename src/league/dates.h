// Dates held as numbers YYMMDD (18 June 1991 is 910618) and shown as "MM/DD/YY".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace linesmith::league {

// 910618 -> "06/18/91". Each part is shown with two digits (a number outside 0..999999 is
// taken modulo 1000000, a negative one as its magnitude) so the text is always 8 characters.
std::string dateText(std::int32_t yymmdd);

// "06/18/91" -> 910618. Empty when the text is not two digits, "/", two digits, "/", two
// digits, or it is not a date of the calendar (19YY): 02/29/91 and 04/31/91 are none.
std::optional<std::int32_t> dateNumber(std::string_view text);

}  // namespace linesmith::league
