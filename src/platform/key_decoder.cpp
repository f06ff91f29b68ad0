/*
 * Decodes a terminal's byte stream into key texts and mouse reports. Bytes gather in one buffer,
 * and each take peels decoded units off its front until it is empty or a unit is incomplete. The
 * first byte picks the path: Esc leads to mouse reports, then the sequence table, then rules that
 * drop unknown sequences whole; high bytes are read as UTF-8; the rest are plain keys. A step of
 * length 0 means "wait", while a step with a length but no input means "discard". Once the timeout
 * has passed no path waits any longer, so such a take empties the buffer.
 */
#include "platform/key_decoder.h"

#include "platform/cp437.h"

namespace linesmith::platform {
namespace {

namespace scan = console::scan;

// Terminal sequences begin with the byte of the Esc key.
constexpr char kEsc = console::kEscChar;

DecodedInput keyInput(std::string_view text) {
    return DecodedInput::ofKey(text);
}

// CSI final bytes end a sequence. The range includes '[', which is why decodeEscape looks for a
// second '[' before it scans for a final byte.
bool isCsiFinal(unsigned char c) {
    return c >= 0x40 && c <= 0x7E;
}

// A CSI sequence's parameter and intermediate bytes.
bool isCsiInner(unsigned char c) {
    return c >= 0x20 && c <= 0x3F;
}

// Reports longer than this are not mouse reports but noise; they are dropped.
constexpr std::size_t kMaxReportLength = 32;

}  // namespace

// The built-in entries go in first. matchTable searches from the back, so an entry added later
// with the same sequence wins over the one here.
KeyDecoder::KeyDecoder() {
    // xterm and tmux (keypad transmit mode and normal mode), VT220-style, the Linux console.
    const std::pair<const char*, int> builtIn[] = {
        {"\x1bOP", scan::kF1},        {"\x1bOQ", scan::kF2},      {"\x1bOR", scan::kF3},
        {"\x1bOS", scan::kF4},        {"\x1b[11~", scan::kF1},    {"\x1b[12~", scan::kF2},
        {"\x1b[13~", scan::kF3},      {"\x1b[14~", scan::kF4},    {"\x1b[[A", scan::kF1},
        {"\x1b[[B", scan::kF2},       {"\x1b[[C", scan::kF3},     {"\x1b[[D", scan::kF4},
        {"\x1b[[E", scan::kF5},       {"\x1b[15~", scan::kF5},    {"\x1b[17~", scan::kF6},
        {"\x1b[18~", scan::kF7},      {"\x1b[19~", scan::kF8},    {"\x1b[20~", scan::kF9},
        {"\x1b[21~", scan::kF10},     {"\x1b[A", scan::kUp},      {"\x1bOA", scan::kUp},
        {"\x1b[B", scan::kDown},      {"\x1bOB", scan::kDown},    {"\x1b[D", scan::kLeft},
        {"\x1bOD", scan::kLeft},      {"\x1b[C", scan::kRight},   {"\x1bOC", scan::kRight},
        {"\x1b[H", scan::kHome},      {"\x1bOH", scan::kHome},    {"\x1b[1~", scan::kHome},
        {"\x1b[7~", scan::kHome},     {"\x1b[F", scan::kEnd},     {"\x1bOF", scan::kEnd},
        {"\x1b[4~", scan::kEnd},      {"\x1b[8~", scan::kEnd},    {"\x1b[5~", scan::kPageUp},
        {"\x1b[6~", scan::kPageDown}, {"\x1b[2~", scan::kInsert}, {"\x1b[3~", scan::kDelete},
    };
    for (const auto& [sequence, scanCode] : builtIn) {
        sequences_.emplace_back(sequence, console::extendedKey(scanCode));
    }
    // The numeric keypad in application mode sends its keys as SS3 sequences.
    const std::pair<const char*, char> keypad[] = {
        {"\x1bOp", '0'}, {"\x1bOq", '1'}, {"\x1bOr", '2'}, {"\x1bOs", '3'},
        {"\x1bOt", '4'}, {"\x1bOu", '5'}, {"\x1bOv", '6'}, {"\x1bOw", '7'},
        {"\x1bOx", '8'}, {"\x1bOy", '9'}, {"\x1bOm", '-'}, {"\x1bOn", '.'},
        {"\x1bOk", '+'}, {"\x1bOj", '*'}, {"\x1bOo", '/'}, {"\x1bOM", console::kEnterChar},
    };
    for (const auto& [sequence, ch] : keypad) {
        sequences_.emplace_back(sequence, std::string(1, ch));
    }
}

void KeyDecoder::addSequence(std::string sequence, std::string keyText) {
    // A bare Esc as a sequence would match at the start of every unknown sequence and spill its
    // remaining bytes as keys. One without a leading Esc would never be looked up, since only
    // decodeEscape consults the table.
    if (sequence.size() < 2 || sequence[0] != kEsc || keyText.empty()) {
        return;
    }
    sequences_.emplace_back(std::move(sequence), std::move(keyText));
}

void KeyDecoder::feed(std::string_view bytes, std::int64_t nowMs) {
    // An empty read must not restart the timeout, or a waiting Esc could be put off again and
    // again.
    if (bytes.empty()) {
        return;
    }
    pending_.append(bytes);
    pendingSince_ = nowMs;
}

std::optional<std::int64_t> KeyDecoder::deadline() const {
    if (pending_.empty()) {
        return std::nullopt;
    }
    // Counted from the latest bytes, not the first. With Esc fed at 100 the deadline is 125:
    // take(124) still waits, take(125) yields the key, because take compares with >=.
    return pendingSince_ + kEscTimeoutMs;
}

std::vector<DecodedInput> KeyDecoder::take(std::int64_t nowMs) {
    std::vector<DecodedInput> out;
    // Undecided bytes are decided once no more bytes have come for the timeout.
    const bool final = nowMs - pendingSince_ >= kEscTimeoutMs;
    std::size_t pos = 0;
    while (pos < pending_.size()) {
        Step step = decodeOne(std::string_view(pending_).substr(pos), final);
        // Stop at the first undecided unit even if more bytes follow it, so that input comes out
        // in the order it arrived. The rest stays in the buffer for the next take.
        if (step.length == 0) {
            break;
        }
        pos += step.length;
        if (step.input) {
            out.push_back(std::move(*step.input));
        }
    }
    pending_.erase(0, pos);
    return out;
}

// Needs at least one byte, which the loop in take ensures.
KeyDecoder::Step KeyDecoder::decodeOne(std::string_view bytes, bool final) {
    const auto b = static_cast<unsigned char>(bytes[0]);
    if (b == 0x1b) {
        return decodeEscape(bytes, final);
    }
    if (b >= 0x80) {
        return decodeUtf8(bytes, final);
    }
    switch (b) {
        case console::kEnterChar:
        case '\n':
            return {1, keyInput(console::kEnter)};
        case 0x7F:
        case console::kBackspaceChar:
            return {1, keyInput(console::kBackspace)};
        case 0x00:
            // Ctrl-@ would look like the start of an extended key text.
            return {1, std::nullopt};
        default:
            return {1, keyInput(std::string(1, static_cast<char>(b)))};
    }
}

// Writes length and key only for Full. A full match is never held back for a longer entry that
// might still complete: with "Esc [ 1 ~" in the table, "Esc [ 1" gives Prefix, and "Esc [ 1 ~ x"
// gives Full with length 4, leaving x for the next step.
KeyDecoder::Match KeyDecoder::matchTable(std::string_view bytes, std::size_t& length,
                                         std::string& key) const {
    Match result = Match::None;
    for (auto it = sequences_.rbegin(); it != sequences_.rend(); ++it) {
        const std::string& seq = it->first;
        if (bytes.substr(0, seq.size()) == seq) {
            // The longest full match wins. The strict comparison keeps the first hit among equal
            // sequences, which is the latest added because the search runs backwards.
            if (result != Match::Full || seq.size() > length) {
                length = seq.size();
                key = it->second;
            }
            result = Match::Full;
        } else if (result == Match::None && bytes.size() < seq.size() &&
                   std::string_view(seq).substr(0, bytes.size()) == bytes) {
            result = Match::Prefix;
        }
    }
    return result;
}

KeyDecoder::Step KeyDecoder::decodeEscape(std::string_view bytes, bool final) {
    // Consumes just the Esc, so the bytes after it are decoded afresh as keys of their own.
    const Step loneEsc{1, keyInput(console::kEsc)};
    if (bytes.size() == 1) {
        return final ? loneEsc : Step{};
    }
    // Mouse reports must be tried before the CSI rules. Those would take "Esc [ M" as a complete
    // sequence, since M is a final byte, and the three data bytes after it would turn into typed
    // keys.
    if (auto mouse = decodeMouse(bytes, final)) {
        return *mouse;
    }
    std::size_t length = 0;
    std::string key;
    Match match = matchTable(bytes, length, key);
    if (match == Match::Full) {
        return {length, keyInput(key)};
    }
    if (bytes[1] == '[') {
        // Unknown CSI sequences (modified keys, focus reports...) are dropped whole.
        std::size_t i = 2;
        if (i < bytes.size() && bytes[i] == '[') {
            // Linux console function keys: Esc [ [ and one letter.
            if (bytes.size() >= 4) {
                return {4, std::nullopt};
            }
        } else {
            // For example "Esc [ 1 ; 5 A" skips over "1;5", finds the final byte A at index 5 and
            // drops all 6 bytes.
            while (i < bytes.size() && isCsiInner(static_cast<unsigned char>(bytes[i]))) {
                ++i;
            }
            if (i < bytes.size()) {
                if (isCsiFinal(static_cast<unsigned char>(bytes[i]))) {
                    return {i + 1, std::nullopt};
                }
                // Broken sequence: Esc alone, the rest as ordinary bytes.
                return loneEsc;
            }
        }
        return final ? loneEsc : Step{};
    }
    if (bytes[1] == 'O') {
        if (bytes.size() >= 3) {
            return {3, std::nullopt};
        }
        return final ? loneEsc : Step{};
    }
    // Matters only for sequences given to addSequence whose second byte is neither '[' nor 'O';
    // those two cases have returned above.
    if (match == Match::Prefix && !final) {
        return {};
    }
    // Esc before any other byte (Alt+key, Esc pressed twice): Esc, then that byte.
    return loneEsc;
}

KeyDecoder::Step KeyDecoder::decodeUtf8(std::string_view bytes, bool final) const {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t need = 0;
    char32_t cp = 0;
    // These ranges leave out bytes that cannot start a UTF-8 character: stray continuation bytes,
    // 0xC0, 0xC1 and everything from 0xF5 up. Each is dropped singly.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
    } else {
        return {1, std::nullopt};
    }
    for (std::size_t i = 1; i <= need; ++i) {
        if (i >= bytes.size()) {
            return final ? Step{1, std::nullopt} : Step{};
        }
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Only the lead byte is dropped, so the byte that broke the character, perhaps an Esc, is
        // still decoded in its own right.
        if ((c & 0xC0) != 0x80) {
            return {1, std::nullopt};
        }
        // Each continuation byte adds six bits: C3 A9 starts with 3, and (3 << 6) | 0x29 gives
        // 0xE9.
        cp = (cp << 6) | (c & 0x3F);
    }
    std::optional<std::uint8_t> code = unicodeToCp437(cp);
    // A result below 0x80 would pass for an ASCII or control key, so it is dropped like a
    // character without a code.
    if (!code || *code < 0x80) {
        return {need + 1, std::nullopt};
    }
    return {need + 1, keyInput(std::string(1, static_cast<char>(*code)))};
}

