#include "league/mbf.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace linesmith::league {
namespace {

std::uint32_t bitsOf(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

struct MbfCase {
    float value;
    MbfBytes bytes;
};

TEST(Mbf, KnownValuesBothWays) {
    const MbfCase cases[] = {
        {0.0f, {0x00, 0x00, 0x00, 0x00}},  {1.0f, {0x00, 0x00, 0x00, 0x81}},
        {-1.0f, {0x00, 0x00, 0x80, 0x81}}, {0.5f, {0x00, 0x00, 0x00, 0x80}},
        {10.0f, {0x00, 0x00, 0x20, 0x84}}, {-3.5f, {0x00, 0x00, 0xE0, 0x82}},
        {0.1f, {0xCD, 0xCC, 0x4C, 0x7D}},  {910901.0f, {0x50, 0x63, 0x5E, 0x94}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(toMbf(c.value), c.bytes);
        EXPECT_EQ(bitsOf(fromMbf(c.bytes)), bitsOf(c.value));
    }
}

// Every IEEE single MBF can hold goes there and back bit for bit, and the bytes are IEEE's
// fields moved: exponent + 2 in byte 3, the sign to the top of byte 2.
TEST(Mbf, RoundTripOverSampledBitPatterns) {
    int exactSeen = 0;
    for (std::uint64_t pattern = 0; pattern <= 0xFFFFFFFFull; pattern += 4093) {
        const auto bits = static_cast<std::uint32_t>(pattern);
        const float value = std::bit_cast<float>(bits);
        if (classifyForMbf(value) != MbfFit::Exact) {
            continue;
        }
        ++exactSeen;
        const MbfBytes bytes = toMbf(value);
        ASSERT_EQ(bitsOf(fromMbf(bytes)), bits) << std::hex << bits;
        const std::uint32_t ieeeExponent = (bits >> 23) & 0xFF;
        if (ieeeExponent != 0) {
            const std::uint32_t mantissa = bits & 0x7FFFFF;
            const MbfBytes expected{
                static_cast<std::uint8_t>(mantissa & 0xFF),
                static_cast<std::uint8_t>((mantissa >> 8) & 0xFF),
                static_cast<std::uint8_t>(((mantissa >> 16) & 0x7F) | ((bits >> 24) & 0x80)),
                static_cast<std::uint8_t>(ieeeExponent + 2)};
            ASSERT_EQ(bytes, expected) << std::hex << bits;
        }
    }
    EXPECT_GT(exactSeen, 1000000);
}

// Every MBF value with an exponent byte of 3 or more is an IEEE normal: there and back.
TEST(Mbf, MbfPatternsInsideIeeeRangeRoundTrip) {
    for (std::uint64_t pattern = 0; pattern <= 0xFFFFFFFFull; pattern += 4093) {
        const MbfBytes bytes{
            static_cast<std::uint8_t>(pattern), static_cast<std::uint8_t>(pattern >> 8),
            static_cast<std::uint8_t>(pattern >> 16), static_cast<std::uint8_t>(pattern >> 24)};
        const float value = fromMbf(bytes);
        if (bytes[3] == 0) {
            ASSERT_EQ(bitsOf(value), 0u);  // exponent 0 is zero whatever the other bytes hold
        } else if (bytes[3] >= 3) {
            ASSERT_EQ(toMbf(value), bytes);
        } else {
            ASSERT_TRUE(std::isfinite(value));
            ASSERT_NE(value, 0.0f);  // exponent bytes 1 and 2 round to a denormal, never to 0
        }
    }
}

TEST(Mbf, ValuesOutsideTheFormat) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr MbfBytes largest{0xFF, 0xFF, 0x7F, 0xFF};
    constexpr MbfBytes largestNegative{0xFF, 0xFF, 0xFF, 0xFF};
    constexpr MbfBytes zero{0, 0, 0, 0};
    const float smallestMbf = std::ldexp(1.0f, -128);  // an IEEE denormal MBF still holds

    struct Case {
        float value;
        MbfFit fit;
        MbfBytes bytes;
    };
    const Case cases[] = {
        {std::ldexp(1.0f, 127), MbfFit::TooLarge, largest},
        {std::numeric_limits<float>::max(), MbfFit::TooLarge, largest},
        {inf, MbfFit::TooLarge, largest},
        {-inf, MbfFit::TooLarge, largestNegative},
        {-std::ldexp(1.5f, 127), MbfFit::TooLarge, largestNegative},
        {std::nextafter(std::ldexp(1.0f, 127), 0.0f), MbfFit::Exact, largest},
        {std::numeric_limits<float>::quiet_NaN(), MbfFit::NotANumber, zero},
        {-0.0f, MbfFit::Zero, zero},
        {std::numeric_limits<float>::denorm_min(), MbfFit::TooSmall, zero},
        {std::nextafter(smallestMbf, 0.0f), MbfFit::TooSmall, zero},
        {smallestMbf, MbfFit::Exact, {0x00, 0x00, 0x00, 0x01}},
        {-smallestMbf, MbfFit::Exact, {0x00, 0x00, 0x80, 0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(classifyForMbf(c.value), c.fit);
        EXPECT_EQ(toMbf(c.value), c.bytes);
    }
    EXPECT_EQ(fromMbf(largest), std::nextafter(std::ldexp(1.0f, 127), 0.0f));
    EXPECT_EQ(fromMbf(MbfBytes{0x00, 0x00, 0x00, 0x01}), smallestMbf);
    // A negative zero in MBF (sign bit, exponent 0) reads as plain 0.
    EXPECT_FALSE(std::signbit(fromMbf(MbfBytes{0x00, 0x00, 0x80, 0x00})));
}

}  // namespace
}  // namespace linesmith::league
