/*
 * Checks the decoder that turns terminal bytes into keys and mouse reports. Bytes go in through
 * feed with a time in milliseconds, and take returns what can be decided by the time it is given,
 * holding back an unfinished sequence until its deadline. Results are turned into short texts, so
 * a whole run of input compares as one string. Table tests cover known sequences, timed tests
 * cover splits and the Esc timeout, and a random test checks that odd bytes never give a malformed
 * key or leave the decoder waiting.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace linesmith::platform {
namespace {

using console::keyName;

// A readable name for each decoded input: "F1", "Esc", "'a'", "M5,10 L-" ...
std::string describe(const DecodedInput& in) {
    if (in.kind == DecodedInput::Kind::Mouse) {
        return "M" + std::to_string(in.mouse.row) + "," + std::to_string(in.mouse.col) + " " +
               (in.mouse.left ? "L" : "-") + (in.mouse.right ? "R" : "-");
    }
    std::string name = keyName(in.key);
    return name.size() == 1 ? "'" + name + "'" : name;
}

// Shows the random input of a failing round, which may hold control bytes that would upset a
// terminal.
std::string bytesAsHexForTest(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        out += "0123456789abcdef"[c >> 4];
        out += "0123456789abcdef"[c & 15];
        out += ' ';
    }
    return out;
}

std::string describeAll(const std::vector<DecodedInput>& ins) {
    std::string out;
    for (const DecodedInput& in : ins) {
        if (!out.empty()) {
            out += ' ';
        }
        out += describe(in);
    }
    return out;
}

// Bytes arriving at once and decoded once no more bytes follow.
std::string decodeSettled(std::string_view bytes) {
    KeyDecoder d;
    d.feed(bytes, 1000);
    std::string now = describeAll(d.take(1000));
    // Taking again at the timeout releases what the first take held back, such as a lone Esc or a
    // cut sequence.
    std::string later = describeAll(d.take(1000 + KeyDecoder::kEscTimeoutMs));
    // Joins the two parts with a space only if both have text, so the expected strings need no
    // stray blanks.
    if (now.empty()) {
        return later;
    }
    return later.empty() ? now : now + " " + later;
}

TEST(KeyDecoder, SequencesOfXtermTmuxAndTheLinuxConsole) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* expected;
    };
    // Some literals are split because a hex escape runs on through any hex digit: written
    // together, \xAC and b would be read as one escape. The case with a zero byte gives its
    // length, as the text would otherwise end at that byte.
    const Case cases[] = {
        {"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", "F1 F2 F3 F4"},
        {"vt220 F1-F4", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", "F1 F2 F3 F4"},
        {"linux F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", "F1 F2 F3 F4 F5"},
        {"F10", "\x1b[21~", "F10"},
        {"arrows normal and application", "\x1b[A\x1b[B\x1bOA\x1bOB", "Up Down Up Down"},
        {"Enter as CR and LF", "\r\n", "Enter Enter"},
        {"Backspace as DEL and BS", "\x7f\x08", "Bksp Bksp"},
        {"Tab, letters, digits, minus, point", "\taZ9-.", "Tab 'a' 'Z' '9' '-' '.'"},
        {"keypad in application mode", "\x1bOq\x1bOp\x1bOn\x1bOm\x1bOM", "'1' '0' '.' '-' Enter"},
        {"unknown CSI dropped whole", "\x1b[1;5Ax\x1b[200~y", "'x' 'y'"},
        {"unknown SS3 dropped", "\x1bOZq", "'q'"},
        {"Esc Esc", "\x1b\x1b", "Esc Esc"},
        {"Alt+key is Esc then the key", "\x1bx", "Esc 'x'"},
        {"Ctrl-@ dropped", std::string("\0a", 2), "'a'"},
        {"UTF-8 letter in the character set", "\xC3\xA9", "#130"},
        {"UTF-8 outside the character set dropped",
         "\xE2\x82\xAC"
         "b",
         "'b'"},
        {"stray continuation byte dropped", "\x80z", "'z'"},
        {"truncated UTF-8 dropped on timeout", "\xE2\x95", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeSettled(c.bytes), c.expected) << c.name;
    }
}

TEST(KeyDecoder, MouseReportsTrackBothButtons) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* expected;
    };
    // SGR reports give button, column and row, so 0;10;5 is row 5, column 10; a final M is a press
    // and m a release. Button 0 is left, 2 is right, 32 marks motion and 64 the wheel. The legacy
    // form adds 32 to each value: '!' (33) is column 1 and '%' (37) is row 5, while '#' (35) is 3,
    // a release.
    const Case cases[] = {
        {"SGR left press and release", "\x1b[<0;10;5M\x1b[<0;10;5m", "M5,10 L- M5,10 --"},
        {"SGR right click", "\x1b[<2;80;25M\x1b[<2;80;25m", "M25,80 -R M25,80 --"},
        {"both buttons held", "\x1b[<0;3;4M\x1b[<2;3;4M\x1b[<0;3;4m", "M4,3 L- M4,3 LR M4,3 -R"},
        {"motion keeps the buttons", "\x1b[<0;1;1M\x1b[<32;7;8M", "M1,1 L- M8,7 L-"},
        {"wheel ignored",
         "\x1b[<64;1;1M"
         "k",
         "'k'"},
        {"legacy press and release", "\x1b[M !%\x1b[M#!%", "M5,1 L- M5,1 --"},
        {"malformed report dropped", "\x1b[<0;1Mq", "'q'"},
        {"overlong report dropped", "\x1b[<" + std::string(40, '1') + "M" + "w", "'w'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeSettled(c.bytes), c.expected) << c.name;
    }
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
    KeyDecoder d;
    d.feed("\x1b", 100);
    // An Esc may be the start of a sequence, so nothing is given out until the deadline.
    EXPECT_EQ(describeAll(d.take(100)), "");
    ASSERT_TRUE(d.deadline().has_value());
    EXPECT_EQ(*d.deadline(), 100 + KeyDecoder::kEscTimeoutMs);
    // One millisecond before the deadline is still too early; the deadline itself is enough.
    EXPECT_EQ(describeAll(d.take(100 + KeyDecoder::kEscTimeoutMs - 1)), "");
    EXPECT_EQ(describeAll(d.take(100 + KeyDecoder::kEscTimeoutMs)), "Esc");
    EXPECT_FALSE(d.deadline().has_value());
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsJoined) {
    KeyDecoder d;
    // The first part could still become several keys, so take keeps it, and the rest arrives
    // before the timeout. The mouse report below is cut in the middle of its numbers in the same
    // way.
    d.feed("\x1b[2", 0);
    EXPECT_EQ(describeAll(d.take(10)), "");
    d.feed("1~", 20);
    EXPECT_EQ(describeAll(d.take(20)), "F10");

    d.feed("\x1b[<0;10", 50);
    EXPECT_EQ(describeAll(d.take(50)), "");
    d.feed(";5M", 60);
    EXPECT_EQ(describeAll(d.take(60)), "M5,10 L-");
}

TEST(KeyDecoder, IncompleteSequenceAfterTimeoutIsEscThenItsBytes) {
    KeyDecoder d;
    d.feed("\x1b[", 0);
    // With nothing more coming, the bytes are taken as typed: Esc, then '['.
    EXPECT_EQ(describeAll(d.take(KeyDecoder::kEscTimeoutMs)), "Esc '['");
    // A mouse report cut short is dropped rather than typed.
    d.feed("\x1b[<0;1", 100);
    EXPECT_EQ(describeAll(d.take(100 + KeyDecoder::kEscTimeoutMs)), "");
}

TEST(KeyDecoder, AnyBytesInAnySplitDecodeToWellFormedInput) {
    // Bytes drawn mostly from the pieces of sequences, fed in random chunks.
    const std::string alphabet =
        std::string("\x1b\x1b\x1b[[[<<OM;;;m~0123456789AP\r\x7f\xc3\xa9\xe2\x95") +
        std::string(1, '\0');
    // The fixed seed gives the same rounds in each run, so a failure can be repeated.
    std::mt19937 random(1991);
    for (int round = 0; round < 3000; ++round) {
        KeyDecoder d;
        std::int64_t now = 0;
        const int length = static_cast<int>(random() % 48);
        std::string bytes;
        for (int i = 0; i < length; ++i) {
            // About one byte in eight is arbitrary; the rest come from the alphabet, where Esc and
            // '[' are repeated to make sequences start more often.
            bytes += random() % 8 == 0 ? static_cast<char>(random() % 256)
                                       : alphabet[random() % alphabet.size()];
        }
        std::vector<DecodedInput> out;
        for (std::size_t pos = 0; pos < bytes.size();) {
            // Chunks of 1 to 6 bytes cut sequences at varied places. The last may reach past the
            // end, where substr shortens it and the loop stops.
            std::size_t chunk = 1 + random() % 6;
            d.feed(std::string_view(bytes).substr(pos, chunk), now);
            pos += chunk;
            // Gaps of 0 to 39 ms pass between chunks.
            now += static_cast<std::int64_t>(random() % 40);
            auto got = d.take(now);
            out.insert(out.end(), got.begin(), got.end());
        }
        // No bytes follow, so waiting one full timeout must settle what is left and clear the
        // deadline.
        auto rest = d.take(now + KeyDecoder::kEscTimeoutMs);
        out.insert(out.end(), rest.begin(), rest.end());
        EXPECT_FALSE(d.deadline().has_value()) << bytesAsHexForTest(bytes);
        for (const DecodedInput& in : out) {
            if (in.kind == DecodedInput::Kind::Key) {
                // A key is either one byte other than zero, or a zero byte followed by the code of
                // an extended key.
                const bool plain = in.key.size() == 1 && in.key[0] != '\0';
                const bool extended = in.key.size() == 2 && in.key[0] == '\0';
                EXPECT_TRUE(plain || extended) << bytesAsHexForTest(bytes);
            }
        }
    }
}

TEST(KeyDecoder, KeyNamesForLogs) {
    EXPECT_EQ(keyName(console::kF10), "F10");
    EXPECT_EQ(keyName(console::kDown), "Down");
    // An extended key without a name is shown as X and its code; a byte above the ASCII range is
    // shown by its number, so 0x82 gives #130.
    EXPECT_EQ(keyName(std::string{'\0', char(99)}), "X99");
    EXPECT_EQ(keyName("\x1b"), "Esc");
    EXPECT_EQ(keyName("q"), "q");
    EXPECT_EQ(keyName("\x82"), "#130");
    EXPECT_EQ(keyName(""), "?");
}

TEST(KeyDecoder, AddedSequencesAreRecognised) {
    KeyDecoder d;
    d.addSequence("\x1b[P", std::string{'\0', char(59)});  // a terminal whose F1 is CSI P
    d.addSequence("x", "y");                               // not an escape sequence: ignored
    // The x comes out as itself and not as y, which shows that the second addition had no effect.
    d.feed("\x1b[Px", 0);
    EXPECT_EQ(describeAll(d.take(0)), "F1 'x'");
}

}  // namespace
}  // namespace linesmith::platform
