/*
 * Converts between IEEE singles and four-byte MBF values without ever failing: a number MBF cannot
 * hold becomes zero or the largest magnitude. Writing first sorts the value by class, so the bit
 * packing only meets finite, nonzero numbers whose exponent fits a byte. Reading moves the bit
 * fields straight across, except for the two smallest exponents, which go through double.
 */
#include "league/mbf.h"

#include <bit>
#include <cmath>

namespace linesmith::league {
namespace {

constexpr int kMbfBias = 129;  // value = 1.m * 2^(exponent byte - 129)
constexpr std::uint32_t kMantissaBits = 0x7FFFFF;
// Least significant byte first; the top bit of byte 2 is clear, so toMbf can set it for a negative
// overflow.
constexpr MbfBytes kLargestPositive{0xFF, 0xFF, 0x7F, 0xFF};

}  // namespace

MbfFit classifyForMbf(float value) {
    if (std::isnan(value)) {
        return MbfFit::NotANumber;
    }
    if (value == 0.0f) {
        return MbfFit::Zero;
    }
    if (std::isinf(value)) {
        return MbfFit::TooLarge;
    }
    int exponent = 0;
    std::frexp(value, &exponent);  // |value| = f * 2^exponent, 0.5 <= f < 1
    // frexp's fraction is half of MBF's 1.m, so the bias of 129 becomes 128 here: 1.0 is 0.5 *
    // 2^1, giving 129 (0x81).
    const int exponentByte = exponent + 128;
    if (exponentByte > 255) {
        return MbfFit::TooLarge;
    }
    if (exponentByte < 1) {
        return MbfFit::TooSmall;
    }
    return MbfFit::Exact;
}

MbfBytes toMbf(float value) {
    switch (classifyForMbf(value)) {
        case MbfFit::Zero:
        case MbfFit::TooSmall:
        case MbfFit::NotANumber:
            return {0, 0, 0, 0};
        case MbfFit::TooLarge: {
            MbfBytes out = kLargestPositive;
            if (std::signbit(value)) {
                out[2] |= 0x80;
            }
            return out;
        }
        case MbfFit::Exact:
            break;
    }
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(static_cast<double>(value)), &exponent);
    // fraction * 2^24 is the 24-bit significand with its leading 1; every float fits.
    const auto significand = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
    // The leading 1 is dropped because its place holds the sign. For -3.5, 0.875 * 2^2 gives
    // significand 0xE00000, mantissa 0x600000 and bytes 00 00 E0 82.
    const std::uint32_t mantissa = significand & kMantissaBits;
    const std::uint8_t sign = std::signbit(value) ? 0x80 : 0x00;
    return {static_cast<std::uint8_t>(mantissa & 0xFF),
            static_cast<std::uint8_t>((mantissa >> 8) & 0xFF),
            static_cast<std::uint8_t>(((mantissa >> 16) & 0x7F) | sign),
            static_cast<std::uint8_t>(exponent + 128)};
}

float fromMbf(std::span<const std::uint8_t, 4> bytes) {
    const int exponentByte = bytes[3];
    // Exponent byte 0 means zero whatever the sign and mantissa bytes hold, so this test comes
    // before they are decoded.
    if (exponentByte == 0) {
        return 0.0f;
    }
    const std::uint32_t mantissa = static_cast<std::uint32_t>(bytes[0]) |
                                   (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                   (static_cast<std::uint32_t>(bytes[2] & 0x7F) << 16);
    const bool negative = (bytes[2] & 0x80) != 0;
    if (exponentByte >= 3) {
        // Inside IEEE's normal range: move the fields across bit for bit.
        const std::uint32_t bits = (negative ? 0x80000000u : 0u) |
                                   (static_cast<std::uint32_t>(exponentByte - 2) << 23) | mantissa;
        return std::bit_cast<float>(bits);
    }
    // Exponent bytes 1 and 2 are below the normal range: exact in double, then rounded
    // to the nearest float.
    const double magnitude =
        std::ldexp(static_cast<double>(mantissa | 0x800000u), exponentByte - kMbfBias - 23);
    return static_cast<float>(negative ? -magnitude : magnitude);
}

}  // namespace linesmith::league
