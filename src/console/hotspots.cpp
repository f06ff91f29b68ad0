/*
 * Converts click codes into key texts, and team numbers to and from their letters, without keeping
 * any state. An empty text, '\0' or 0 tells the caller that nothing matched.
 */
#include "console/hotspots.h"

#include <algorithm>

namespace linesmith::console {

std::string keyForCode(int code) {
    if (code < 1 || code > 255) {
        return {};
    }
    return std::string(1, static_cast<char>(code));
}

std::string menuBarKeyForCode(int code) {
    return code == kMenuBarF10 ? std::string(kF10) : keyForCode(code);
}

// Codes 59-62 are also the characters ';' to '>', so the range is tested before keyForCode: 59
// gives F1 here, not ';'.
std::string functionMenuKeyForCode(int code) {
    return (code >= scan::kF1 && code <= scan::kF4) ? extendedKey(code) : keyForCode(code);
}

char teamLetter(int team) {
    if (team >= 1 && team <= 26) {
        return static_cast<char>('A' + team - 1);
    }
    if (team == 27 || team == 28) {
        return static_cast<char>('1' + team - 27);
    }
    return '\0';
}

int teamForKey(std::string_view key) {
    if (key.size() != 1) {
        return 0;
    }
    const char c = key[0];
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 1;
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 1;
    }
    if (c == '1' || c == '2') {
        return c - '1' + 27;
    }
    return 0;
}

std::string gridKeyForCode(int code) {
    if (code == kGridRecords) {
        return std::string(kF10);
    }
    const char c = teamLetter(code);
    return c == '\0' ? std::string{} : std::string(1, c);
}

// Letters stop at 26 while F10 follows the count: with 30 games, codes 27-30 give an empty text
// and 31 gives F10; with 0 games, code 1 is F10.
std::string gameListKeyForCode(int code, int games) {
    if (code >= 1 && code <= games && code <= 26) {
        return std::string(1, static_cast<char>('A' + code - 1));
    }
    if (code == games + 1) {
        return std::string(kF10);
    }
    return {};
}

}  // namespace linesmith::console
