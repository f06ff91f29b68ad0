// The week's draft as text: read back exactly as written, and refused whole when any of it
// does not read.
#include "league/week_draft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace linesmith::league {
namespace {

// A draft of values that are hard to carry as text. One game has a play and the other none, and
// the game numbers rise, as parseDraft requires.
WeekDraft sampleDraft() {
    WeekDraft draft;
    draft.mode = DraftMode::Rerun;
    draft.week = 7;
    draft.weekBetTotal = 215.5f;
    DraftGame first;
    first.gameNumber = 2;
    // Fields are parted by tabs, so a tab or a percent sign inside a name has to be escaped:
    // "Bears\t%" is written as Bears%09%25. The negative zero and the smallest denormal are lost
    // by any format that rounds or drops the sign.
    first.slot = GameSlot{3,    25,    -3.5f,      2.25f,
                          100,  5,     "Bears\t%", "LIONS\n",
                          0.1f, -0.0f, 27.333334f, std::numeric_limits<float>::denorm_min()};
    first.play = PlayEntry{"BEARS", "Lions", -3.5f};
    DraftGame second;
    second.gameNumber = 9;
    // 28 is still read as a team; the refusal cases turn it into 29.
    second.slot.home = 28;
    second.slot.visitor = 1;
    second.slot.gameCode = 1;
    draft.games = {first, second};
    return draft;
}

TEST(WeekDraft, ReadsBackBitForBit) {
    const WeekDraft draft = sampleDraft();
    const std::optional<WeekDraft> back = parseDraft(formatDraft(draft));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mode, DraftMode::Rerun);
    EXPECT_EQ(back->week, 7);
    EXPECT_EQ(back->weekBetTotal, 215.5f);
    ASSERT_EQ(back->games.size(), 2u);
    const GameSlot& a = back->games[0].slot;
    const GameSlot& want = draft.games[0].slot;
    EXPECT_EQ(back->games[0].gameNumber, 2);
    EXPECT_EQ(a.home, 3);
    EXPECT_EQ(a.visitor, 25);
    EXPECT_EQ(a.spread, -3.5f);
    EXPECT_EQ(a.betTeam, "Bears\t%");
    EXPECT_EQ(a.betOpponent, "LIONS\n");
    // -0.0f equals 0.0f, so an equality check would pass with the sign lost.
    EXPECT_TRUE(std::signbit(a.pointsPerYardHome));
    EXPECT_EQ(a.sumOfAveragesVisitor, want.sumOfAveragesVisitor);
    EXPECT_EQ(a.sumOfAveragesHome, want.sumOfAveragesHome);
    ASSERT_TRUE(back->games[0].play);
    EXPECT_EQ(back->games[0].play->opponent, "Lions");
    EXPECT_FALSE(back->games[1].play);
    EXPECT_EQ(back->games[1].gameNumber, 9);
}

TEST(WeekDraft, ADraftThatDoesNotReadWholeIsNoDraft) {
    const std::string good = formatDraft(sampleDraft());
    // Changes the first match in a fresh copy. If the text sought is not in the draft, find gives
    // npos and replace throws std::out_of_range, so a case that alters nothing cannot pass
    // unnoticed.
    const auto replaced = [&good](std::string_view from, std::string_view to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each text differs from a good draft in one place, the empty one aside, so a refusal can be
    // laid to that place.
    const std::string cases[] = {
        good.substr(0, good.size() - 1),  // the last line cut short
        replaced("week draft 1", "week draft 2"),
        replaced("week\t7", "week\t22"),
        replaced("game\t9", "game\t2"),  // games out of order
        replaced("game\t9", "game\t15"),
        replaced("\t28\t1\t", "\t29\t1\t"),     // no such team
        replaced("Bears%09%25", "Bears%09%2"),  // an escape cut short
        replaced("\tplay\t", "\tpley\t"),
        "",
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(parseDraft(text)) << text;
    }
}

}  // namespace
}  // namespace linesmith::league
