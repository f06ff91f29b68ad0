// Entry points of a library loaded at run time with dlopen.
#pragma once

#include <dlfcn.h>

#include <cstring>

namespace linesmith::platform {

// Looks up `name` in the library and stores it in the function pointer; false when the
// library does not have it.
template <typename F>
bool resolveSymbol(void* library, F& fn, const char* name) {
    void* sym = dlsym(library, name);
    if (sym == nullptr) {
        return false;
    }
    static_assert(sizeof(F) == sizeof(void*));
    std::memcpy(&fn, &sym, sizeof fn);
    return true;
}

}  // namespace linesmith::platform
