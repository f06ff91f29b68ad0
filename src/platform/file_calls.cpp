/*
 * Holds the one fault callback that the file call wrappers consult, shared by the whole process.
 */
#include "platform/file_calls.h"

#include <utility>

namespace linesmith::platform {

namespace {

FileFault& fault() {
    static FileFault f;
    return f;
}

}  // namespace

void setFileFault(FileFault f) {
    fault() = std::move(f);
}

int fileFault(FileCall call) {
    return fault() ? fault()(call) : 0;
}

}  // namespace linesmith::platform
