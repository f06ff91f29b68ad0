/*
 * Checks the mapping between the 256 codes of code page 437 and Unicode in both directions, and
 * the UTF-8 encoding of single characters. The reverse map gives an empty optional for a character
 * outside the set.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace linesmith::platform {
namespace {

TEST(Cp437, SymbolsLinesAndLettersMapToTheirUnicodeCharacters) {
    struct Case {
        int code;
        char32_t expected;
    };
    const Case cases[] = {
        {0, U' '},        {1, U'\u263A'},   {17, U'\u25C4'},  {16, U'\u25BA'},  {24, U'\u2191'},
        {65, U'A'},       {127, U'\u2302'}, {128, U'\u00C7'}, {176, U'\u2591'}, {178, U'\u2593'},
        {179, U'\u2502'}, {186, U'\u2551'}, {196, U'\u2500'}, {201, U'\u2554'}, {205, U'\u2550'},
        {217, U'\u2518'}, {218, U'\u250C'}, {219, U'\u2588'}, {224, U'\u03B1'}, {254, U'\u25A0'},
        {255, U'\u00A0'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.expected)
            << "code " << c.code;
    }
}

TEST(Cp437, EveryCodeBut0RoundTripsThroughTheReverseMap) {
    // Code 0 is left out because it maps to a space, and a space maps back to 32.
    for (int code = 1; code < 256; ++code) {
        auto back = unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(code)));
        // Stops the test on an empty result, since the next line dereferences it.
        ASSERT_TRUE(back.has_value()) << "code " << code;
        EXPECT_EQ(*back, code);
    }
    EXPECT_EQ(unicodeToCp437(U' '), 32);
    EXPECT_FALSE(unicodeToCp437(U'\u20AC').has_value());  // the euro sign is not in the set
}

TEST(Cp437, Utf8EncodingOfOneToFourByteCharacters) {
    EXPECT_EQ(utf8Encode(U'A'), "A");
    EXPECT_EQ(utf8Encode(U'\u00C7'), "\xC3\x87");
    EXPECT_EQ(utf8Encode(U'\u2554'), "\xE2\x95\x94");
    EXPECT_EQ(utf8Encode(U'\U0001F600'), "\xF0\x9F\x98\x80");
    // A surrogate is not a character, so it is encoded as the replacement character U+FFFD.
    EXPECT_EQ(utf8Encode(0xD800), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace linesmith::platform
