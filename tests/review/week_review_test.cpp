// The week in review on a headless screen over a real FOOTBALL.DAT.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/number_format.h"
#include "league/ledger.h"
#include "league/record_device.h"
#include "league/season_changes.h"
#include "review/week_review.h"
#include "review_fixture.h"

namespace linesmith::review::testing {
namespace {

using console::kEnter;
using console::kEsc;
using console::kF10;
using console::kTab;

// Week 8 at a 10% vig, reviewed in week 9: a push with bet and play, a lost bet, a won
// bet and play, a play that won against the bet, a lost play, and a game with neither.
const std::vector<StoredGame> kWeek8 = {
    {2, 5, -3, 5, 100},    // BEARS -3 v EAGLES, 24-21: push
    {7, 13, -3.5, 2, 50},  // GIANTS -3.5, 24-21: the visitor covers, the bet on GIANTS lost
    {17, 1, 3, 9, 60},     // 49ERS +3 at COWBOYS (visitor's spread), 17-24: we won
    {28, 24, -7, 6, 20},   // CHIEFS -7, 31-10: the play on CHIEFS won, the bet on BILLS lost
    {3, 4, 2.5, 4, 0},     // COLTS +2.5, 10-14: the play on COLTS lost
    {9, 10, 0, 1, 0},      // no bet, no play, 20-20
};
const int kScores[][2] = {{24, 21}, {24, 21}, {17, 24}, {31, 10}, {10, 14}, {20, 20}};

const Season kEarlierWeeks{100, 5, {10, 1, 2, 7, 12}};

class WeekReviewTest : public ReviewTest {
  protected:
    // Scripts the settling of games [first, last) of kWeek8, the per-game menu answered with
    // Next Game after every game but the week's last.
    void settleWeek8(int first, int last) {
        for (int i = first; i < last; ++i) {
            scores(kScores[i][0], kScores[i][1]);
            if (i + 1 < static_cast<int>(kWeek8.size())) {
                term().type("n");
            }
        }
    }
};

TEST_F(WeekReviewTest, ReviewsAWeekGameByGameIntoEveryRecord) {
    storeWeek(8, 0.1f, kWeek8, kEarlierWeeks);
    startRun(9);
    term().key(kEnter);
    settleWeek8(0, 6);
    term().key(kF10);  // the final menu

    ASSERT_EQ(run(), Next::Quit) << dump();
    EXPECT_EQ(context().reviewState, league::kNothingToReview);
    EXPECT_EQ(context().weekTally.reviewed, 6);

    // The review marks, in the file and in memory.
    auto f = file();
    const std::string marks = "TLWLYY";
    for (int slot = 1; slot <= 6; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(f.readGame(slot).reviewMark, marks[static_cast<std::size_t>(slot - 1)]);
        EXPECT_EQ(model_->reviewMarks[static_cast<std::size_t>(slot)],
                  marks[static_cast<std::size_t>(slot - 1)]);
    }

    // Both teams of every game: spread record and points.
    struct TeamCase {
        int team;
        const char* spreadRecord;
        float pointsFor;
        float pointsAgainst;
    };
    const TeamCase teams[] = {
        {2, "3-2-1   ", 24, 21},  {5, "3-2-1   ", 21, 24},   // push
        {7, "3-3-0   ", 24, 21},  {13, "4-2-0   ", 21, 24},  // visitor covered
        {17, "3-3-0   ", 17, 24}, {1, "4-2-0   ", 24, 17},   // visitor covered
        {28, "4-2-0   ", 31, 10}, {24, "3-3-0   ", 10, 31},  // home covered
        {3, "3-3-0   ", 10, 14},  {4, "4-2-0   ", 14, 10},   // visitor covered
        {9, "3-2-1   ", 20, 20},  {10, "3-2-1   ", 20, 20},  // push without bet or play
        {6, "3-2-0   ", 0, 0},                               // did not play
    };
    for (const TeamCase& t : teams) {
        SCOPED_TRACE(t.team);
        const league::TeamRecord record = f.readTeam(t.team);
        EXPECT_EQ(record.spreadRecord, t.spreadRecord);
        EXPECT_EQ(record.stats.PTF, startPointsFor(t.team) + t.pointsFor);
        EXPECT_EQ(record.stats.PTA, startPointsAgainst(t.team) + t.pointsAgainst);
    }

    // Record 30: counters back to "00000000", the week's profit (-55 + 60 - 22) and pushes
    // kept, the week folded into the prior profit and the prior correct bets.
    f.readRecord(league::kWeekHeaderRecord);
    EXPECT_EQ(f.readTextField(0), "00000000");
    EXPECT_FLOAT_EQ(f.readNumber(1), -17.0f);
    EXPECT_FLOAT_EQ(f.readNumber(2), 83.0f);
    EXPECT_EQ(f.readNumber(3), 1.0f);
    EXPECT_EQ(f.readTextField(4), "1 80");
    EXPECT_EQ(f.readNumber(5), 1.0f);
    EXPECT_EQ(f.readNumber(6), 6.0f);

    // Record 45: the 4 games bet (the pushed one included), pushes, correct picks, 4 picks.
    f.readRecord(league::kSeasonTotalsRecord);
    EXPECT_EQ(f.readNumber(1), 14.0f);
    EXPECT_EQ(f.readNumber(2), 2.0f);
    EXPECT_EQ(f.readNumber(3), 3.0f);
    EXPECT_EQ(f.readNumber(4), 9.0f);
    EXPECT_EQ(f.readNumber(5), 16.0f);

    // The screen keeps the week's figures: 1 of 3 bets, 2 of 3 picks (66.6, not 66.7).
    EXPECT_EQ(text(17, 6, 35),
              "# Of Correct Bets: \xe2\x94\x82  1 \xe2\x94\x82 of \xe2\x94\x82  3 \xe2\x94\x82")
        << dump();
    EXPECT_EQ(text(19, 44, 27), "LSM Last Week % :  66.6 %  ");
    EXPECT_EQ(text(19, 6, 29), "P/L Last Week:      -$17.00  ");
    EXPECT_EQ(text(21, 6, 21), "P/L YTD:      +$83.00");
    // (7 + 2) of (12 - 2 + 3) picks over the season: the 2 earlier pushes are left out.
    EXPECT_EQ(text(21, 44, 29), "LSM Year To Date % :   69.2 %");
    EXPECT_EQ(text(24, 4, 15), "* Plus 1 Tie(s)");
    EXPECT_EQ(text(25, 3, 16), "** Plus 1 Tie(s)");
    EXPECT_EQ(text(15, 44, 34), "Picks: \xe2\x94\x82  4 \xe2\x94\x82  Games Reviewed:  6 ");
}

TEST_F(WeekReviewTest, AFullyReviewedWeekOpenedAgainShowsTheSeasonProfitOnce) {
    storeWeek(8, 0.1f, kWeek8, kEarlierWeeks);
    startRun(8);
    term().key(kEnter);
    settleWeek8(0, 6);
    term().key(kF10);
    ASSERT_EQ(run(), Next::Quit);
    const Bytes reviewed = leagueBytes();

    // Week 8 selected again: review state 2, nothing left to settle.
    startRun(8);
    EXPECT_EQ(context().reviewState, league::kWeekFullyReviewed);
    term().key(kEnter);
    ASSERT_EQ(run(), std::nullopt);
    EXPECT_EQ(text(19, 6, 29), "P/L This Week:      -$17.00  ") << dump();
    EXPECT_EQ(text(21, 6, 21), "P/L YTD:      +$83.00");
    // The season totals now hold the pushed pick, left out of the rate: still 9 of 13.
    EXPECT_EQ(text(21, 44, 29), "LSM Year To Date % :   69.2 %");
    EXPECT_EQ(text(25, 52, 14), std::string(14, ' '));
    EXPECT_EQ(leagueBytes(), reviewed);
}

TEST_F(WeekReviewTest, ResumedReviewEndsWhereAnUninterruptedOneDoes) {
    storeWeek(8, 0.1f, kWeek8, kEarlierWeeks);
    const Bytes stored = leagueBytes();

    startRun(9);
    term().key(kEnter);
    settleWeek8(0, 6);
    term().key(kF10);
    ASSERT_EQ(run(), Next::Quit);
    const Bytes uninterrupted = leagueBytes();

    // Two games settled, F10 while typing the third's scores.
    writeBytes(stored);
    startRun(9);
    term().key(kEnter);
    settleWeek8(0, 2);
    term().type("17");
    term().key(kF10);
    ASSERT_EQ(run(), Next::Quit);
    EXPECT_EQ(file().readGame(3).reviewMark, 'N');
    EXPECT_EQ(context().reviewState, league::kUnreviewedGames);

    // The next run offers game 3 first.
    startRun(9);
    EXPECT_EQ(context().weekTally.reviewed, 2);
    term().key(kEnter);
    ASSERT_EQ(run(), std::nullopt);
    EXPECT_EQ(text(2, 64, 9), "Game # 3 ") << dump();
    EXPECT_EQ(text(7, 12, 8), "COWBOYS ");

    startRun(9);
    term().key(kEnter);
    settleWeek8(2, 6);
    term().key(kF10);
    ASSERT_EQ(run(), Next::Quit);
    EXPECT_EQ(leagueBytes(), uninterrupted);
    EXPECT_EQ(context().reviewState, league::kNothingToReview);
}

// A store that refuses its nth replacement, as a full disk or a lost drive would.
class FailingStore : public platform::FolderSeasonFiles {
  public:
    // `allowed` stores work, then `failures` fail (every one by default), then all work.
    FailingStore(const fs::path& dir, int allowed, int failures = 1 << 30)
        : FolderSeasonFiles(dir), allowed_(allowed), failures_(failures) {}
    void replaceLeague(std::span<const std::uint8_t> bytes) override {
        if (allowed_-- <= 0 && failures_-- > 0) {
            throw league::LeagueFileError("Cannot write \"FOOTBALL.DAT\": disk full");
        }
        FolderSeasonFiles::replaceLeague(bytes);
    }

