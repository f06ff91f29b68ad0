// The shared in-memory state of one run: totals, the week context, the week's game slots
// and plays, the team states, the week dates and the review marks of the stored week.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "league/calendar.h"
#include "league/teams.h"

namespace linesmith::league {

// A team's six season-to-date totals in their stored order.
struct TeamStats {
    float RYF = 0;  // rushing yards gained
    float PYF = 0;  // passing yards gained
    float RYA = 0;  // rushing yards allowed
    float PYA = 0;  // passing yards allowed
    float PTF = 0;  // points scored
    float PTA = 0;  // points allowed

    friend bool operator==(const TeamStats&, const TeamStats&) = default;
};

// The six totals in their stored order: FOOTBALL.DAT's fields 1..6 of a team's record, the
// entry's lines 1..6, the columns of a totals file. Each has its short name (the column of
// export and import) and the entry's name for its line.
struct TotalName {
    std::string_view shortName;
    std::string_view entryName;
    float TeamStats::*field;
};
inline constexpr std::array<TotalName, 6> kTotals{{
    {"RYF", "Yards Rushing Offense", &TeamStats::RYF},
    {"PYF", "Yards Passing Offense", &TeamStats::PYF},
    {"RYA", "Yards Rushing Defense", &TeamStats::RYA},
    {"PYA", "Yards Passing Defense", &TeamStats::PYA},
    {"PTF", "Points Scored For", &TeamStats::PTF},
    {"PTA", "Points Scored Against", &TeamStats::PTA},
}};

// Each field added to the other's (the previous season's totals added to the current ones).
TeamStats operator+(const TeamStats& a, const TeamStats& b);

// Counts of the stored week gathered at start-up and updated by the review.
struct WeekTally {
    int picks = 0;     // games with a program pick (code 4 or more)
    int bets = 0;      // games with a bet (codes other than 1, 4 and 7)
    float stake = 0;   // sum of the bet amounts
    int reviewed = 0;  // games already reviewed (mark other than "N")

    friend bool operator==(const WeekTally&, const WeekTally&) = default;
};

// Review states of the stored week.
inline constexpr int kNothingToReview = 0;
inline constexpr int kUnreviewedGames = 1;
inline constexpr int kWeekFullyReviewed = 2;

// The values every section shares for the current run.
struct WeekContext {
    int week = 0;                  // selected week 1..21; 22 after the last scheduled week
    int defaultWeek = 0;           // proposed week; after confirmation equal to `week`
    std::string sundayDate;        // confirmed Sunday "MM/DD/YY"
    std::int32_t todayNumber = 0;  // system date YYMMDD
    float vig = 0;                 // vig of this run: 0.0 or 0.1
    float storedVig = 0;           // vig read from the week header
    int storedWeek = 0;            // week of the week header: last week whose games were run
    int statsView = 0;             // statistics view of the review: 1 percentages, 0 dollars
    bool includePriorSeason = false;
    int priorSeasonGames = 0;  // 30 when the previous season is included, else 0
    int teamsThisWeek = 28;    // 28, 8, 8, 4, 2; 0 in week 22
    int playoffTeamGames = 0;  // in the play-offs, the games count of every game's two teams
    int gamesThisWeek = 0;
    int gamesBeforeWeek = 0;   // games of all earlier weeks: offset of the week in the schedule
    int storedWeekGames = 14;  // game records of the stored week that are examined
    int reviewState = kNothingToReview;
    WeekTally weekTally;
};

// Slots of the week's games are 1..14; slot 0 exists and holds nothing.
inline constexpr int kGameSlots = 14;

// One of the week's games as it is run and then written as a game record.
struct GameSlot {
    std::int16_t home = 0;
    std::int16_t visitor = 0;
    float spread = 0;           // spread seen from the program's pick (game record field 2)
    float homeAdvantage = 0;    // home-field advantage in points
    float bet = 0;              // dollars; 0 when no bet
    std::int16_t gameCode = 0;  // PlayCode (1, 4, 7) + bet side (0, 1, 2)
    std::string betTeam;        // name of the side bet on
    std::string betOpponent;    // name of its opponent
    // Both methods' projected scores of the analysis the game was accepted on, kept for
    // the ledger: points per yard and sum of averages.
    float pointsPerYardVisitor = 0;
    float pointsPerYardHome = 0;
    float sumOfAveragesVisitor = 0;
    float sumOfAveragesHome = 0;
};

// One play of the program: the side played, its opponent, the spread seen from the side.
struct PlayEntry {
    std::string team;
    std::string opponent;
    float spread = 0;
};

// The week's plays in order (entries 1..count; entry 0 is unused).
struct PlayList {
    std::array<PlayEntry, kGameSlots + 1> entries{};
    int count = 0;

    // Appends a play; returns false (and changes nothing) when the list is full.
    bool add(const PlayEntry& play);
    void clear() { *this = PlayList{}; }
};

// Selection state of a team (or of a list position): also the colour its name is drawn in.
inline constexpr int kSelectable = 3;
inline constexpr int kTaken = 0;

// Everything start-up creates and every section shares. Index 0 of each table is unused.
struct LeagueModel {
    WeekContext context;
    std::array<GameSlot, kGameSlots + 1> gameSlots{};
    PlayList plays;
    std::array<int, kTeamCount + 1> teamStatus{};            // kSelectable or kTaken
    std::array<std::int32_t, kSeasonWeeks + 1> weekDates{};  // Sundays as YYMMDD
    std::array<char, kGameSlots + 1> reviewMarks{};          // first character of game field 6
    std::array<int, 7> entryColumns{};  // screen columns of the data entry lines
    TeamNames names;

    // Opening values: every team selectable, blank review marks, fresh context.
    LeagueModel();

    // Sets all 28 team states to kSelectable.
    void resetTeamStatus();
};

}  // namespace linesmith::league
