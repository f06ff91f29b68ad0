#pragma once

#include <string_view>

#include "console/backend.h"

namespace linesmith::platform {

// Files, the drive and the clock of a POSIX system. There are no drive letters:
// the current drive is always C, and the drive text of driveWritable is not used
// (the current directory is tested).
class PosixSystemServices : public console::SystemServices {
  public:
    // Names longer than this are not searched for (the file names of DOS paths).
    static constexpr std::size_t kMaxNameLength = 64;

    bool fileExists(std::string_view name) override;
    char currentDrive() override { return 'C'; }
    bool driveWritable(std::string_view drive) override;
    std::optional<std::uint64_t> microsToNextSecond() override;

  protected:
    console::DateTime clockNow() override;
};

}  // namespace linesmith::platform
