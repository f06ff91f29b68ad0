/*
 * Settles made-up games and compares the outcome, message, review mark, money and counters with
 * expected values, then checks what a settled game does to the two teams' records. The first tests
 * work on values alone; the last two run against a file in a temporary folder that is rebuilt
 * before each of them. There the cover result is handed to updateSpreadRecords, which changes the
 * spread text and the points of both teams. Reading the file back, by record and byte by byte,
 * shows what changed and what stayed.
 */
#include "review/settlement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "league/league_file.h"
#include "platform/posix_file.h"

namespace linesmith::review {
namespace {

enum class Outcome { homeCovers, visitorCovers, push };

// Home 24, visitor 21; the home spread sets who covers.
float homeSpreadFor(Outcome outcome) {
    // With the score fixed at 24-21, the home score plus the spread decides: 24 - 2 = 22 beats 21,
    // 24 - 3.5 = 20.5 falls short, and 24 - 3 = 21 ties.
    switch (outcome) {
        case Outcome::homeCovers:
            return -2;
        case Outcome::visitorCovers:
            return -3.5f;
        case Outcome::push:
            break;
    }
    return -3;
}

// One expected settlement. A won bet pays its 100, a lost one costs 100 * (1 + 0.1) = 110. The
// mark is W, L or T only for codes that carry a bet; codes 1, 4 and 7 give Y whatever the score. A
// push sets a push flag and leaves the decided flag false, so it stays out of the percentages.
struct Case {
    int code;
    Outcome outcome;
    const char* message;
    char mark;
    float profit;  // with a bet of 100 at a vig of 0.1
    bool correctBet, correctPick, betPush, pickPush, decidedBet, decidedPick;
};

constexpr Outcome H = Outcome::homeCovers;
constexpr Outcome V = Outcome::visitorCovers;
constexpr Outcome P = Outcome::push;

// code, outcome, message, mark, profit, correct bet, correct pick, bet push, pick push,
// decided bet, decided pick
const Case kCases[] = {
    {1, H, "No Action", 'Y', 0, false, false, false, false, false, false},
    {1, V, "No Action", 'Y', 0, false, false, false, false, false, false},
    {1, P, "   Tie   ", 'Y', 0, false, false, false, false, false, false},
    {2, H, " You Won ", 'W', 100, true, false, false, false, true, false},
    {2, V, " You Lost", 'L', -110, false, false, false, false, true, false},
    {2, P, "   Tie   ", 'T', 0, false, false, true, false, false, false},
    {3, H, " You Lost", 'L', -110, false, false, false, false, true, false},
    {3, V, " You Won ", 'W', 100, true, false, false, false, true, false},
    {3, P, "   Tie   ", 'T', 0, false, false, true, false, false, false},
    {4, H, "  I Won  ", 'Y', 0, false, true, false, false, false, true},
    {4, V, "  I Lost ", 'Y', 0, false, false, false, false, false, true},
    {4, P, "   Tie   ", 'Y', 0, false, false, false, true, false, false},
    {5, H, " We Won !", 'W', 100, true, true, false, false, true, true},
    {5, V, " We Lost ", 'L', -110, false, false, false, false, true, true},
    {5, P, "   Tie   ", 'T', 0, false, false, true, true, false, false},
    {6, H, "  I Won  ", 'L', -110, false, true, false, false, true, true},
    {6, V, " You Won ", 'W', 100, true, false, false, false, true, true},
    {6, P, "   Tie   ", 'T', 0, false, false, true, true, false, false},
    {7, H, " I Lost  ", 'Y', 0, false, false, false, false, false, true},
    {7, V, " I Won   ", 'Y', 0, false, true, false, false, false, true},
    {7, P, "   Tie   ", 'Y', 0, false, false, false, true, false, false},
    {8, H, " You Won ", 'W', 100, true, false, false, false, true, true},
    {8, V, " You Lost", 'L', -110, false, true, false, false, true, true},
    {8, P, "   Tie   ", 'T', 0, false, false, true, true, false, false},
    {9, H, " We Lost ", 'L', -110, false, false, false, false, true, true},
    {9, V, " We Won !", 'W', 100, true, true, false, false, true, true},
    {9, P, "   Tie   ", 'T', 0, false, false, true, true, false, false},
};

TEST(SettleGame, EveryCodeAndOutcome) {
    for (const Case& c : kCases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " outcome " +
                     std::to_string(static_cast<int>(c.outcome)));
        const float homeSpread = homeSpreadFor(c.outcome);
        // Codes 7 and up store the visitor's spread.
        const float stored = c.code >= 7 ? -homeSpread : homeSpread;
        // The score never changes, so the sign of the stored spread matters: code 9 with the
        // visitor covering passes +3.5. Taken as a home spread, that would make 27.5 against 21
        // and a home cover.
        const SettlementResult r = settleGame(24, 21, stored, c.code, 100, 0.1f);
        // The expected cover follows from the outcome alone, since who was bet or picked must not
        // affect which team covered.
        const int cover = c.outcome == H ? kHomeCovers : c.outcome == V ? kVisitorCovers : kPush;
        EXPECT_EQ(r.coverResult, cover);
        EXPECT_EQ(r.message, c.message);
        // Padding is part of the message. This also guards the table, where a wrongly padded text
        // would otherwise pass if the code had the same mistake.
        EXPECT_EQ(r.message.size(), 9u);
        EXPECT_EQ(r.reviewMark, c.mark);
        EXPECT_FLOAT_EQ(r.profitChange, c.profit);
        EXPECT_EQ(r.correctBet, c.correctBet);
        EXPECT_EQ(r.correctPick, c.correctPick);
        EXPECT_EQ(r.betPush, c.betPush);
        EXPECT_EQ(r.pickPush, c.pickPush);
        EXPECT_EQ(r.decidedBet, c.decidedBet);
        EXPECT_EQ(r.decidedPick, c.decidedPick);
    }
}

TEST(SettleGame, SpreadsAndVig) {
    // Pick 'em with a tied score is a push.
    EXPECT_EQ(settleGame(17, 17, 0, 2, 50, 0.1f).coverResult, kPush);
    // Without vig a lost bet costs the amount alone.
    EXPECT_FLOAT_EQ(settleGame(24, 21, -3.5f, 2, 100, 0).profitChange, -100);
    // A code 7 game storing +3 for the visitor means a home spread of -3: 24-21 pushes.
    EXPECT_EQ(settleGame(24, 21, 3, 7, 0, 0).coverResult, kPush);
    // The home team now wins by 4 and gives 3: 24 - 3 = 21 beats 20. The push above is what fixes
    // the sign, because 24 + 3 would have covered there.
    EXPECT_EQ(settleGame(24, 20, 3, 7, 0, 0).coverResult, kHomeCovers);
    // The same stored +3 under code 4 is the home team receiving 3.
    EXPECT_EQ(settleGame(20, 21, 3, 4, 0, 0).coverResult, kHomeCovers);
    // Codes outside 1..9 (an empty or damaged slot) settle as no action.
    for (int code : {0, 10, -5}) {
        // The home team covers and the bet is 100, so a code wrongly taken for a bet would show up
        // as a profit or a decided flag.
        const SettlementResult r = settleGame(24, 21, -2, code, 100, 0.1f);
        EXPECT_EQ(r.message, "No Action") << code;
        EXPECT_EQ(r.reviewMark, 'Y') << code;
        EXPECT_EQ(r.profitChange, 0) << code;
        EXPECT_FALSE(r.decidedBet || r.decidedPick) << code;
    }
    // A damaged slot's bet or vig of any size settles without overflowing (the sanitizer
    // build checks), as a loss of finite dollars.
    const float huge = std::numeric_limits<float>::max();
    // Each pair breaks plain float arithmetic in its own way: the largest float times 1.1
    // overflows in either sign, so does a large bet times a huge vig, and infinity is not finite
    // to begin with.
    for (auto [bet, vig] : {std::pair{huge, 0.1f}, std::pair{-huge, 0.1f}, std::pair{1e9f, huge},
                            std::pair{std::numeric_limits<float>::infinity(), 0.1f}}) {
        // 24 - 3.5 is below 21, so the code 2 bet is lost and the vig enters the amount.
        const SettlementResult r = settleGame(24, 21, -3.5f, 2, bet, vig);
        EXPECT_TRUE(std::isfinite(r.profitChange)) << bet << " " << vig;
    }
}

TEST(BumpRecordText, GrowthAndTies) {
    struct Bump {
        const char* before;
        RecordBump which;
        const char* after;
    };
    // The result is always 8 characters, padded with blanks on the right. Wins and losses may grow
    // to two digits, each using up a blank, while ties keep a single digit, so 9 goes to 0.
    const Bump cases[] = {
        {"3-2-0   ", RecordBump::Win, "4-2-0   "},
        {"9-2-0   ", RecordBump::Win, "10-2-0  "},
        {"9-3-0   ", RecordBump::Win, "10-3-0  "},
        {"3-9-1   ", RecordBump::Loss, "3-10-1  "},
        {"10-10-1 ", RecordBump::Loss, "10-11-1 "},
        {"2-2-9   ", RecordBump::Tie, "2-2-0   "},
        {"0-0-0   ", RecordBump::Tie, "0-0-1   "},
        {"0-0-0", RecordBump::Loss, "0-1-0   "},
        // Texts without both separators start again from 0-0-0.
        {"        ", RecordBump::Win, "1-0-0   "},
        {"garbage!", RecordBump::Loss, "0-1-0   "},
        {"", RecordBump::Tie, "0-0-1   "},
        {"\0\0\0\0\0\0\0\0", RecordBump::Win, "1-0-0   "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bumpRecordText(c.before, c.which), c.after) << '"' << c.before << '"';
    }
}

// A real FOOTBALL.DAT in a temporary folder.
class SpreadRecordsOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name keeps the folders of the two tests apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("linesmith-settle-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An interrupted run may have left its folder behind, and old records would spoil the
        // exact comparisons.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // 1440 zero bytes make 45 records of 32. The temporary stream closes at the end of the
        // statement, so the file is complete before it is opened below.
        std::ofstream(dir_ / "FOOTBALL.DAT", std::ios::binary)
            .write(std::string(1440, '\0').data(), 1440);
        league::LeagueFile file = platform::openLeagueFile(dir_);
        // The totals are nonzero and differ within a team, so a sum added to the wrong field
        // shows. The texts sit at the edges: 9 wins about to take a second digit, 9 ties about to
        // wrap.
        file.writeTeamTotals(2, {1000, 2000, 900, 1800, 200, 150});
        file.writeSpreadRecord(2, "9-3-0");
        file.writeTeamTotals(22, {1100, 2100, 1000, 1900, 180, 170});
        file.writeSpreadRecord(22, "2-2-9");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Reads through its own stream instead of LeagueFile, so changes outside the fields that were
    // meant to change are seen too.
    std::vector<char> bytes() const {
        std::ifstream in(dir_ / "FOOTBALL.DAT", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path dir_;
};

TEST_F(SpreadRecordsOnDisk, SettledGameChangesBothTeamsExactly) {
    const std::vector<char> before = bytes();
    {
        // The block ends the writing object's life, so the values checked below come from a newly
        // opened file.
        league::LeagueFile file = platform::openLeagueFile(dir_);
        const SettlementResult r = settleGame(24, 21, -2, 5, 100, 0.1f);  // home covers
        updateSpreadRecords(file, 2, 22, 24, 21, r.coverResult);
    }
    league::LeagueFile file = platform::openLeagueFile(dir_);
    const league::TeamRecord home = file.readTeam(2);
    const league::TeamRecord visitor = file.readTeam(22);
    EXPECT_EQ(home.spreadRecord, "10-3-0  ");
    // Points for and against are added to the old totals: 200 + 24 and 150 + 21 here. The visitor
    // gets the same score the other way round, 180 + 21 and 170 + 24.
    EXPECT_EQ(home.stats, (league::TeamStats{1000, 2000, 900, 1800, 224, 171}));
    EXPECT_EQ(visitor.spreadRecord, "2-3-9   ");
    EXPECT_EQ(visitor.stats, (league::TeamStats{1100, 2100, 1000, 1900, 201, 194}));

    // Only the text field and fields 5 and 6 of records 2 and 22 changed.
    const std::vector<char> after = bytes();
    // The loop indexes both vectors by one size, so a difference must stop the test here.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::size_t record = i / 32 + 1;
        const std::size_t offset = i % 32;
        // A team record is 8 bytes of text and six 4-byte floats. Fields 1 to 4 fill bytes 8 to
        // 23, which settling must leave alone; fields 5 and 6 start at 24.
        const bool mayChange = (record == 2 || record == 22) && (offset < 8 || offset >= 24);
        if (!mayChange) {
            EXPECT_EQ(after[i], before[i]) << "record " << record << " byte " << offset;
        }
    }
}

TEST_F(SpreadRecordsOnDisk, PushAddsATieAndInvalidTeamsTouchNothingElse) {
    league::LeagueFile file = platform::openLeagueFile(dir_);
    updateSpreadRecords(file, 2, 22, 24, 21, kPush);
    EXPECT_EQ(file.readTeam(2).spreadRecord, "9-3-1   ");
    EXPECT_EQ(file.readTeam(22).spreadRecord, "2-2-0   ");  // nine ties and one more show 0

    // Taken after the push, so that the comparison covers only the call with two invalid teams.
    const std::vector<char> before = bytes();
    updateSpreadRecords(file, 31, 0, 24, 21, kHomeCovers);  // a damaged game record
    EXPECT_EQ(bytes(), before);
    // Each team number is judged by itself: 45 as the visitor does not keep team 2 from getting
    // its win.
    updateSpreadRecords(file, 2, 45, 10, 3, kHomeCovers);  // one team is still real
    EXPECT_EQ(file.readTeam(2).spreadRecord, "10-3-1  ");
    // 200 at the start, 24 from the push and 10 from this game; the call with invalid teams added
    // nothing.
    EXPECT_EQ(file.readTeam(2).stats.PTF, 234);
}

}  // namespace
}  // namespace linesmith::review
