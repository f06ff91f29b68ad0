#include "csv.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "league/csv_text.h"

namespace linesmith::tools {

namespace {

[[noreturn]] void failAt(const std::string& name, int line, std::string_view what) {
    throw InputError(name + ": line " + std::to_string(line) + ": " + std::string(what));
}

std::vector<std::string> splitLine(std::string_view line, const std::string& name, int lineNo) {
    auto fields = league::splitCsvLine(line, league::CsvBlanks::Trim);
    if (!fields) {
        failAt(name, lineNo, "unterminated quote");
    }
    return std::move(*fields);
}

bool allEmpty(const std::vector<std::string>& fields) {
    for (const auto& f : fields) {
        if (!f.empty()) {
            return false;
        }
    }
    return true;
}

// Spreadsheets pad every row to the widest one with empty fields: drop those beyond `width`.
void dropPadding(std::vector<std::string>& fields, std::size_t width) {
    while (fields.size() > width && fields.back().empty()) {
        fields.pop_back();
    }
}

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

void startTable(CsvTable& table, std::vector<std::string> header, int lineNo) {
    dropPadding(header, 1);
    // Each name once, in any case; a blank header cell names nothing and is ignored like any
    // other column the command does not know.
    std::unordered_map<std::string, std::size_t> seen;
    seen.reserve(header.size());
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i].empty()) {
            continue;
        }
        const auto [at, added] = seen.emplace(lowerCase(header[i]), i);
        if (!added) {
            failAt(table.name, lineNo,
                   "the column " + quotedField(header[i]) + " is given twice (columns " +
                       std::to_string(at->second + 1) + " and " + std::to_string(i + 1) + ")");
        }
    }
    table.header = std::move(header);
    table.headerLine = lineNo;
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

std::string quotedField(std::string_view text) {
    return league::quotedText(text);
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
    fail(headerLine, "no column \"" + std::string(title) + "\"");
}

void CsvTable::fail(const CsvRow& row, std::size_t column, std::string_view what) const {
    std::string title = column < header.size() ? league::escapedText(header[column]) : "?";
    throw InputError(name + ": line " + std::to_string(row.line) + ", column " +
                     std::to_string(column + 1) + " (" + title + "): " + std::string(what));
}

void CsvTable::fail(int line, std::string_view what) const {
    failAt(name, line, what);
}

CsvTable readCsv(std::istream& in, std::string name, CsvTables tables) {
    CsvTable first;
    first.name = std::move(name);
    CsvTable* table = &first;
    bool haveHeader = false;
    bool afterBlank = false;
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) {
        throw InputError(first.name + ": cannot be read");
    }
    league::CsvLines lines(text);
    int lineNo = 0;
    while (const auto line = lines.next()) {
        ++lineNo;
        auto fields = splitLine(line->text, first.name, lineNo);
        if (allEmpty(fields)) {
            afterBlank = haveHeader;
            continue;
        }
        if (!haveHeader) {
            startTable(first, std::move(fields), lineNo);
            haveHeader = true;
            continue;
        }
        if (afterBlank && tables == CsvTables::Split) {
            first.following.push_back(CsvTable{first.name, 1, {}, {}, {}});
            table = &first.following.back();
            startTable(*table, std::move(fields), lineNo);
            afterBlank = false;
            continue;
        }
        afterBlank = false;
        dropPadding(fields, table->header.size());
        if (fields.size() != table->header.size()) {
            failAt(first.name, lineNo,
                   std::to_string(fields.size()) + " fields where the header has " +
                       std::to_string(table->header.size()));
        }
        table->rows.push_back(CsvRow{lineNo, std::move(fields)});
    }
    if (!haveHeader) {
        throw InputError(first.name + ": the file is empty (a header row is needed)");
    }
    return first;
}

CsvTable readCsvFile(const std::string& path, CsvTables tables) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw InputError(path + ": is a folder, not a file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw InputError(path + ": cannot be opened" +
                         (std::filesystem::exists(path, error) ? "" : " (no such file)"));
    }
    return readCsv(in, path, tables);
}

std::optional<long> parseInteger(std::string_view text) {
    return league::parseWholeNumber(text);
}

std::optional<double> parseDecimal(std::string_view text) {
    return league::parsePlainDecimal(text);
}

}  // namespace linesmith::tools
