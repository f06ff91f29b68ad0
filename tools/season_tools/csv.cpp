/*
 * Reads CSV text into tables whose rows remember their line numbers, so that later complaints can
 * point at the exact place. readCsvFile opens the file and hands it to readCsv, which splits each
 * line into fields, takes the first non-blank line as the header and holds each later row to that
 * header's width. With CsvTables::Split, a blank line ends one table and the next non-blank line
 * is the header of another, kept in the first table's following list. Bad input is reported by
 * throwing InputError with the file's name, mostly through failAt and CsvTable::fail.
 */
#include "csv.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "league/csv_text.h"

namespace linesmith::tools {

namespace {

// The blanks of the C locale's isspace, without its look-up for every character.
bool isBlank(char c) {
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view trim(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first])) {
        ++first;
    }
    while (last > first && isBlank(text[last - 1])) {
        --last;
    }
    // The result is a view into the caller's text, not a copy; splitLine relies on this to work
    // out the field's offset from its data pointer.
    return text.substr(first, last - first);
}

[[noreturn]] void failAt(const std::string& name, int line, std::string_view what) {
    throw InputError(name + ": line " + std::to_string(line) + ": " + std::string(what));
}

// A line with a quote: the season's one splitter works out each field's text (quotes taken
// off, doubled quotes made single), kept apart from the line's.
void splitQuotedLine(std::string_view line, const std::string& name, int lineNo,
                     CsvFields& fields) {
    const auto split = league::splitCsvLine(line, league::CsvBlanks::Trim);
    if (!split) {
        failAt(name, lineNo, "unterminated quote");
    }
    // Starts from empty text because the unquoted fields differ from the line's characters;
    // addField then appends each one and records where it landed.
    fields.assign({});
    fields.reserve(split->size());
    for (const std::string& field : *split) {
        fields.addField(field);
    }
}

// Most lines hold no quote: their fields are the text between the commas, blanks trimmed,
// kept as spans of the line itself.
void splitLine(std::string_view line, const std::string& name, int lineNo, CsvFields& fields) {
    if (line.find('"') != std::string_view::npos) {
        splitQuotedLine(line, name, lineNo, fields);
        return;
    }
    fields.assign(line);
    fields.reserve(static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1);
    std::size_t start = 0;
    for (;;) {
        // With no comma left, find gives npos and min turns it into the line's length, which marks
        // the last field. "a, b ," gives the spans (0,1), (3,1) and (6,0): a trailing comma yields
        // one more empty field, and an empty line yields a single one.
        const std::size_t comma = std::min(line.find(',', start), line.size());
        const std::string_view field = trim(line.substr(start, comma - start));
        fields.addSpan(field.empty() ? start : static_cast<std::size_t>(field.data() - line.data()),
                       field.size());
        if (comma == line.size()) {
            return;
        }
        start = comma + 1;
    }
}

// A row of nothing but commas and blanks, such as ", ,", counts as a blank line too.
bool allEmpty(const CsvFields& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i].empty()) {
            return false;
        }
    }
    return true;
}

// Spreadsheets pad every row to the widest one with empty fields: drop those beyond `width`.
void dropPadding(CsvFields& fields, std::size_t width) {
    // Stops at the first field with text, so data beyond the header is kept and refused later.
    // Under a three-column header "1,2,3,," shrinks to three fields, but "1,2,3,,x" keeps its
    // five.
    while (fields.size() > width && fields.back().empty()) {
        fields.pop_back();
    }
}

std::vector<std::string> headerOf(CsvFields fields) {
    // No width is known yet, so trailing empty cells go down to one field. Blank cells between
    // names stay, which keeps header positions in step with the fields of each row.
    dropPadding(fields, 1);
    std::vector<std::string> header;
    header.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        header.emplace_back(fields[i]);
    }
    return header;
}

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

void startTable(CsvTable& table, std::vector<std::string> header, int lineNo) {
    // Each name once, in any case; a blank header cell names nothing and is ignored like any
    // other column the command does not know.
    std::unordered_map<std::string, std::size_t> seen;
    seen.reserve(header.size());
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i].empty()) {
            continue;
        }
        // emplace leaves the first entry in place when the name is already there, so the message
        // can give both positions, counted from 1: "Week,,week" reports columns 1 and 3.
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

void CsvFields::assign(std::string_view text) {
    // Spans are offsets into text_, so old ones mean nothing once the text is replaced and have to
    // go with it.
    text_.assign(text);
    spans_.clear();
}

void CsvFields::addSpan(std::size_t offset, std::size_t length) {
    spans_.emplace_back(offset, length);
}

void CsvFields::addField(std::string_view field) {
    // The offset is the text's size before the append, so the span must be recorded first. Adding
    // "ab" and then "c" gives (0,2) and (2,1).
    spans_.emplace_back(text_.size(), field.size());
    text_.append(field);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for a negative char, which bytes above 127
        // can be.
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
    // Columns are indexed from 0 in the code and shown from 1 in the message. An index past the
    // header has no title to show and gets "?".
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
        // Counted before blank lines are skipped, so the numbers in messages match the input's
        // lines.
        ++lineNo;
        CsvFields fields;
        splitLine(line->text, first.name, lineNo, fields);
        if (allEmpty(fields)) {
            // Blank lines above the first header separate nothing; one after it is remembered
            // until the next line with text.
            afterBlank = haveHeader;
            continue;
        }
        if (!haveHeader) {
            startTable(first, headerOf(std::move(fields)), lineNo);
            haveHeader = true;
            continue;
        }
        if (afterBlank && tables == CsvTables::Split) {
            // The new table needs its name before startTable, which uses it in errors; the line
            // number 1 is replaced there. The pointer is set again right after the push_back, so
            // none taken earlier into the list is used afterwards.
            first.following.push_back(CsvTable{first.name, 1, {}, {}, {}});
            table = &first.following.back();
            startTable(*table, headerOf(std::move(fields)), lineNo);
            afterBlank = false;
            continue;
        }
        afterBlank = false;
        dropPadding(fields, table->header.size());
        // Short rows are refused as well, since padding is only removed and never added.
        if (fields.size() != table->header.size()) {
            failAt(first.name, lineNo,
                   std::to_string(fields.size()) + " fields where the header has " +
                       std::to_string(table->header.size()));
        }
        table->rows.push_back(CsvRow{lineNo, std::move(fields)});
    }
    // Also reached when the input holds nothing but blank lines. A header without rows passes and
    // gives an empty table.
    if (!haveHeader) {
        throw InputError(first.name + ": the file is empty (a header row is needed)");
    }
    return first;
}

CsvTable readCsvFile(const std::string& path, CsvTables tables) {
    std::error_code error;
    // Opening a folder as a stream can succeed on Linux, so it is ruled out first. With the
    // error_code form a failed look-up does not throw here but goes on to the open below.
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
