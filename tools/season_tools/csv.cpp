#include "csv.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>

namespace linesmith::tools {

namespace {

std::string trim(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) {
        ++first;
    }
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) {
        --last;
    }
    return std::string(text.substr(first, last - first));
}

std::vector<std::string> splitLine(std::string_view line, const std::string& name, int lineNo) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    bool wasQuoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && trim(field).empty()) {
            quoted = true;
            wasQuoted = true;
            field.clear();
        } else if (c == ',') {
            fields.push_back(wasQuoted ? field : trim(field));
            field.clear();
            wasQuoted = false;
        } else {
            field += c;
        }
    }
    if (quoted) {
        throw InputError(name + ": line " + std::to_string(lineNo) + ": unterminated quote");
    }
    fields.push_back(wasQuoted ? field : trim(field));
    return fields;
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::optional<std::size_t> CsvTable::column(std::string_view title) const {
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (equalsIgnoringCase(header[i], title)) {
            return i;
        }
    }
    return std::nullopt;
}

std::size_t CsvTable::requireColumn(std::string_view title) const {
    if (auto found = column(title)) {
        return *found;
    }
    throw InputError(name + ": line 1: no column \"" + std::string(title) + "\"");
}

void CsvTable::fail(const CsvRow& row, std::size_t column, std::string_view what) const {
    std::string title = column < header.size() ? header[column] : std::string("?");
    throw InputError(name + ": line " + std::to_string(row.line) + ", column " +
                     std::to_string(column + 1) + " (" + title + "): " + std::string(what));
}

CsvTable readCsv(std::istream& in, std::string name) {
    CsvTable table;
    table.name = std::move(name);
    std::string line;
    int lineNo = 0;
    bool haveHeader = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (trim(line).empty()) {
            continue;
        }
        auto fields = splitLine(line, table.name, lineNo);
        if (!haveHeader) {
            table.header = std::move(fields);
            haveHeader = true;
            continue;
        }
        if (fields.size() != table.header.size()) {
            throw InputError(table.name + ": line " + std::to_string(lineNo) + ": " +
                             std::to_string(fields.size()) + " fields where the header has " +
                             std::to_string(table.header.size()));
        }
        table.rows.push_back(CsvRow{lineNo, std::move(fields)});
    }
    if (!haveHeader) {
        throw InputError(table.name + ": the file is empty (a header row is needed)");
    }
    return table;
}

CsvTable readCsvFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw InputError(path + ": cannot be opened");
    }
    return readCsv(in, path);
}

std::optional<long> parseInteger(std::string_view text) {
    long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseDecimal(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (std::isdigit(static_cast<unsigned char>(text[k]))) {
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
    double value = 0;
    std::string_view number = text[0] == '+' ? text.substr(1) : text;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || ptr != number.data() + number.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace linesmith::tools
