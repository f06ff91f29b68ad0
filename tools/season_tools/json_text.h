// JSON text for the season tools' --json output.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace linesmith::tools {

// A JSON string of the text: quotes and backslashes escaped, and every byte outside printable
// ASCII written as \u00XX, so the output is valid JSON whatever a damaged file holds.
inline std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace linesmith::tools
