/*
 * Checks the conversion of numbers to text, both in the plain form used for screen output and
 * through pictures with fixed places for digits, signs and dollar marks. Each test runs a table of
 * values and reports the failing one.
 */
#include "console/number_format.h"

#include <gtest/gtest.h>

namespace linesmith::console {
namespace {

// A positive number keeps a blank where the minus would stand, and the zero before a decimal point
// is dropped. Seven significant digits are kept, so 12345678 turns to exponent form and
// 0.999999999 rounds to 1. The screen form only adds a trailing blank.
TEST(NumberFormatTest, TextAndScreenForms) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {1, " 1"},
        {-3, "-3"},
        {0.5, " .5"},
        {-0.5, "-.5"},
        {10, " 10"},
        {0, " 0"},
        {910618, " 910618"},
        {1.0 / 3, " .3333333"},
        {2.0 / 3, " .6666667"},
        {1234567, " 1234567"},
        {12345678, " 1.234568E+07"},
        {33.3f, " 33.3"},
        {-7.25, "-7.25"},
        {0.999999999, " 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberText(c.value), c.text) << c.value;
        EXPECT_EQ(screenNumber(c.value), std::string(c.text) + " ") << c.value;
    }
}

// Results are padded on the left to the picture's width. A number that does not fit is printed in
// full behind a "%", as 1234567 is in the eight-place dollar picture. Rounding comes before the
// sign: -0.001 becomes 0.00 and gets a plus.
TEST(NumberFormatTest, Pictures) {
    struct Case {
        std::string_view picture;
        double value;
        const char* text;
    } cases[] = {
        {kDollarsPicture, 1500, "  $1,500"},
        {kDollarsPicture, 0, "      $0"},
        {kDollarsPicture, -1500, " -$1,500"},
        {kDollarsPicture, 1234567, "%$1,234,567"},
        {kDollarsCentsPicture, 1234.5, "  $1,234.50"},
        {kDollarsCentsPicture, 0.5, "      $0.50"},
        {kDollarsCentsPicture, 99.999, "    $100.00"},
        {kSignedDollarsPicture, -45, "     -$45.00"},
        {kSignedDollarsPicture, 45, "     +$45.00"},
        {kSignedDollarsPicture, -0.001, "      +$0.00"},
        {kPercentPicture, 12.34, " 12.3"},
        {kPercentPicture, 100, "100.0"},
        {kPercentPicture, 0.5, "  0.5"},
        {kPercentPicture, 1234.5, "%1234.5"},
        {kPercentPicture, -12.3, "-12.3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatPicture(c.picture, c.value), c.text) << c.picture << " " << c.value;
    }
}

}  // namespace
}  // namespace linesmith::console
