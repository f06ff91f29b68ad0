#include "flow/week_rules.h"

#include <gtest/gtest.h>

#include "flow/command_line.h"

namespace linesmith::flow {
namespace {

// The 1991 Sundays as the season tool writes them.
WeekDates seasonDates() {
    WeekDates d{};
    const std::int32_t regular[] = {910901, 910908, 910915, 910922, 910929, 911006,
                                    911013, 911020, 911027, 911103, 911110, 911117,
                                    911124, 911201, 911208, 911215, 911222};
    for (int w = 1; w <= 17; ++w) {
        d[static_cast<size_t>(w)] = regular[w - 1];
    }
    d[18] = 911229;
    d[19] = 920105;
    d[20] = 920112;
    d[21] = 920126;
    return d;
}

TEST(WeekRules, TodayNumberUsesTheTwoDigitYear) {
    EXPECT_EQ(league::yymmdd(1991, 6, 18), 910618);
    EXPECT_EQ(league::yymmdd(1991, 6, 17), 910617);
    EXPECT_LT(league::yymmdd(2026, 12, 23), kEarliestToday);  // 2000-2090 are refused
    EXPECT_EQ(league::yymmdd(1992, 1, 5), 920105);
}

TEST(WeekRules, DateTextValue) {
    EXPECT_EQ(dateTextValue("09/08/91"), 910908);
    EXPECT_EQ(dateTextValue("        "), 0);
    EXPECT_EQ(dateTextValue("MM/DD/YY"), 0);
    EXPECT_EQ(dateTextValue(""), 0);
}

TEST(WeekRules, Proposal) {
    struct Case {
        std::int32_t today;
        const char* lastConfirmed;
        Proposal expected;
    };
    const Case cases[] = {
        {910618, "        ", {"09/01/91", 1}},  // before the season: week 1
        {910901, "        ", {"09/01/91", 1}},  // on a Sunday
        {910902, "        ", {"09/08/91", 2}},  // a Monday without a confirmed Sunday
        {910909, "09/08/91", {"09/08/91", 2}},  // the Monday after the confirmed Sunday
        {910910, "09/08/91", {"09/15/91", 3}},  // a Tuesday: the next Sunday
        {910826, "08/25/91", {"09/01/91", 1}},  // the Monday after a Sunday before week 1
        {910912, "09/15/91", {"09/15/91", 3}},  // the next Sunday already confirmed
        {920113, "01/12/92", {"01/12/92", 20}},
        {920127, "01/26/92", {"MM/DD/YY", 22}},  // after the last week
    };
    for (const Case& c : cases) {
        EXPECT_EQ(proposeDate(c.today, seasonDates(), c.lastConfirmed), c.expected)
            << "today " << c.today << " last " << c.lastConfirmed;
    }
}

TEST(WeekRules, WeekTableAndTeams) {
    EXPECT_EQ(firstTableWeek(1), 1);
    EXPECT_EQ(firstTableWeek(2), 1);
    EXPECT_EQ(firstTableWeek(7), 6);
    EXPECT_EQ(firstTableWeek(20), 18);
    EXPECT_EQ(firstTableWeek(22), 18);
    const int teams[][2] = {{1, 28}, {17, 28}, {18, 8}, {19, 8}, {20, 4}, {21, 2}, {22, 0}};
    for (auto [week, n] : teams) {
        EXPECT_EQ(league::teamsInWeek(week), n) << "week " << week;
    }
    const int games[][2] = {{0, 14}, {1, 14}, {7, 11}, {14, 13},
                            {18, 4}, {19, 4}, {20, 2}, {21, 1}};
    for (auto [week, n] : games) {
        EXPECT_EQ(league::storedWeekGamesOf(week), n) << "week " << week;
    }
}

TEST(WeekRules, TallyOfStoredGames) {
    league::WeekTally tally;
    int state = league::kNothingToReview;
    tallyStoredGame(tally, state, 1, 0, 'Y');   // neither pick nor bet
    tallyStoredGame(tally, state, 4, 0, 'Y');   // pick only
    tallyStoredGame(tally, state, 7, 0, 'Y');   // pick only
    tallyStoredGame(tally, state, 2, 50, 'W');  // bet only
    tallyStoredGame(tally, state, 3, 25, 'L');  // bet only
    EXPECT_EQ(tally, (league::WeekTally{2, 2, 75, 5}));
    EXPECT_EQ(state, league::kNothingToReview);
    tallyStoredGame(tally, state, 9, 100, 'N');  // pick and bet, not reviewed
    EXPECT_EQ(tally, (league::WeekTally{3, 3, 175, 5}));
    EXPECT_EQ(state, league::kUnreviewedGames);
}

TEST(WeekRules, TallyOfAnEmptySlot) {
    // A slot of zeros (code 0) counts as a bet of its amount and as reviewed, never as a pick.
    league::WeekTally tally;
    int state = league::kNothingToReview;
    tallyStoredGame(tally, state, 0, 0, '\0');
    EXPECT_EQ(tally, (league::WeekTally{0, 1, 0, 1}));
    tallyStoredGame(tally, state, 0, 20, 'Y');
    EXPECT_EQ(tally, (league::WeekTally{0, 2, 20, 2}));
    EXPECT_EQ(state, league::kNothingToReview);
}

TEST(WeekRules, ConfirmedReviewState) {
    EXPECT_EQ(confirmedReviewState(0, 4, 4), 2);  // stored week again, all reviewed
    EXPECT_EQ(confirmedReviewState(1, 4, 4), 1);
    EXPECT_EQ(confirmedReviewState(1, 5, 4), 1);
    EXPECT_EQ(confirmedReviewState(1, 1, 17), 0);  // a new season
    EXPECT_EQ(confirmedReviewState(0, 1, 1), 2);
}

TEST(CommandLine, Options) {
    auto date = parseCommandLine({"--date", "1991-09-01"});
    EXPECT_EQ(date.action, CommandLine::Action::Run);
    EXPECT_EQ(date.fixedDate, (league::CalendarDate{1991, 9, 1}));
    EXPECT_EQ(parseCommandLine({"--date=1992-02-29"}).fixedDate,
              (league::CalendarDate{1992, 2, 29}));
    EXPECT_EQ(parseCommandLine({"--help"}).action, CommandLine::Action::Help);
    EXPECT_EQ(parseCommandLine({"--version"}).action, CommandLine::Action::Version);
    for (auto words : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"-x"}, {"--date"}, {"--date", "1991-02-29"}, {"--date", "91-9-1"}}) {
        EXPECT_EQ(parseCommandLine(words).action, CommandLine::Action::Usage) << words[0];
    }
    // Other words are kept in the command line text only.
    auto words = parseCommandLine({"season", "/S"});
    EXPECT_EQ(words.action, CommandLine::Action::Run);
    EXPECT_EQ(words.text, "season /S");
}

TEST(CommandLine, FanfareSilencedByTheLastTwoCharacters) {
    EXPECT_TRUE(fanfareSilenced("/S"));
    EXPECT_TRUE(fanfareSilenced("--date 1991-09-01 /s"));
    EXPECT_TRUE(fanfareSilenced("x/S"));
    EXPECT_FALSE(fanfareSilenced(""));
    EXPECT_FALSE(fanfareSilenced("/S "));
    EXPECT_FALSE(fanfareSilenced("S"));
    EXPECT_FALSE(fanfareSilenced("/Sx"));
}

}  // namespace
}  // namespace linesmith::flow