  private:
    int allowed_;
    int failures_;
};

TEST_F(WeekReviewTest, AGameThatCannotBeStoredLeavesTheFileAsBeforeIt) {
    storeWeek(8, 0.1f, kWeek8, kEarlierWeeks);
    const Bytes stored = leagueBytes();

    // One game settled, then quit: the reference.
    startRun(9);
    term().key(kEnter);
    settleWeek8(0, 1);
    term().key(kF10);
    ASSERT_EQ(run(), Next::Quit);
    const Bytes afterOneGame = leagueBytes();

    writeBytes(stored);
    startRun(9);
    term().key(kEnter);
    settleWeek8(0, 2);
    term().key(kEsc);  // given up
    FailingStore store(dir_, 1);
    EXPECT_THROW(reviewEntry(*session_, store), league::ChangeFailed);
    EXPECT_EQ(leagueBytes(), afterOneGame);
    EXPECT_FALSE(fs::exists(dir_ / "FOOTBALL.DAT.new"));
}

// A game that could not be stored says why and is offered again; trying again after the
// fault is gone stores it as if nothing had happened.
TEST_F(WeekReviewTest, AGameThatCannotBeStoredIsOfferedAgainUntilItIsStored) {
    storeWeek(8, 0.1f, kWeek8, kEarlierWeeks);
    const Bytes stored = leagueBytes();
    // The first game's scores in a run on the stored week, `then` the keys after them.
    const auto firstGame = [&](std::initializer_list<std::string_view> then) {
        writeBytes(stored);
        startRun(9);
        term().key(kEnter);
        scores(kScores[0][0], kScores[0][1]);
        term().keys(then);
    };
    firstGame({kF10});
    ASSERT_EQ(run(), Next::Quit);
    const Bytes afterOneGame = leagueBytes();

    firstGame({});
    FailingStore failing(dir_, 0);
    ASSERT_EQ(run(failing), std::nullopt);
    EXPECT_EQ(text(11, 18, 39), "ERROR: The Reviewed Game Was Not Stored") << dump();
    EXPECT_EQ(text(12, 18, 38), "Cannot write \"FOOTBALL.DAT\": disk full") << dump();
    EXPECT_EQ(text(14, 22, 17), " Enter  Try Again") << dump();
    EXPECT_EQ(text(14, 46, 13), " Esc  Give Up") << dump();
    EXPECT_EQ(leagueBytes(), stored);

    // A stray key, a try that fails again, one that works, then F10 at the game menu.
    firstGame({"x", kEnter, kEnter, kF10});
    FailingStore twice(dir_, 0, 2);
    EXPECT_EQ(run(twice), Next::Quit) << dump();
    EXPECT_EQ(leagueBytes(), afterOneGame);
}

// A failure after FOOTBALL.DAT took the game (the folder's flush after the rename) says the
// game was stored: trying again flushes again, giving up goes on with the review, and the
// ledger holds the game's result once either way.
TEST_F(WeekReviewTest, AFailureAfterTheGameWasStoredSaysSoAndKeepsIt) {
    struct FlushFailsOnce : platform::FolderSeasonFiles {
        using FolderSeasonFiles::FolderSeasonFiles;
        void replaceLeague(std::span<const std::uint8_t> bytes) override {
            FolderSeasonFiles::replaceLeague(bytes);
            if (!failed) {
                failed = true;
                throw league::LeagueFileNotFlushed(
                    "\"FOOTBALL.DAT\" was written, but its folder could not be flushed");
            }
        }
        bool failed = false;
    };
    storeWeek(8, 0.1f, kWeek8, kEarlierWeeks);
    const Bytes stored = leagueBytes();
    const auto firstGame = [&](std::initializer_list<std::string_view> then) {
        writeBytes(stored);
        fs::remove(dir_ / "LEDGER.CSV");
        startRun(9);
        term().key(kEnter);
        scores(kScores[0][0], kScores[0][1]);
        term().keys(then);
    };
    firstGame({kF10});
    ASSERT_EQ(run(), Next::Quit);
    const Bytes afterOneGame = leagueBytes();

    firstGame({});
    FlushFailsOnce shown(dir_);
    ASSERT_EQ(run(shown), std::nullopt);
    EXPECT_EQ(text(11, 18, 35), "ERROR: The Reviewed Game Was Stored") << dump();
    EXPECT_EQ(leagueBytes(), afterOneGame);

    for (const std::string_view answer : {kEnter, console::kEsc}) {
        firstGame({answer, kF10});
        FlushFailsOnce failing(dir_);
        EXPECT_EQ(run(failing), Next::Quit) << dump();
        EXPECT_EQ(leagueBytes(), afterOneGame);
        std::ifstream in(dir_ / "LEDGER.CSV", std::ios::binary);
        const league::Ledger rows =
            league::parseLedger(std::string{std::istreambuf_iterator<char>(in), {}});
        ASSERT_EQ(rows.games.size(), 1u);
        EXPECT_EQ(rows.games[0].kind, league::LedgerKind::Result);
    }
}

// The ledger takes each game's result before the league file does. A ledger with a row the
// program cannot read stops the game's store with its line, through the same offer to try
// again; mended, the try stores the game; given up, neither file has changed.
TEST_F(WeekReviewTest, ALedgerThatCannotBeReadStopsTheGameWithItsLine) {
    storeWeek(8, 0.1f, kWeek8, kEarlierWeeks);
    const Bytes stored = leagueBytes();
    const fs::path ledger = dir_ / "LEDGER.CSV";
    const std::string bad = std::string(league::kLedgerHeader) + "\nresult,8\n";
    const auto firstGame = [&](std::initializer_list<std::string_view> then) {
        writeBytes(stored);
        std::ofstream(ledger, std::ios::binary | std::ios::trunc) << bad;
        startRun(9);
        term().key(kEnter);
        scores(kScores[0][0], kScores[0][1]);
        term().keys(then);
    };
    const auto ledgerText = [&] {
        std::ifstream in(ledger, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };

    firstGame({kEsc});
    EXPECT_THROW(run(), league::ChangeFailed);
    EXPECT_EQ(leagueBytes(), stored);
    EXPECT_EQ(ledgerText(), bad);

    firstGame({});
    ASSERT_EQ(run(), std::nullopt);
    EXPECT_EQ(text(11, 18, 39), "ERROR: The Reviewed Game Was Not Stored") << dump();
    EXPECT_EQ(text(12, 18, 33), "LEDGER.CSV, line 2: 2 fields wher") << dump();

    // The line removed while the window waits, the try stores the game in both files.
    struct MendedOnSecondRead : platform::FolderSeasonFiles {
        explicit MendedOnSecondRead(const fs::path& dir) : FolderSeasonFiles(dir), inner(dir) {}
        struct Storage : league::LedgerStorage {
            explicit Storage(const fs::path& dir) : file(dir), path(dir / "LEDGER.CSV") {}
            std::optional<std::string> load() override {
                if (reads++ == 1) {
                    std::ofstream(path, std::ios::binary | std::ios::trunc)
                        << league::kLedgerHeader << "\n";
                }
                return file.load();
            }
            void writeFrom(std::uint64_t offset, std::string_view bytes) override {
                file.writeFrom(offset, bytes);
            }
            void replace(std::string_view bytes) override { file.replace(bytes); }
            std::string name() const override { return file.name(); }
            platform::FolderLedgerStorage file;
            fs::path path;
            int reads = 0;
        } inner;
        league::LedgerStorage& ledger() override { return inner; }
    };
    firstGame({kEnter, kF10});
    MendedOnSecondRead mended(dir_);
    EXPECT_EQ(run(mended), Next::Quit) << dump();
    EXPECT_NE(leagueBytes(), stored);
    const league::Ledger rows = league::parseLedger(ledgerText());
    ASSERT_EQ(rows.games.size(), 1u);
    EXPECT_EQ(rows.games[0].week, 8);
    EXPECT_EQ(rows.games[0].kind, league::LedgerKind::Result);
}

TEST_F(WeekReviewTest, SkippingTheOnlyUnreviewedGameOffersMainMenu) {
    std::vector<StoredGame> games = kWeek8;
    for (std::size_t i = 1; i < games.size(); ++i) {
        games[i].mark = 'Y';
    }
    storeWeek(8, 0.1f, games);
    const Bytes stored = leagueBytes();
    startRun(8);
    term().key(kEnter);
    scores(24, 21, "s");
    term().key("m");
    ASSERT_EQ(run(), Next::MainMenu) << dump();
    EXPECT_EQ(leagueBytes(), stored);
    EXPECT_EQ(context().reviewState, league::kUnreviewedGames);

    // Before "m": the final menu with Main Menu, and the confirmation window gone.
    startRun(8);
    term().key(kEnter);
    scores(24, 21, "s");
    ASSERT_EQ(run(), std::nullopt);
    EXPECT_EQ(text(25, 21, 52), " P  Print   Tab  % Statistics   M  Main Menu  F10 Qu") << dump();
    EXPECT_EQ(text(23, 16, 28), "Please enter your choice  P ");
    EXPECT_EQ(term().attrAt(23, 42), attributeOf(console::attr::kBlinkingKey));
    EXPECT_EQ(text(14, 23, 11), std::string(11, ' '));  // the confirmation window is gone
}

// The sheet as printed, line by line.
std::vector<std::string> sheetLines(const std::string& printed) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = printed.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(printed.substr(start, end - start));
    }
    return lines;
}

TEST_F(WeekReviewTest, PrintAtTheFinalMenuPrintsTheWeeksResults) {
    storeWeek(8, 0.1f, kWeek8, kEarlierWeeks);
    startRun(9);
    model_->weekDates[8] = 911020;
    term().key(kEnter);
    settleWeek8(0, 4);
    scores(10, 14, "s");
    scores(20, 20, "s");
    term().keys({"p", kF10});
    ASSERT_EQ(run(), Next::Quit) << dump();
    // From the week line on; the title above it is the betting summary's own. Each reviewed
    // game's final score and play come from the ledger, on the line under the game.
    constexpr std::size_t kFirst = 9;
    const std::vector<std::string> expected = {
        "      Week #: 8                                       Run On: 09/01/91",
        "",
        "      Games On: Sunday 10/20/91                       Time: 12:00 pm",
        "",
        "      # Bets Made: 4                                  Stake:     $230",
        "",
        "      Vig: 10 %                                       Exposure:    $253.00",
        "",
        "",
        "    GAME #     BET       TEAM      SPREAD      VS.      W/L/T      $ +/-",
        "    ------     ---       ----      ------      ---      -----      -----",
        "       1      $100     BEARS       - 3       EAGLES       T       +$0.00",
        "            Final: EAGLES 21  BEARS 24       Play: BEARS T",
        "       2       $50     GIANTS      - 3.5     DOLPHINS     L      -$55.00",
        "            Final: DOLPHINS 21  GIANTS 24    Play: None",
        "       3       $60     49ERS       + 3       COWBOYS      W      +$60.00",
        "            Final: 49ERS 24  COWBOYS 17      Play: 49ERS W",
        "       4       $20     BILLS       + 7       CHIEFS       L      -$22.00",
        "            Final: BILLS 10  CHIEFS 31       Play: CHIEFS W",
        "       5    No Bet",
        "",
        "       6    No Bet",
        "",
        "",
        "      Games Reviewed: 4 of 6 ",
        "",
        "      Bets      Won: 1  Lost: 2  Tied: 1              $ +/-:     -$17.00",
        "",
        "      LSM Plays Won: 2  Lost: 0  Tied: 1 ",
        "",
        "\f",
    };
    std::vector<std::string> lines = sheetLines(headless_->printer.printed());
    ASSERT_EQ(lines.size(), kFirst + expected.size());
    EXPECT_EQ(lines[4], "            Betting Summary");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + kFirst, lines.end()), expected);
    EXPECT_EQ(text(25, 21, 7), " P  Pri") << dump();  // the final menu is drawn again

    // The two games left, reviewed in a later visit: the week's totals go on from the header.
    startRun(9);
    model_->weekDates[8] = 911020;
    term().key(kEnter);
    settleWeek8(4, 6);
    term().keys({"p", kF10});
    ASSERT_EQ(run(), Next::Quit) << dump();
    lines = sheetLines(headless_->printer.printed());
    ASSERT_EQ(lines.size(), kFirst + expected.size());
    EXPECT_EQ(lines[33], "      Games Reviewed: 6 of 6 ");
    EXPECT_EQ(lines[35], expected[35 - kFirst]);
    EXPECT_EQ(lines[37], "      LSM Plays Won: 2  Lost: 1  Tied: 1 ");

    // Opened once the week was folded into the season: the bets still come from the games,
    // the plays' counts of the week are no longer kept, and no line claims them.
    startRun(9);
    model_->weekDates[8] = 911020;
    term().keys({kEnter, "p", kF10});
    ASSERT_EQ(run(), Next::Quit) << dump();
    lines = sheetLines(headless_->printer.printed());
    ASSERT_EQ(lines.size(), kFirst + expected.size() - 2);
    EXPECT_EQ(lines[20], expected[20 - kFirst]);
    EXPECT_EQ(lines[35], expected[35 - kFirst]);
    EXPECT_EQ(lines[36], "");
    EXPECT_EQ(lines[37], "\f");

    // A season without a ledger prints the games without their scores.
    fs::remove(dir_ / "LEDGER.CSV");
    startRun(9);
    model_->weekDates[8] = 911020;
    term().keys({kEnter, "p", kF10});
    ASSERT_EQ(run(), Next::Quit) << dump();
    lines = sheetLines(headless_->printer.printed());
    EXPECT_EQ(lines[20], expected[20 - kFirst]);
    EXPECT_EQ(lines[21], "");
}

