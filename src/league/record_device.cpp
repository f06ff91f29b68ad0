/*
 * Keeps a file's bytes in a vector, where reads stop at the end and writes may extend it.
 */
#include "league/record_device.h"

#include <algorithm>

namespace linesmith::league {

std::size_t MemoryRecordDevice::readAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (offset >= bytes_.size()) {
        return 0;
    }
    // The test above keeps this unsigned subtraction from wrapping when the offset lies past the
    // end.
    const std::size_t count = std::min<std::uint64_t>(out.size(), bytes_.size() - offset);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), count, out.begin());
    return count;
}

void MemoryRecordDevice::writeAt(std::uint64_t offset, std::span<const std::uint8_t> data) {
    if (failWrites_) {
        throw LeagueFileError("Cannot write \"" + name_ + "\"");
    }
    // Writing 4 bytes at offset 10 of a 6-byte file grows it to 14, with bytes 6 to 9 zero.
    if (offset + data.size() > bytes_.size()) {
        bytes_.resize(offset + data.size(), 0);
    }
    std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace linesmith::league
