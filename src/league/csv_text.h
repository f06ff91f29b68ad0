// The season's CSV dialect, as the program writes it and as a spreadsheet saves it back: a
// byte-order mark before the first line, CR LF or LF line ends, fields in quotes ("a, b",
// "say ""hi"""). And the numbers its fields hold, one parser for each kind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace linesmith::league {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class CsvBlanks {
    Keep,  // a field is its bytes as they stand
    Trim,  // blanks around a field outside quotes are dropped
};

// The lines of a CSV text, the byte-order mark before the first left out: each without its
// line end (LF or CR LF), with where the next one starts and whether this one had a line end
// (a last line without one may be a write cut short).
class CsvLines {
  public:
    struct Line {
        std::string_view text;
        std::size_t next = 0;  // offset of the next line (the text's size after the last)
        bool complete = true;  // ended with a line end
    };
    explicit CsvLines(std::string_view text);
    std::optional<Line> next();

  private:
    std::string_view text_;
    std::size_t at_;
};

// The fields of one line (without its line end), quotes taken off; nothing when a quote is
// left open.
std::optional<std::vector<std::string>> splitCsvLine(std::string_view line,
                                                     CsvBlanks blanks = CsvBlanks::Keep);

// A whole decimal number: digits with an optional leading minus, nothing else.
std::optional<long> parseWholeNumber(std::string_view text);
// A finite plain decimal: an optional sign, digits and at most one point (never an exponent,
// which spreadsheets and readers take differently).
std::optional<double> parsePlainDecimal(std::string_view text);
// The same as a single, read straight to the nearest single (as the ledger writes them).
std::optional<float> parsePlainSingle(std::string_view text);
// Money in dollars as whole cents: an optional minus, digits, and up to two decimals
// ("-55.00", "-55.5" and "-55" as a spreadsheet saves them). Up to 12 digits of dollars.
std::optional<std::int64_t> parseCents(std::string_view text);

// A text for a message: printable ASCII as it stands, any other byte as \xHH, so that a NUL
// or a control character neither cuts nor garbles the line.
std::string escapedText(std::string_view text);
// A field's text in quotes for a message, escaped, cut to its first 40 characters (with the
// field's length said).
std::string quotedText(std::string_view text);

}  // namespace linesmith::league
