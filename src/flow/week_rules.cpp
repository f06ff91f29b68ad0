/*
 * Turns dates, week numbers and stored game codes into the values start-up works with, touching
 * neither screen nor file. proposeDate reads the last confirmed date through dateTextValue and
 * settles on a week, from which firstTableWeek derives the table's first line. The review state
 * passes through two functions: tallyStoredGame changes it game by game, confirmedReviewState once
 * a week is chosen.
 */
#include "flow/week_rules.h"

#include <algorithm>

#include "league/dates.h"
#include "league/game_code.h"
#include "league/league_file.h"
#include "league/schedule_file.h"

namespace linesmith::flow {

std::int32_t dateTextValue(std::string_view text) {
    // "01/27/91" gathers "91", "01", "27" and gives 910127, so dates compare in calendar order as
    // plain numbers.
    std::string digits;
    auto take = [&](size_t from) {
        for (size_t i = from; i < from + 2 && i < text.size(); ++i) {
            digits += text[i];
        }
    };
    take(6);
    take(0);
    take(3);
    std::int32_t value = 0;
    for (char c : digits) {
        if (c == ' ') {
            continue;
        }
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

Proposal proposeDate(std::int32_t today, const WeekDates& weekDates,
                     std::string_view lastConfirmed) {
    int found = 0;
    for (int w = 1; w <= league::kSeasonWeeks; ++w) {
        // The first match wins, which relies on the Sundays rising with the week number; element 0
        // is not looked at.
        if (weekDates[static_cast<size_t>(w)] >= today) {
            found = w;
            break;
        }
    }
    if (found == 0) {
        return {std::string(kNoDateText), league::kAfterLastWeek};
    }
    const std::int32_t sunday = weekDates[static_cast<size_t>(found)];
    const std::int32_t confirmed = dateTextValue(lastConfirmed);
    std::string confirmedText(lastConfirmed.substr(0, 8));
    // The date field reads single characters of the proposal by position, so a short text is
    // padded to the full eight.
    confirmedText.resize(8, ' ');
    if (sunday == confirmed) {
        return {confirmedText, found};
    }
    // Before week 1's Sunday there is no week before it to propose: week 0 does not exist.
    if (confirmed + 1 == today && found > 1) {
        return {confirmedText, found - 1};
    }
    return {league::dateText(sunday), found};
}

int firstTableWeek(int defaultWeek) {
    return std::clamp(defaultWeek, 2, 19) - 1;
}

void tallyStoredGame(league::WeekTally& tally, int& reviewState, int gameCode, float bet,
                     char reviewMark) {
    const league::DecodedGameCode decoded = league::decodeGameCode(gameCode);
    if (decoded.play != league::Side::None) {
        ++tally.picks;
    }
    // An empty slot is counted as a bet of its amount, as every code is but the three
    // without one; its amount is zero.
    if (decoded.bet != league::Side::None || gameCode == league::kEmptySlotCode) {
        ++tally.bets;
        tally.stake += bet;
    }
    // One "N" marks the whole week and no later game takes that back, so the order of the games
    // does not matter.
    if (reviewMark == league::kMarkNotReviewed) {
        reviewState = league::kUnreviewedGames;
    } else {
        ++tally.reviewed;
    }
}

int confirmedReviewState(int reviewState, int week, int storedWeek) {
    // The two conditions exclude each other: this one needs equal weeks, the next a stored week
    // other than 1.
    if (week == storedWeek && reviewState == league::kNothingToReview) {
        reviewState = league::kWeekFullyReviewed;
    }
    if (week == 1 && storedWeek != 1) {
        reviewState = league::kNothingToReview;
    }
    return reviewState;
}

}  // namespace linesmith::flow