// The sheet's money is the settlement's, in cents, at the vig each game was settled with.
TEST_F(WeekReviewTest, TheResultsSheetsMoneyIsTheSettlementsAtEachGamesVig) {
    struct Case {
        const char* what;
        int games;  // each a lost bet on the home team
        float bet;
        int beforeRerun;  // reviewed at 10 per cent before the week is run again at 0
        std::vector<std::string> gameMoney;
        std::string weekMoney;
    };
    const Case cases[] = {
        {"reviewed at 10 per cent, then run again at 0",
         2,
         100,
         1,
         {"-$110.00", "-$100.00"},
         "-$210.00"},
        {"eleven lost bets add up to the cent", 11, 3724, 11,
         std::vector<std::string>(11, "-$4,096.40"), "-$45,060.40"},
        {"the largest bet", 1, 99999, 1, {"-$109,998.90"}, "-$109,998.90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir_ / "LEDGER.CSV");
        std::vector<StoredGame> games;
        for (int g = 0; g < c.games; ++g) {
            games.push_back({2 * g + 1, 2 * g + 2, -3.5, 2, c.bet});  // 24-21: the visitor covers
        }
        storeWeek(8, 0.1f, games);
        auto review = [&](int from, int to, bool toTheEnd) {
            startRun(9);
            model_->weekDates[8] = 911020;
            term().key(kEnter);
            for (int g = from; g < to; ++g) {
                scores(24, 21);
                if (g + 1 < c.games) {
                    term().type("n");
                }
            }
            if (toTheEnd) {
                term().key("p");
            }
            term().key(kF10);
            ASSERT_EQ(run(), Next::Quit) << dump();
        };
        review(0, c.beforeRerun, c.beforeRerun == c.games);
        if (c.beforeRerun < c.games) {
            // The rerun's store keeps the reviewed games and writes the week's tag at 0.
            file().writeWeekTag(league::formatWeekTag(0, 8, 0));
            review(c.beforeRerun, c.games, true);
        }
        const std::vector<std::string> lines = sheetLines(headless_->printer.printed());
        ASSERT_GE(lines.size(), 20u + 2 * c.gameMoney.size());
        for (std::size_t g = 0; g < c.gameMoney.size(); ++g) {
            const std::string& line = lines[20 + 2 * g];
            EXPECT_EQ(line.substr(line.size() - c.gameMoney[g].size() - 1), " " + c.gameMoney[g])
                << "game " << g + 1 << ": " << line;
        }
        const auto week = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.starts_with("      Bets      Won:");
        });
        ASSERT_NE(week, lines.end());
        EXPECT_TRUE(week->ends_with(c.weekMoney)) << *week;
        // The screen's week agrees.
        EXPECT_EQ(text(19, 6, 14), "P/L Last Week:") << dump();
        EXPECT_NE(text(19, 6, 29).find(c.weekMoney), std::string::npos) << text(19, 6, 29);
    }
}

