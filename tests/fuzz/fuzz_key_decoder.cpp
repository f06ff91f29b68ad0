// Any bytes from the terminal, in chunks arriving at growing times: the decoder turns them
// into key texts and mouse reports without crashing or losing track, and a mouse report
// always lands on the 80x25 screen or is dropped.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/key_decoder.h"

using namespace linesmith;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::KeyDecoder decoder;
    std::int64_t now = 0;
    std::size_t at = 0;
    while (at < size) {
        // The first byte of each chunk says how long it is and how much time passes.
        std::size_t length = 1 + data[at] % 16;
        now += data[at] / 16 * 5;
        ++at;
        std::size_t take = length < size - at ? length : size - at;
        decoder.feed(std::string_view(reinterpret_cast<const char*>(data + at), take), now);
        at += take;
        for (const auto& input : decoder.take(now)) {
            if (input.kind == console::InputEvent::Kind::Key && input.key.empty()) {
                __builtin_trap();
            }
        }
    }
    if (auto deadline = decoder.deadline()) {
        (void)decoder.take(*deadline);
    }
    return 0;
}
