// The game code of a stored game: one number 1..9 that says which side the program played
// and which side the player bet. The play code (1 no play, 4 the home team, 7 the visitor)
// plus the bet side (0 none, 1 the home team, 2 the visitor):
//
//   code   1  2  3  4  5  6  7  8  9
//   play   -  -  -  H  H  H  V  V  V
//   bet    -  H  V  -  H  V  -  H  V
//
// A game played on the visitor (7..9) keeps the visitor's spread in its record; every other
// game keeps the home team's.
#pragma once

namespace linesmith::league {

// The side of a bet or of the program's play.
enum class Side : int { None = 0, Home = 1, Visitor = 2 };

inline constexpr int kFirstGameCode = 1;
inline constexpr int kLastGameCode = 9;
// The code of a game slot the week does not fill: a record of zeros.
inline constexpr int kEmptySlotCode = 0;

// Whether a number is one of the nine game codes.
constexpr bool isGameCode(int code) {
    return code >= kFirstGameCode && code <= kLastGameCode;
}

// The code of a play and a bet: 1 + 3 * play + bet.
constexpr int encodeGameCode(Side play, Side bet) {
    return 1 + 3 * static_cast<int>(play) + static_cast<int>(bet);
}

// A game code split into its play side ((code - 1) div 3) and bet side ((code - 1) mod 3).
// A code outside 1..9 decodes as no play and no bet.
struct DecodedGameCode {
    Side bet = Side::None;
    Side play = Side::None;
};
constexpr DecodedGameCode decodeGameCode(int gameCode) {
    if (!isGameCode(gameCode)) {
        return {};
    }
    return {static_cast<Side>((gameCode - 1) % 3), static_cast<Side>((gameCode - 1) / 3)};
}

// The spread seen from the other team. Negating a zero spread ("Pick 'Em") gives -0; adding
// 0 makes it a plain 0, so no sign bit reaches a stored or printed number.
constexpr float negatedSpread(float spread) {
    return -spread + 0.0f;
}

// Whether the record of a game with this code (7 and above) keeps the visitor's spread, the
// program having played the visitor, rather than the home team's.
constexpr bool storesVisitorSpread(int gameCode) {
    return gameCode >= 7;
}

// The home team's spread of a stored game: the stored spread, negated when the record keeps
// the visitor's.
constexpr float homeSpread(float storedSpread, int gameCode) {
    return storesVisitorSpread(gameCode) ? negatedSpread(storedSpread) : storedSpread;
}

}  // namespace linesmith::league