TEST_F(WeekReviewTest, PrintWithThePrinterOffGivesUpWithEscOverTheBlueScreen) {
    storeWeek(8, 0.1f, kWeek8, kEarlierWeeks);
    startRun(9);
    headless_->printer.setReady(false);
    term().key(kEnter);
    settleWeek8(0, 6);
    term().key("p");
    term().wait(30);
    term().keys({kEsc, kF10});
    ASSERT_EQ(run(), Next::Quit) << dump();
    EXPECT_TRUE(headless_->printer.printed().empty());
    EXPECT_EQ(text(23, 16, 28), "Please enter your choice  P ");
    // The window over rows 22 to 25 gave the key bar back.
    EXPECT_EQ(text(25, 21, 52), " P  Print   Tab  % Statistics   M  Main Menu  F10 Qu");
}

TEST_F(WeekReviewTest, LastRecordGoesStraightToTheFinalMenu) {
    // The current week reviewed to its end in the same week: no way back but F10.
    storeWeek(8, 0.1f, {kWeek8[0], kWeek8[1]});
    startRun(8);
    term().key(kEnter);
    scores(24, 21);
    term().key(kEnter);  // per-game menu after game 1
    scores(24, 21);
    term().keys({"m", "M"});
    ASSERT_EQ(run(), std::nullopt);
    EXPECT_EQ(text(25, 52, 14), "              ") << dump();
    EXPECT_EQ(text(23, 16, 28), "Please enter your choice  P ");
    EXPECT_EQ(headless_->speaker.frequencies().size(), 2u * 4u);  // two error beeps
    EXPECT_EQ(context().reviewState, league::kNothingToReview);
}

