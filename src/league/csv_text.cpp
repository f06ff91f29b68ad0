/*
 * Turns CSV text into fields and fields into numbers, and makes raw text fit for messages.
 * CsvLines hands out one line at a time, splitCsvLine cuts it into fields, and the parse functions
 * each take a whole field. Malformed input is answered with an empty optional, never with a
 * partial value. CsvLines and its lines are views, so the text they came from must outlive them.
 */
#include "league/csv_text.h"

#include <charconv>
#include <cmath>

namespace linesmith::league {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

CsvLines::CsvLines(std::string_view text)
    : text_(text), at_(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0) {}

std::optional<CsvLines::Line> CsvLines::next() {
    if (at_ >= text_.size()) {
        return std::nullopt;
    }
    const std::size_t end = text_.find('\n', at_);
    Line line;
    line.complete = end != std::string_view::npos;
    line.text = text_.substr(at_, line.complete ? end - at_ : std::string_view::npos);
    line.next = line.complete ? end + 1 : text_.size();
    if (line.text.ends_with('\r')) {
        line.text.remove_suffix(1);
    }
    at_ = line.next;
    return line;
}

std::optional<std::vector<std::string>> splitCsvLine(std::string_view line, CsvBlanks blanks) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    bool wasQuoted = false;
    // Ends the current field and resets the state for the next. A field that had quotes is not
    // trimmed, so blanks inside them survive in Trim mode.
    auto finish = [&] {
        fields.push_back(wasQuoted || blanks == CsvBlanks::Keep ? field
                                                                : std::string(trimmed(field)));
        field.clear();
        wasQuoted = false;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A doubled quote inside quotes stands for one quote, and the extra step past its
            // second half keeps that from closing the field.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' &&
                   (blanks == CsvBlanks::Keep ? field.empty() : trimmed(field).empty())) {
            // A quote opens a quoted field just at the field's start, or after blanks alone in
            // Trim mode, and those blanks are dropped. Elsewhere it is an ordinary character, so
            // 5"x stays as it is.
            quoted = true;
            wasQuoted = true;
            field.clear();
        } else if (c == ',') {
            finish();
        } else {
            field += c;
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    // The last field has no comma after it, so it is ended here; an empty line therefore gives one
    // empty field.
    finish();
    return fields;
}

std::optional<long> parseWholeNumber(std::string_view text) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars takes neither a plus nor leading blanks and reports a number too large for long;
    // comparing ptr with end refuses leftovers such as the a in 12a.
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

namespace {

// The text without a leading plus when it is a plain decimal, otherwise nothing.
std::optional<std::string_view> plainDecimal(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) {
            return std::nullopt;
        }
    }
    bool digits = false;
    bool point = false;
    for (std::size_t k = text.starts_with('-') ? 1 : 0; k < text.size(); ++k) {
        if (isDigit(text[k])) {
            digits = true;
        } else if (text[k] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) {
        return std::nullopt;
    }
    return text;
}

template <typename Real>
std::optional<Real> parsePlain(std::string_view text) {
    // The form is checked first because from_chars by itself would also take exponents, inf and
    // nan.
    const auto plain = plainDecimal(text);
    if (!plain) {
        return std::nullopt;
    }
    Real value = 0;
    const char* end = plain->data() + plain->size();
    const auto [ptr, ec] = std::from_chars(plain->data(), end, value);
    if (ec != std::errc{} || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<double> parsePlainDecimal(std::string_view text) {
    return parsePlain<double>(text);
}

std::optional<float> parsePlainSingle(std::string_view text) {
    return parsePlain<float>(text);
}

std::optional<std::int64_t> parseCents(std::string_view text) {
    constexpr std::size_t kLargestDollarDigits = 12;
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::size_t whole = point == std::string_view::npos ? text.size() : point;
    const std::size_t decimals = point == std::string_view::npos ? 0 : text.size() - point - 1;
    // Twelve dollar digits and two decimals make at most 14 digits, which fit in 64 bits, so the
    // sum below cannot overflow.
    if (whole == 0 || whole > kLargestDollarDigits ||
        (point != std::string_view::npos && (decimals == 0 || decimals > 2))) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == point) {
            continue;
        }
        if (!isDigit(text[i])) {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    // Missing decimals are filled with zeros: 55.5 has become 555 and turns into 5550, and 55
    // turns into 5500.
    for (std::size_t d = decimals; d < 2; ++d) {
        value *= 10;
    }
    return negative ? -value : value;
}

std::string escapedText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative and the shift would give a
        // wrong index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\') {
            out += c;
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

std::string quotedText(std::string_view text) {
    constexpr std::size_t kQuotedLength = 40;
    if (text.size() <= kQuotedLength) {
        return "\"" + escapedText(text) + "\"";
    }
    // The cut comes before the escaping, so no escape is split; the length given counts the
    // unescaped bytes.
    return "\"" + escapedText(text.substr(0, kQuotedLength)) + "\"... (" +
           std::to_string(text.size()) + " characters)";
}

}  // namespace linesmith::league
