/*
 * Collects output in a buffer and writes it when the buffer fills, on a flush, or in finish(). The
 * first error stays in error_: after it, drain only empties the buffer and reports failure.
 */
#include "platform/checked_output.h"

#include <unistd.h>

#include <cerrno>

namespace linesmith::platform {

bool CheckedOutput::drain() {
    const char* at = pbase();
    while (at < pptr() && error_ == 0) {
        const ssize_t put = ::write(fd_, at, static_cast<std::size_t>(pptr() - at));
        if (put < 0) {
            // An interrupted write is tried again from the same byte; a short write continues
            // after the last byte taken.
            if (errno != EINTR) {
                error_ = errno;
            }
            continue;
        }
        at += put;
    }
    // What could not be written is dropped: the failure is remembered instead.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

CheckedOutput::int_type CheckedOutput::overflow(int_type c) {
    if (!drain()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int CheckedOutput::sync() {
    return drain() ? 0 : -1;
}

int CheckedOutput::finish() {
    drain();
    if (fd_ >= 0) {
        if (::close(fd_) != 0 && error_ == 0 && errno != EINTR) {
            error_ = errno;
        }
        // Keeps a second finish() from closing a number that may since belong to another file.
        fd_ = -1;
    }
    return error_;
}

}  // namespace linesmith::platform
