// Standard output written straight to its descriptor, remembering why a write failed, so a
// command can report output cut short (a full disk, a closed descriptor) with its reason.
#pragma once

#include <array>
#include <streambuf>

namespace linesmith::platform {

class CheckedOutput : public std::streambuf {
  public:
    // Standard output unless told another descriptor.
    explicit CheckedOutput(int fd = 1) : fd_(fd) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    CheckedOutput(const CheckedOutput&) = delete;
    CheckedOutput& operator=(const CheckedOutput&) = delete;
    ~CheckedOutput() override = default;

    // Writes what is buffered and closes the descriptor; the errno of the first failure of
    // any write or of the close, 0 when everything reached it.
    int finish();

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool drain();
    int fd_;
    int error_ = 0;
    std::array<char, 8192> buffer_{};
};

}  // namespace linesmith::platform
