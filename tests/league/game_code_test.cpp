#include "league/game_code.h"

#include <gtest/gtest.h>

#include <cmath>

namespace linesmith::league {
namespace {

constexpr Side N = Side::None;
constexpr Side H = Side::Home;
constexpr Side V = Side::Visitor;

// The nine codes: the program's play, the player's bet, and the home spread of a record
// whose stored spread is 3.
struct CodeCase {
    int code;
    Side play;
    Side bet;
    float homeSpreadOfStored3;
};
constexpr CodeCase kCodes[] = {
    {1, N, N, 3},  {2, N, H, 3},  {3, N, V, 3},   // no play: the home team's spread
    {4, H, N, 3},  {5, H, H, 3},  {6, H, V, 3},   // home play: the home team's spread
    {7, V, N, -3}, {8, V, H, -3}, {9, V, V, -3},  // visitor play: the visitor's spread
};

TEST(GameCode, TheNineCodes) {
    for (const CodeCase& c : kCodes) {
        const DecodedGameCode d = decodeGameCode(c.code);
        EXPECT_EQ(d.play, c.play) << c.code;
        EXPECT_EQ(d.bet, c.bet) << c.code;
        EXPECT_EQ(encodeGameCode(c.play, c.bet), c.code) << c.code;
        EXPECT_EQ(storesVisitorSpread(c.code), c.play == V) << c.code;
        EXPECT_EQ(homeSpread(3, c.code), c.homeSpreadOfStored3) << c.code;
    }
}

TEST(GameCode, CodesOutsideOneToNineDecodeAsNoPlayAndNoBet) {
    for (int code : {0, -5, 10, 12}) {
        EXPECT_EQ(decodeGameCode(code).play, N) << code;
        EXPECT_EQ(decodeGameCode(code).bet, N) << code;
    }
}

TEST(GameCode, NegatedPickEmIsPlainZero) {
    EXPECT_FALSE(std::signbit(negatedSpread(0.0f)));
    EXPECT_FALSE(std::signbit(homeSpread(0.0f, 8)));
    EXPECT_EQ(negatedSpread(-0.0f), 0.0f);
    EXPECT_EQ(negatedSpread(3.5f), -3.5f);
    EXPECT_EQ(negatedSpread(-21.5f), 21.5f);
}

}  // namespace
}  // namespace linesmith::league
