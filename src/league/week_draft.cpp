/*
 * Writes a week draft as lines of tab-separated fields and reads such text back into the same
 * structure. The writer builds each line from small encoders for floats and names, and the reader
 * undoes them with matching strict decoders, so the order and number of fields must stay the same
 * on both sides. Reading is all or nothing: the first field that fails ends it with an empty
 * result, and no partly filled draft gets out. No state is kept between calls, and no file is
 * touched here.
 */
#include "league/week_draft.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace linesmith::league {

namespace {

// parseDraft compares this line whole, so changing the text makes it refuse drafts written before
// the change.
constexpr std::string_view kFirstLine = "linesmith week draft 1";

// Eight hex digits, zero-padded, because readBits accepts no other length: 1.0f gives "3f800000".
// The buffer has room for the digits and the closing null.
std::string bitsOf(float value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(value));
    return text;
}

// Tabs and newlines inside a name would break the line into wrong fields, so they become codes: a
// tab turns into "%09". The percent sign is coded too ("%25"), which lets unescaped take every '%'
// as the start of a code.
std::string escaped(std::string_view name) {
    std::string out;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up would compare as negative and be taken for
        // control bytes; as unsigned they pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '%') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", byte);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        // Two digits must follow the '%': in "A%4" i is 1 and the size 3, so the text is refused.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const auto [end, error] =
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        // from_chars stops quietly at the first character that is no hex digit, so "%4G" is caught
        // only by the end check.
        if (error != std::errc{} || end != text.data() + i + 3) {
            return std::nullopt;
        }
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

// Empty fields are kept, so an empty name still holds its place in the count: "a\t\tb" gives three
// fields and an empty line gives one. The views point into the caller's text and must not outlive
// it.
std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

// The whole field must be a number within low..high, both included; blanks, a leading '+' or
// trailing characters make it fail.
std::optional<int> readInt(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> readBits(std::string_view text) {
    std::uint32_t bits = 0;
    if (text.size() != 8) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bits, 16);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return std::bit_cast<float>(bits);
}

}  // namespace

std::string formatDraft(const WeekDraft& draft) {
    std::string out(kFirstLine);
    out += '\n';
    out += "week\t" + std::to_string(draft.week) + '\t' +
           (draft.mode == DraftMode::Rerun ? "rerun" : "selection") + '\t' +
           bitsOf(draft.weekBetTotal) + '\n';
    for (const DraftGame& game : draft.games) {
        const GameSlot& s = game.slot;
        out += "game\t" + std::to_string(game.gameNumber) + '\t' + std::to_string(s.home) + '\t' +
               std::to_string(s.visitor) + '\t' + bitsOf(s.spread) + '\t' +
               bitsOf(s.homeAdvantage) + '\t' + bitsOf(s.bet) + '\t' + std::to_string(s.gameCode) +
               '\t' + escaped(s.betTeam) + '\t' + escaped(s.betOpponent) + '\t' +
               bitsOf(s.pointsPerYardVisitor) + '\t' + bitsOf(s.pointsPerYardHome) + '\t' +
               bitsOf(s.sumOfAveragesVisitor) + '\t' + bitsOf(s.sumOfAveragesHome);
        // The play adds four fields to the fourteen of a plain game; parseDraft tells the two
        // kinds of line apart by that count.
        if (game.play) {
            out += "\tplay\t" + escaped(game.play->team) + '\t' + escaped(game.play->opponent) +
                   '\t' + bitsOf(game.play->spread);
        }
        out += '\n';
    }
    return out;
}

std::optional<WeekDraft> parseDraft(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        // Every line is written with its newline, so a text that does not end in one was cut off.
        if (newline == std::string_view::npos) {
            return std::nullopt;  // a line cut short
        }
        lines.push_back(text.substr(0, newline));
        text.remove_prefix(newline + 1);
    }
    if (lines.size() < 2 || lines[0] != kFirstLine) {
        return std::nullopt;
    }
    WeekDraft draft;
    const auto head = split(lines[1]);
    if (head.size() != 4 || head[0] != "week" || (head[2] != "rerun" && head[2] != "selection")) {
        return std::nullopt;
    }
    const auto week = readInt(head[1], 1, kSeasonWeeks);
    const auto total = readBits(head[3]);
    if (!week || !total) {
        return std::nullopt;
    }
    draft.week = *week;
    draft.mode = head[2] == "rerun" ? DraftMode::Rerun : DraftMode::Selection;
    draft.weekBetTotal = *total;
    int lastGame = 0;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const auto f = split(lines[i]);
        if ((f.size() != 14 && f.size() != 18) || f[0] != "game") {
            return std::nullopt;
        }
        DraftGame game;
        // The lower bound moves up with each game, so numbers must rise and none can repeat: after
        // game 3 only 4 or higher is accepted. Gaps are allowed.
        const auto number = readInt(f[1], lastGame + 1, kGameSlots);
        const auto home = readInt(f[2], 1, kTeamCount);
        const auto visitor = readInt(f[3], 1, kTeamCount);
        const auto code = readInt(f[7], 1, 9);
        const auto betTeam = unescaped(f[8]);
        const auto betOpponent = unescaped(f[9]);
        // Indexes 0 to 2 come from fields 4 to 6 and indexes 3 to 6 from fields 10 to 13, since
        // the game code and the two names lie between them. The assignments below rely on this
        // order.
        const std::optional<float> numbers[] = {readBits(f[4]),  readBits(f[5]),  readBits(f[6]),
                                                readBits(f[10]), readBits(f[11]), readBits(f[12]),
                                                readBits(f[13])};
        if (!number || !home || !visitor || !code || !betTeam || !betOpponent) {
            return std::nullopt;
        }
        for (const auto& n : numbers) {
            if (!n) {
                return std::nullopt;
            }
        }
        game.gameNumber = *number;
        lastGame = *number;
        GameSlot& s = game.slot;
        s.home = static_cast<std::int16_t>(*home);
        s.visitor = static_cast<std::int16_t>(*visitor);
        s.spread = *numbers[0];
        s.homeAdvantage = *numbers[1];
        s.bet = *numbers[2];
        s.gameCode = static_cast<std::int16_t>(*code);
        s.betTeam = *betTeam;
        s.betOpponent = *betOpponent;
        s.pointsPerYardVisitor = *numbers[3];
        s.pointsPerYardHome = *numbers[4];
        s.sumOfAveragesVisitor = *numbers[5];
        s.sumOfAveragesHome = *numbers[6];
        if (f.size() == 18) {
            const auto team = unescaped(f[15]);
            const auto opponent = unescaped(f[16]);
            const auto spread = readBits(f[17]);
            if (f[14] != "play" || !team || !opponent || !spread) {
                return std::nullopt;
            }
            game.play = PlayEntry{*team, *opponent, *spread};
        }
        draft.games.push_back(std::move(game));
    }
    return draft;
}

}  // namespace linesmith::league
