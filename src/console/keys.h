// Every key the program knows, named once. A key text is one character, or code 0
// followed by the PC scan code of an extended key: F10 is "\0" then scan code 68.
// The terminal's key tables, the decoder's tables and the hotspot codes are all
// written with these names: a hotspot code is the key's character ('Y', kEnterChar),
// the scan code on the two function-key menus, or kMenuBarF10 on the menu bars.
#pragma once

#include <string>
#include <string_view>

namespace linesmith::console {

// The first character of an extended key's text.
inline constexpr char kExtendedPrefix = '\0';

// Scan codes of the extended keys.
namespace scan {
inline constexpr int kF1 = 59;
inline constexpr int kF2 = 60;
inline constexpr int kF3 = 61;
inline constexpr int kF4 = 62;
inline constexpr int kF5 = 63;
inline constexpr int kF6 = 64;
inline constexpr int kF7 = 65;
inline constexpr int kF8 = 66;
inline constexpr int kF9 = 67;
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPageUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPageDown = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
}  // namespace scan

// Character codes of the one-character keys that print nothing.
inline constexpr char kBackspaceChar = '\b';  // 8
inline constexpr char kTabChar = '\t';        // 9
inline constexpr char kEnterChar = '\r';      // 13
inline constexpr char kEscChar = '\x1B';      // 27

namespace detail {
template <char C>
inline constexpr char kCharKey[1] = {C};
template <int Scan>
inline constexpr char kExtendedKey[2] = {kExtendedPrefix, static_cast<char>(Scan)};
}  // namespace detail

// Key texts.
inline constexpr std::string_view kBackspace{detail::kCharKey<kBackspaceChar>, 1};
inline constexpr std::string_view kTab{detail::kCharKey<kTabChar>, 1};
inline constexpr std::string_view kEnter{detail::kCharKey<kEnterChar>, 1};
inline constexpr std::string_view kEsc{detail::kCharKey<kEscChar>, 1};
inline constexpr std::string_view kF1{detail::kExtendedKey<scan::kF1>, 2};
inline constexpr std::string_view kF2{detail::kExtendedKey<scan::kF2>, 2};
inline constexpr std::string_view kF3{detail::kExtendedKey<scan::kF3>, 2};
inline constexpr std::string_view kF4{detail::kExtendedKey<scan::kF4>, 2};
inline constexpr std::string_view kF10{detail::kExtendedKey<scan::kF10>, 2};
inline constexpr std::string_view kUp{detail::kExtendedKey<scan::kUp>, 2};
inline constexpr std::string_view kDown{detail::kExtendedKey<scan::kDown>, 2};
inline constexpr std::string_view kLeft{detail::kExtendedKey<scan::kLeft>, 2};
inline constexpr std::string_view kRight{detail::kExtendedKey<scan::kRight>, 2};

// The key text of an extended key from its scan code.
inline std::string extendedKey(int scanCode) {
    return std::string{kExtendedPrefix, static_cast<char>(scanCode)};
}

// Hotspot codes that are not the key's own character code: on the menu bars code 11
// stands for F10 (the function-key menus use the scan codes F1-F4 themselves).
inline constexpr int kMenuBarF10 = 11;

// A readable name of a key text for logs and test messages: "F1", "Up", "Esc", "Enter",
// "Bksp", "Tab", a printable character as itself ("q"), "X" and the scan code of another
// extended key, "#" and the code of another character; "?" for anything else.
inline std::string keyName(std::string_view key) {
    if (key.size() == 2 && key[0] == kExtendedPrefix) {
        const int code = static_cast<unsigned char>(key[1]);
        if (code >= scan::kF1 && code <= scan::kF10) {
            return "F" + std::to_string(code - scan::kF1 + 1);
        }
        struct Named {
            int code;
            const char* name;
        };
        static constexpr Named kExtendedNames[] = {
            {scan::kUp, "Up"},       {scan::kDown, "Down"},     {scan::kLeft, "Left"},
            {scan::kRight, "Right"}, {scan::kHome, "Home"},     {scan::kEnd, "End"},
            {scan::kPageUp, "PgUp"}, {scan::kPageDown, "PgDn"}, {scan::kInsert, "Ins"},
            {scan::kDelete, "Del"},
        };
        for (const Named& n : kExtendedNames) {
            if (n.code == code) {
                return n.name;
            }
        }
        return "X" + std::to_string(code);
    }
    if (key.size() != 1) {
        return "?";
    }
    switch (key[0]) {
        case kEscChar:
            return "Esc";
        case kEnterChar:
            return "Enter";
        case kBackspaceChar:
            return "Bksp";
        case kTabChar:
            return "Tab";
        default:
            break;
    }
    const auto c = static_cast<unsigned char>(key[0]);
    if (c >= 32 && c < 127) {
        return std::string(1, key[0]);
    }
    return "#" + std::to_string(c);
}

}  // namespace linesmith::console
