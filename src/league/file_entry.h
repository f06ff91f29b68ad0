// What stands under one of the season's file names, read without following a link: start-up
// and the ledger name anything but a regular file for what it is.
#pragma once

#include <cstdint>

namespace linesmith::league {

struct SeasonFileEntry {
    enum class Kind { Missing, RegularFile, Link, Folder, Fifo, Other };
    Kind kind = Kind::Missing;
    std::uint64_t size = 0;  // a regular file's bytes
};

}  // namespace linesmith::league