TEST_F(WeekReviewTest, EarlierGameShowsTheGameMenuEvenWhenLaterOnesAreReviewed) {
    std::vector<StoredGame> games = {kWeek8[0], kWeek8[1]};
    games[1].mark = 'L';
    storeWeek(8, 0.1f, games);
    startRun(9);
    term().key(kEnter);
    scores(24, 21);
    ASSERT_EQ(run(), std::nullopt);
    EXPECT_EQ(text(23, 26, 28), "Please enter your choice  N ") << dump();
    EXPECT_EQ(text(25, 32, 46), " Tab  % Statistics   N  Next Game  F10 Quit   ");

    startRun(9);
    term().key(kEnter);
    scores(24, 21);
    term().type("n");
    ASSERT_EQ(run(), std::nullopt);
    EXPECT_EQ(text(25, 52, 14), " M  Main Menu ") << dump();
}

// The reviewed week decides whether the teams' records and points change: week 17,
// reviewed on the next Sunday in week 18, still reaches them; a play-off week never does.
TEST_F(WeekReviewTest, TheReviewedWeekDecidesWhetherTeamRecordsChange) {
    struct Case {
        int storedWeek;
        int week;
        bool updates;
    };
    const Case cases[] = {{17, 17, true}, {17, 18, true}, {18, 18, false}, {21, 22, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedWeek) + " in " + std::to_string(c.week));
        SetUp();
        storeWeek(c.storedWeek, 0.1f, {kWeek8[1]});
        startRun(c.week);
        const Bytes before = leagueBytes();
        const Bytes teamsBefore(before.begin(), before.begin() + 28 * league::kLeagueRecordLength);
        term().key(kEnter);  // the week after the stored one: no warning box
        scores(24, 21);
        term().key(kF10);
        ASSERT_EQ(run(), Next::Quit) << dump();
        auto f = file();
        const Bytes after = leagueBytes();
        if (c.updates) {
            EXPECT_EQ(f.readTeam(7).spreadRecord, "3-3-0   ");
            EXPECT_EQ(f.readTeam(13).spreadRecord, "4-2-0   ");
            EXPECT_EQ(f.readTeam(7).stats.PTF, startPointsFor(7) + 24);
            EXPECT_EQ(f.readTeam(13).stats.PTA, startPointsAgainst(13) + 24);
        } else {
            EXPECT_EQ(Bytes(after.begin(), after.begin() + 28 * league::kLeagueRecordLength),
                      teamsBefore);
        }
        EXPECT_EQ(f.readGame(1).reviewMark, 'L');
        EXPECT_FLOAT_EQ(f.readHeader().priorProfit, -55.0f);
        EXPECT_EQ(f.readSeasonTotals().seasonBets, 1);
    }
}

