/*
 * Converts between a YYMMDD number and its MM/DD/YY text. Formatting accepts any number, while
 * parsing accepts only real calendar days, so the text of an impossible date such as 910231 does
 * not parse back.
 */
#include "league/dates.h"

#include <cstdlib>

#include "league/calendar.h"

namespace linesmith::league {
namespace {

void appendTwoDigits(std::string& out, int value) {
    out.push_back(static_cast<char>('0' + value / 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

std::optional<int> twoDigits(std::string_view text) {
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') {
        return std::nullopt;
    }
    return (text[0] - '0') * 10 + (text[1] - '0');
}

}  // namespace

std::string dateText(std::int32_t yymmdd) {
    // Widened to 64 bits first, because the magnitude of the smallest 32-bit number does not fit
    // in 32 bits.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(yymmdd)) % 1000000;
    const int year = static_cast<int>(magnitude / 10000);
    const int month = static_cast<int>(magnitude / 100 % 100);
    const int day = static_cast<int>(magnitude % 100);
    std::string out;
    appendTwoDigits(out, month);
    out.push_back('/');
    appendTwoDigits(out, day);
    out.push_back('/');
    appendTwoDigits(out, year);
    return out;
}

std::optional<std::int32_t> dateNumber(std::string_view text) {
    if (text.size() != 8 || text[2] != '/' || text[5] != '/') {
        return std::nullopt;
    }
    const auto month = twoDigits(text.substr(0, 2));
    const auto day = twoDigits(text.substr(3, 2));
    const auto year = twoDigits(text.substr(6, 2));
    // The month is checked here so that daysInMonth below is asked about months 1 to 12 only.
    if (!month || !day || !year || *month < 1 || *month > 12 || *day < 1) {
        return std::nullopt;
    }
    // The year is 19YY.
    if (*day > daysInMonth(1900 + *year, *month)) {
        return std::nullopt;
    }
    return yymmdd(1900 + *year, *month, *day);
}

}  // namespace linesmith::league
