#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/backend.h"
#include "console/keys.h"

namespace linesmith::platform {

// Turns the bytes a terminal sends into the program's key texts (one character,
// or code 0 and the PC scan code for an extended key) and mouse reports.
//
// Pure: bytes and the time they arrived go in, decoded input comes out. A lone
// Esc cannot be told from the start of a sequence until a short time has passed
// without more bytes; `deadline` says when that is, and `take` at or after it
// turns the waiting bytes into keys.

// Mouse reports are in terminal cells (1-based), with the buttons held after them.
using DecodedInput = console::InputEvent;

class KeyDecoder {
  public:
    // How long a lone Esc waits for the rest of a sequence, in milliseconds.
    static constexpr std::int64_t kEscTimeoutMs = 25;

    KeyDecoder();

    // Adds a sequence that stands for a key text (e.g. from the terminal's
    // terminfo entry). Sequences must begin with Esc; later additions win.
    void addSequence(std::string sequence, std::string keyText);

    void feed(std::string_view bytes, std::int64_t nowMs);

    // Everything that can be decoded at `nowMs`, in order.
    std::vector<DecodedInput> take(std::int64_t nowMs);

    // When undecided bytes wait for more: the time at which `take` will decide.
    std::optional<std::int64_t> deadline() const;

  private:
    enum class Match { None, Prefix, Full };
    struct Step {
        std::size_t length = 0;  // bytes consumed; 0 = wait for more bytes
        std::optional<DecodedInput> input;
    };

    Step decodeOne(std::string_view bytes, bool final);
    Step decodeEscape(std::string_view bytes, bool final);
    Step decodeUtf8(std::string_view bytes, bool final) const;
    std::optional<Step> decodeMouse(std::string_view bytes, bool final);
    Match matchTable(std::string_view bytes, std::size_t& length, std::string& key) const;

    std::vector<std::pair<std::string, std::string>> sequences_;
    std::string pending_;
    std::int64_t pendingSince_ = 0;
    bool left_ = false;
    bool right_ = false;
};

}  // namespace linesmith::platform
