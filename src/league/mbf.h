// Microsoft Binary Format singles, the number format of the data files.
//
// Four bytes: byte 3 the exponent with bias 129 (0 means the value 0), byte 2 the sign in
// its top bit and the top 7 mantissa bits (leading 1 implied), bytes 1 and 0 the rest of the
// mantissa, least significant first. 1.0 is 00 00 00 81; -1.0 is 00 00 80 81.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace linesmith::league {

using MbfBytes = std::array<std::uint8_t, 4>;

// What happens to an IEEE single on its way into MBF.
enum class MbfFit {
    Exact,       // held exactly (every finite value from 2^-128 up to just below 2^127)
    Zero,        // 0 or -0: four zero bytes (MBF has no negative zero)
    TooSmall,    // magnitude below 2^-128: stored as 0
    TooLarge,    // magnitude 2^127 or more, or infinite: stored as the largest MBF value, sign kept
    NotANumber,  // NaN: stored as 0
};

MbfFit classifyForMbf(float value);

// IEEE single -> MBF bytes, following the rules of MbfFit.
MbfBytes toMbf(float value);

// MBF bytes -> IEEE single. Exact for exponent bytes 3..255; exponent bytes 1 and 2 lie
// below IEEE's normal range and round to the nearest denormal. Exponent byte 0 is 0.
float fromMbf(std::span<const std::uint8_t, 4> bytes);

}  // namespace linesmith::league