// An empty optional means "not a mouse report" and lets decodeEscape go on, whereas a Step of
// length 0 means "a report, but incomplete". The button state lives in left_ and right_ across
// calls, because a single report tells of one button at most.
std::optional<KeyDecoder::Step> KeyDecoder::decodeMouse(std::string_view bytes, bool final) {
    if (bytes.size() < 3 || bytes[1] != '[' || (bytes[2] != '<' && bytes[2] != 'M')) {
        return std::nullopt;
    }
    int button = 0;
    int col = 0;
    int row = 0;
    bool press = true;
    std::size_t length = 0;
    if (bytes[2] == 'M') {
        // Legacy report: three bytes, each value + 32; button 3 is a release.
        if (bytes.size() < 6) {
            return final ? Step{bytes.size(), std::nullopt} : Step{};
        }
        button = static_cast<unsigned char>(bytes[3]) - 32;
        col = static_cast<unsigned char>(bytes[4]) - 32;
        row = static_cast<unsigned char>(bytes[5]) - 32;
        length = 6;
        if ((button & 3) == 3) {
            press = false;
        }
    } else {
        // SGR report: Esc [ < button ; column ; row, then M (press) or m (release).
        int fields[3] = {0, 0, 0};
        int field = 0;
        std::size_t i = 3;
        for (; i < bytes.size() && i < kMaxReportLength; ++i) {
            const char c = bytes[i];
            if (c >= '0' && c <= '9') {
                // Stops a field at six digits, at most 999999, so a long run of digits cannot
                // overflow the int; further digits are skipped.
                if (fields[field] < 100000) {
                    fields[field] = fields[field] * 10 + (c - '0');
                }
            } else if (c == ';' && field < 2) {
                ++field;
            } else {
                break;
            }
        }
        if (i >= kMaxReportLength) {
            return std::nullopt;  // noise, dropped as an unknown sequence
        }
        if (i >= bytes.size()) {
            return final ? Step{bytes.size(), std::nullopt} : Step{};
        }
        if ((bytes[i] != 'M' && bytes[i] != 'm') || field != 2) {
            return Step{i + 1, std::nullopt};
        }
        // "Esc [ < 2 ; 10 ; 5 M" gives button 2, column 10, row 5 and a press, with length 10.
        button = fields[0];
        col = fields[1];
        row = fields[2];
        press = bytes[i] == 'M';
        length = i + 1;
    }
    if (button & 64) {
        // The wheel: not a button of the program's mouse.
        return Step{length, std::nullopt};
    }
    const int which = button & 3;
    // A legacy release does not say which button went up, so both count as released.
    if (!press && bytes[2] == 'M') {
        left_ = false;
        right_ = false;
    } else if (!(button & 32)) {
        // Presses and releases; motion reports only move the pointer.
        if (which == 0) {
            left_ = press;
        } else if (which == 2) {
            right_ = press;
        }
    }
    return Step{length, DecodedInput::ofMouse(console::MouseReport{row, col, left_, right_})};
}

}  // namespace linesmith::platform