TEST_F(WeekReviewTest, EscAndF10BeforeTheReview) {
    storeWeek(8, 0.1f, kWeek8);
    const Bytes stored = leagueBytes();
    struct Case {
        int week;
        std::vector<std::string_view> keys;
        Next expected;
    };
    const Case cases[] = {
        {9, {kEsc}, Next::MainMenu},          {9, {kF10}, Next::Quit},
        {10, {kEnter, kEsc}, Next::MainMenu}, {10, {kEnter, kF10}, Next::Quit},
        {9, {kEnter, kF10}, Next::Quit},  // F10 in the first score
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.week);
        startRun(c.week);
        for (std::string_view k : c.keys) {
            term().key(k);
        }
        EXPECT_EQ(run(), c.expected) << dump();
        EXPECT_EQ(leagueBytes(), stored);
    }
}

TEST_F(WeekReviewTest, WarningForAStoredWeekThatIsNotThisWeekOrTheOneBefore) {
    storeWeek(8, 0.1f, kWeek8);
    for (const int week : {10, 7}) {
        SCOPED_TRACE(week);
        startRun(week);
        term().keys({kEnter, "x"});
        ASSERT_EQ(run(), std::nullopt);
        EXPECT_EQ(text(9, 21, 34), "WARNING: You Will Review Week # 8.") << dump();
        const std::string weekLine = "This Is Week #" + console::numberText(week) + ".";
        EXPECT_EQ(text(11, 30, static_cast<int>(weekLine.size())), weekLine);
        EXPECT_EQ(text(13, 23, 33),
                  "\xe2\x97\x84\xe2\x94\x80\xe2\x94\x98 = Continue   Esc = Main Menu ");
        EXPECT_EQ(term().attrAt(9, 21),
                  attributeOf(console::attr::kWarningLabel));  // blinking bright white on blue
        EXPECT_EQ(term().attrAt(8, 19), attributeOf(console::attr::kBlueWindowFrame));
        // Effect 3 and effect 1, then the error beep for "x".
        const std::vector<int> tones = headless_->speaker.frequencies();
        ASSERT_GE(tones.size(), 2u);
        EXPECT_EQ(tones[tones.size() - 6], 400);
        EXPECT_EQ(tones[tones.size() - 5], 100);
    }
    // Enter goes on to the review; "This Week" would be wrong for week 10.
    startRun(10);
    term().keys({kEnter, kEnter});
    ASSERT_EQ(run(), std::nullopt);
    EXPECT_EQ(text(19, 44, 18), "LSM Last Week % : ") << dump();
}

