// A small reader for the comma-separated files the season tools take: a header row, then one
// row a record. Fields may be quoted ("a, b"); blanks around a field are dropped.
#pragma once

#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace linesmith::tools {

// A bad input file. The message names the file and, where it can, the line and column.
class InputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct CsvRow {
    int line = 0;  // line number in the file, counted from 1 (the header is line 1)
    std::vector<std::string> fields;
};

struct CsvTable {
    std::string name;  // the file's name, for messages
    std::vector<std::string> header;
    std::vector<CsvRow> rows;

    // Index of the header column of that name (compared without regard to case), if any.
    std::optional<std::size_t> column(std::string_view title) const;
    // The same, or InputError naming the missing column.
    std::size_t requireColumn(std::string_view title) const;

    // "NAME: line L, column C (TITLE): WHAT"
    [[noreturn]] void fail(const CsvRow& row, std::size_t column, std::string_view what) const;
};

// Reads a whole table. Empty lines are skipped; a row with another number of fields than the
// header is an InputError naming its line.
CsvTable readCsv(std::istream& in, std::string name);
CsvTable readCsvFile(const std::string& path);

// A whole decimal number, or nothing when the text is not one.
std::optional<long> parseInteger(std::string_view text);
// A finite decimal number (digits, one optional point, optional leading sign), or nothing.
std::optional<double> parseDecimal(std::string_view text);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace linesmith::tools
