// The one reader for the comma-separated files the season tools take, as spreadsheets save
// them: a byte-order mark, CR LF line ends, quoted fields ("a, b", "say ""hi"""), blanks
// around a field and blank lines are all accepted. A header row names the columns.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace linesmith::tools {

// A bad input file. The message names the file and, where it can, the line and column.
class InputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The fields of one row: their texts side by side in one string, each a view into it, so
// that a row costs one string and not one for every field.
class CsvFields {
  public:
    std::size_t size() const { return spans_.size(); }
    bool empty() const { return spans_.empty(); }
    std::string_view operator[](std::size_t i) const {
        return std::string_view(text_).substr(spans_[i].first, spans_[i].second);
    }
    std::string_view back() const { return (*this)[size() - 1]; }

    // For the reader: a row's text, then the spans of its fields in it.
    void assign(std::string_view text);
    void addSpan(std::size_t offset, std::size_t length);
    void reserve(std::size_t count) { spans_.reserve(count); }
    // Appends a field's own text (one that differs from the line's, as a quoted one does).
    void addField(std::string_view field);
    void pop_back() { spans_.pop_back(); }

  private:
    std::string text_;
    std::vector<std::pair<std::size_t, std::size_t>> spans_;  // offset and length
};

struct CsvRow {
    int line = 0;  // line number in the file, counted from 1
    CsvFields fields;
};

struct CsvTable {
    std::string name;    // the file's name, for messages
    int headerLine = 1;  // where the header row stands
    std::vector<std::string> header;
    std::vector<CsvRow> rows;
    // With CsvTables::Split, the tables that follow this one after a blank line.
    std::vector<CsvTable> following;

    // Index of the header column of that name (compared without regard to case), if any.
    std::optional<std::size_t> column(std::string_view title) const;
    // The same, or InputError naming the missing column.
    std::size_t requireColumn(std::string_view title) const;

    // "NAME: line L, column C (TITLE): WHAT"
    [[noreturn]] void fail(const CsvRow& row, std::size_t column, std::string_view what) const;
    // "NAME: line L: WHAT"
    [[noreturn]] void fail(int line, std::string_view what) const;
};

enum class CsvTables {
    One,    // blank lines are skipped: every row belongs to the one table
    Split,  // a blank line ends a table; the next non-blank line heads the next one
};

// Reads a whole table. A header naming a column twice, or a row with more fields than the
// header (empty ones at the end excepted, as spreadsheets pad rows) or fewer, is an
// InputError naming its line.
CsvTable readCsv(std::istream& in, std::string name, CsvTables tables = CsvTables::One);
// The same from a file; a folder, a missing or an unreadable file is refused by name.
CsvTable readCsvFile(const std::string& path, CsvTables tables = CsvTables::One);

// A whole decimal number, or nothing when the text is not one.
std::optional<long> parseInteger(std::string_view text);
// A finite decimal number (digits, one optional point, optional leading sign), or nothing.
std::optional<double> parseDecimal(std::string_view text);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

// A field's text in quotes for a message, cut to its first 40 characters, any unprintable
// byte escaped (league::quotedText).
std::string quotedField(std::string_view text);

}  // namespace linesmith::tools
