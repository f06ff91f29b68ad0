/*
 * Turns numbers into text in two ways that share no code: numberText gives the shortest form
 * behind a sign column, and formatPicture lays a value out in a fixed-width picture. The latter
 * first scans the picture for its options, then prints the digits, groups them, and puts sign,
 * dollar and padding in front.
 */
#include "console/number_format.h"

#include <cmath>
#include <cstdio>

namespace linesmith::console {

namespace {

// The digits of |value| in at most 7 significant digits, shortest form, no
// zero before a point: 0.5 -> ".5", 10 -> "10", 1e8 -> "1E+08".
std::string magnitudeText(double magnitude) {
    char text[40];
    std::snprintf(text, sizeof text, "%.7G", magnitude);
    std::string s = text;
    if (s.size() > 1 && s[0] == '0' && s[1] == '.') {
        s.erase(0, 1);
    }
    return s;
}

}  // namespace

std::string numberText(double value) {
    if (std::isnan(value)) {
        return " 0";
    }
    // Negative zero is not below 0, so it gets the blank: " 0".
    const bool negative = value < 0;
    return (negative ? "-" : " ") + magnitudeText(std::fabs(value));
}

std::string screenNumber(double value) {
    return numberText(value) + " ";
}

std::string formatPicture(std::string_view picture, double value) {
    std::size_t i = 0;
    const bool plus = i < picture.size() && picture[i] == '+';
    if (plus) {
        ++i;
    }
    const bool dollar = picture.substr(i, 2) == "$$";
    bool comma = false;
    int decimals = 0;
    bool afterPoint = false;
    for (; i < picture.size(); ++i) {
        const char c = picture[i];
        if (c == '.') {
            afterPoint = true;
        } else if (c == ',' && !afterPoint) {
            comma = true;
        } else if (c == '#' && afterPoint) {
            ++decimals;
        }
    }
    // The cap keeps the text inside digits: the largest double has 309 whole digits, plus a point
    // and 20 decimals.
    decimals = decimals > 20 ? 20 : decimals;
    if (!std::isfinite(value)) {
        value = 0;
    }

    char digits[400];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, std::fabs(value));
    std::string number = digits;
    const std::size_t point = number.find('.');
    std::string whole = number.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : number.substr(point);
    if (comma) {
        // Working from the right keeps the positions still to come valid: 1234567 takes a comma at
        // 4, then at 1.
        for (int pos = static_cast<int>(whole.size()) - 3; pos > 0; pos -= 3) {
            whole.insert(static_cast<std::size_t>(pos), ",");
        }
    }
    bool nonZero = false;
    for (char c : number) {
        nonZero = nonZero || (c >= '1' && c <= '9');
    }
    // The sign follows the rounded digits, so -0.04 in "###.#" prints 0.0 without a minus.
    const bool negative = value < 0 && nonZero;

    std::string out;
    if (plus) {
        out += negative ? '-' : '+';
    } else if (negative) {
        out += '-';
    }
    if (dollar) {
        out += '$';
    }
    out += whole;
    out += fraction;
    // Sign, dollar and commas count towards the width: 1234567 in "$$##,###" needs 10 places of 8
    // and gives "%$1,234,567".
    if (out.size() > picture.size()) {
        return "%" + out;
    }
    return std::string(picture.size() - out.size(), ' ') + out;
}

}  // namespace linesmith::console