TEST_F(WeekReviewTest, NoWarningForThisWeekOrTheWeekBefore) {
    storeWeek(8, 0.1f, kWeek8);
    for (const auto& [week, label] : {std::pair{9, "Last Week"}, std::pair{8, "This Week"}}) {
        SCOPED_TRACE(week);
        startRun(week);
        term().key(kEnter);
        ASSERT_EQ(run(), std::nullopt);
        EXPECT_EQ(text(19, 48, 9), label) << dump();
        EXPECT_EQ(text(19, 6, 13), std::string("P/L ") + label);
        EXPECT_EQ(text(2, 6, 9), "Week # 8 ");
        EXPECT_EQ(text(13, 6, 9), "Vig: 10 %");
        EXPECT_EQ(text(3, 28, 26), std::string(" ") + std::string(kSectionLabel));
        // Nothing settled and empty season totals: every rate 0.0, 0 of 0.
        EXPECT_EQ(text(19, 44, 25), std::string("LSM ") + label + " % :   0.0 %");
        EXPECT_EQ(text(21, 66, 7), "  0.0 %");
    }
}

// The bet and play lines (row 10, from column 11) for every code, and "Pick 'em".
TEST_F(WeekReviewTest, BetAndPlayLines) {
    struct Case {
        int code;
        float spread;
        const char* line;
        float bet = 50;
    };
    // BEARS at home, EAGLES visiting, a bet of 50 (or as given): a long bet moves " Pick 'em"
    // after the name rather than over its end.
    const Case cases[] = {
        {1, -3, "Bet:  None                          Play:  None"},
        {2, -3, "Bet:  $ 50  on BEARS    -3          Play:  None"},
        {3, -3, "Bet:  $ 50  on Eagles   + 3         Play:  None"},
        {4, -3, "Bet:  None                          Play: BEARS    -3"},
        {5, -3, "Bet:  $ 50  on BEARS    -3          Play: BEARS    -3"},
        {6, 2.5, "Bet:  $ 50  on Eagles   -2.5        Play: BEARS    + 2.5"},
        {7, 3, "Bet:  None                          Play: Eagles   + 3"},
        {8, 3, "Bet:  $ 50  on BEARS    -3          Play: Eagles   + 3"},
        {9, 3, "Bet:  $ 50  on Eagles   + 3         Play: Eagles   + 3"},
        {1, 0, "Bet:  None                          Play:  None"},
        {3, 0, "Bet:  $ 50  on Eagles    Pick 'em   Play:  None"},
        {7, 0, "Bet:  None                          Play: Eagles    Pick 'em"},
        {5, 0, "Bet:  $ 50  on BEARS     Pick 'em   Play: BEARS     Pick 'em"},
        {3, 0, "Bet:  $ 1000  on Eagles   Pick 'em  Play:  None", 1000},
        {8, 0, "Bet:  $ 99999  on BEARS    Pick 'em Play: Eagles    Pick 'em", 99999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        SCOPED_TRACE(c.spread);
        storeWeek(
            8, 0.1f,
            {{2, 5, c.spread, c.code, c.code == 1 || c.code == 4 || c.code == 7 ? 0.0f : c.bet}});
        startRun(9);
        term().key(kEnter);
        ASSERT_EQ(run(), std::nullopt);
        const std::string line = c.line;
        EXPECT_EQ(text(10, 11, static_cast<int>(line.size())), line) << dump();
        EXPECT_EQ(text(7, 12, 8), "BEARS   ");
        EXPECT_EQ(text(7, 51, 8), "Eagles  ");
        EXPECT_EQ(text(7, 28, 2), "0 ");
        EXPECT_TRUE(term().frame().cursorVisible);
    }
}

TEST_F(WeekReviewTest, FiguresAfterSingleGames) {
    struct Case {
        StoredGame game;
        int home;
        int visitor;
        const char* result;
        const char* weekRow;      // row 19 from column 6
        const char* correctBets;  // row 17, columns 25-40
    };
    const Case cases[] = {
        // A lost bet of 50 at 10%: -55.00.
        {kWeek8[1], 24, 21, " You Lost", "P/L Last Week:      -$55.00  ",
         "\xe2\x94\x82  0 \xe2\x94\x82 of \xe2\x94\x82  1 \xe2\x94\x82"},
        // A won bet of 50: +50.00.
        {{7, 13, -3.5, 2, 50},
         28,
         21,
         " You Won ",
         "P/L Last Week:      +$50.00  ",
         "\xe2\x94\x82  1 \xe2\x94\x82 of \xe2\x94\x82  1 \xe2\x94\x82"},
        // A push adds a note, not a decided bet.
        {kWeek8[0], 24, 21, "   Tie   ", "P/L Last Week:       +$0.00  ",
         "\xe2\x94\x82  0 \xe2\x94\x82 of \xe2\x94\x82  0 \xe2\x94\x82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        storeWeek(8, 0.1f, {c.game, kWeek8[5]});
        startRun(9);
        term().key(kEnter);
        scores(c.home, c.visitor);
        ASSERT_EQ(run(), std::nullopt);
        EXPECT_EQ(text(13, 36, 9), c.result) << dump();
        EXPECT_EQ(text(19, 6, 29), c.weekRow);
        EXPECT_EQ(text(17, 25, 16), c.correctBets);
        EXPECT_EQ(text(15, 75, 3), " 1 ");
        const bool push = std::string(c.result) == "   Tie   ";
        EXPECT_EQ(text(24, 4, 15), push ? "* Plus 1 Tie(s)" : std::string(15, ' '));
        EXPECT_EQ(term().attrAt(16, 41), push ? 159 : 23);
    }
}

TEST_F(WeekReviewTest, TabSwitchesTheViewAndTheNextGameStoresIt) {
    storeWeek(8, 0.1f, {kWeek8[1], kWeek8[2], kWeek8[5]});
    startRun(9);
    term().key(kEnter);
    scores(24, 21);
    term().key(kTab);
    ASSERT_EQ(run(), std::nullopt);
    EXPECT_EQ(context().statsView, 1);
    EXPECT_EQ(text(25, 37, 14), " $ Statistics ") << dump();
    EXPECT_EQ(text(19, 6, 29), "Player Last Week % :   0.0 % ");
    EXPECT_EQ(text(21, 6, 31), "Player Year To Date % :   0.0 %");
    EXPECT_EQ(file().readHeader().statsView, 0);  // not yet stored

    startRun(9);  // game 1 is settled; games 2 and 3 remain
    term().key(kEnter);
    scores(17, 24);
    term().key(kTab);
    term().key(kTab);
    term().key(kTab);
    term().type("n");
    term().key(kF10);
    ASSERT_EQ(run(), Next::Quit);
    EXPECT_EQ(context().statsView, 1);
    // Stored with game 3? No: the view reaches the file with the next settled game.
    EXPECT_EQ(file().readHeader().statsView, 0);
    EXPECT_EQ(file().readHeader().correctBets, 1);

    startRun(9);
    EXPECT_EQ(context().statsView, 0);
    context().statsView = 1;  // as a Tab in an earlier visit of this run leaves it
    term().key(kEnter);
    scores(20, 20);
    term().key(kF10);
    ASSERT_EQ(run(), Next::Quit);
    EXPECT_EQ(file().readHeader().statsView, 1);
    // Percent view: 1 of 2 bets this week (50.0), from empty season totals.
    EXPECT_EQ(text(19, 6, 28), "Player Last Week % :  50.0 %") << dump();
}

TEST_F(WeekReviewTest, ConfirmationAnswers) {
    storeWeek(8, 0.1f, {kWeek8[1], kWeek8[5]});
    startRun(9);
    term().key(kEnter);
    scores(24, 21, "x");
    ASSERT_EQ(run(), std::nullopt);
    EXPECT_EQ(text(14, 25, 31), "Scores Correct ?  (Yes/No/Skip)") << dump();
    EXPECT_EQ(term().attrAt(14, 44), attributeOf(console::attr::kBrightPanel));
    EXPECT_EQ(term().attrAt(14, 45), attributeOf(console::attr::kPanel));
    EXPECT_EQ(term().attrAt(16, 30), attributeOf(console::attr::kDarkened));

    // "n" goes back to the scores; Esc too; then the new scores are the ones settled.
    startRun(9);
    term().key(kEnter);
    scores(1, 2, "n");
    scores(3, 4);
    ASSERT_EQ(run(), std::nullopt);
    EXPECT_EQ(file().readGame(1).reviewMark, 'L');  // GIANTS -3.5 lost 3-4
    EXPECT_EQ(file().readTeam(7).stats.PTF, startPointsFor(7) + 3);
}

TEST_F(WeekReviewTest, ThreeDigitScoreStartsTheEntryAgain) {
    storeWeek(8, 0.1f, {kWeek8[1], kWeek8[5]});
    startRun(9);
    term().key(kEnter);
    term().type("123");  // the third digit wipes the field
    term().type("31");
    term().key(kEnter);
    term().key(kEnter);  // an empty visitor score is 0
    term().type("y");
    term().key(kF10);
    ASSERT_EQ(run(), Next::Quit) << dump();
    EXPECT_EQ(file().readTeam(7).stats.PTF, startPointsFor(7) + 31);
    EXPECT_EQ(file().readTeam(13).stats.PTF, startPointsFor(13));
}

TEST_F(WeekReviewTest, WithAMouse) {
    storeWeek(8, 0.1f, {kWeek8[1], kWeek8[5]});
    startRun(9, true);
    term().key(kEnter);
    term().click(12, 73);  // "2" on the keypad
    term().click(14, 73);  // "5"
    term().click(20, 75);  // Enter
    term().type("21");
    term().key(kEnter);
    term().click(14, 44);  // Yes
    term().click(25, 33);  // Tab
    term().click(25, 53);  // Next Game
    ASSERT_EQ(run(), std::nullopt);
    EXPECT_EQ(file().readGame(1).reviewMark, 'W') << dump();  // 25 - 3.5 > 21
    EXPECT_EQ(context().statsView, 1);
    EXPECT_EQ(text(2, 64, 9), "Game # 2 ");
    // The keypad is up again for the next game.
    EXPECT_EQ(term().charAt(11, 67), 201);
}

}  // namespace
}  // namespace linesmith::review::testing
