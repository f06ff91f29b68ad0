// The season's CSV dialect and its number parsers, shared by the ledger and the tools: what
// a spreadsheet writes reads as it means, and what no number of ours looks like is refused.
#include "league/csv_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace linesmith::league {
namespace {

using Fields = std::vector<std::string>;

// Keep and Trim differ in the blanks around a field. Under Keep, a quote that follows a blank is
// ordinary text, so " \"b \" " stays whole. An empty line is one empty field, while a quote left
// open gives no fields at all.
TEST(CsvText, LinesSplitIntoFieldsWithQuotesTakenOff) {
    struct Case {
        std::string line;
        CsvBlanks blanks;
        std::optional<Fields> fields;
    };
    const std::vector<Case> cases = {
        {"a,b,,c", CsvBlanks::Keep, Fields{"a", "b", "", "c"}},
        {"", CsvBlanks::Keep, Fields{""}},
        {"\"a, b\",\"say \"\"hi\"\"\",x", CsvBlanks::Keep, Fields{"a, b", "say \"hi\"", "x"}},
        {" a , \"b \" ,c", CsvBlanks::Keep, Fields{" a ", " \"b \" ", "c"}},
        {" a , \"b \" ,c", CsvBlanks::Trim, Fields{"a", "b  ", "c"}},
        {"\"\",\"\"", CsvBlanks::Keep, Fields{"", ""}},
        {"a,\"open", CsvBlanks::Keep, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitCsvLine(c.line, c.blanks), c.fields) << c.line;
    }
}

TEST(CsvText, LinesLeaveOutTheByteOrderMarkAndTheirLineEnds) {
    // The mark stands in its own literal because a hex escape runs on through hex digits and would
    // swallow the "a" of "a,b".
    CsvLines lines(
        "\xEF\xBB\xBF"
        "a,b\r\nc\n\nd");
    std::vector<std::string> texts;
    std::vector<bool> complete;
    std::size_t next = 0;
    while (const auto line = lines.next()) {
        texts.emplace_back(line->text);
        complete.push_back(line->complete);
        next = line->next;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"a,b", "c", "", "d"}));
    EXPECT_EQ(complete, (std::vector<bool>{true, true, true, false}));
    // The position counts bytes of the whole text, mark and line ends included: 3 + 5 + 2 + 1 + 1
    // = 12.
    EXPECT_EQ(next, 12u) << "the text's size after the last line";
}

TEST(CsvText, NumbersOfEachKind) {
    EXPECT_EQ(parseWholeNumber("-12"), -12);
    // The last value has twenty digits, more than 64 bits can hold, so overflow is refused and not
    // wrapped.
    for (const char* bad : {"", "+1", "1.0", " 1", "1e3", "99999999999999999999"}) {
        EXPECT_FALSE(parseWholeNumber(bad)) << bad;
    }
    EXPECT_EQ(parsePlainDecimal("-3.5"), -3.5);
    EXPECT_EQ(parsePlainDecimal("+2"), 2.0);
    EXPECT_EQ(parsePlainSingle("0.1"), 0.1f);
    for (const char* bad : {"", "-", ".", "1e30", "inf", "nan", "1.2.3", "+-1", "0x10"}) {
        EXPECT_FALSE(parsePlainDecimal(bad)) << bad;
        EXPECT_FALSE(parsePlainSingle(bad)) << bad;
    }
    // 1 and forty zeros is 1e40 in plain digits. It is refused for its size, as a float ends near
    // 3.4e38.
    EXPECT_FALSE(parsePlainSingle("1" + std::string(40, '0'))) << "beyond a single";

    // A single decimal counts tens of cents, so "-55.5" is -5550.
    const std::pair<const char*, std::int64_t> cents[] = {
        {"-55.00", -5500}, {"-55", -5500}, {"-55.5", -5550}, {"100", 10000}, {"0.07", 7}};
    for (const auto& [text, value] : cents) {
        EXPECT_EQ(parseCents(text), value) << text;
    }
    for (const char* bad : {"", "-", "55.", ".5", "5.555", "1e3", "$5", "5,00", "1234567890123"}) {
        EXPECT_FALSE(parseCents(bad)) << bad;
    }
}

TEST(CsvText, UnprintableBytesAreShownEscaped) {
    // The length 5 is needed: without it the string would end at the zero byte. The backslash is
    // doubled so that it can't be taken for the start of an escape.
    EXPECT_EQ(escapedText(std::string("a\0b\x7f\\", 5)), "a\\x00b\\x7f\\\\");
    EXPECT_EQ(escapedText("BEARS, -3.5"), "BEARS, -3.5");
}

}  // namespace
}  // namespace linesmith::league
