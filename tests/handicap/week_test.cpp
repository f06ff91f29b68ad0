// Whole weeks handicapped on a headless screen over real season files: week 1 of the 1991
// schedule from the main menu through the data entry of all 28 teams to the plays screen,
// the stored week run again, the short weeks 7 and 14, a play-off week, and one game with
// the mouse.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../script_terminal.h"
#include "../week_one_plan.h"
#include "console/hotspots.h"
#include "console/number_format.h"
#include "entry/data_entry.h"
#include "flow/flow.h"
#include "handicap/handicap.h"
#include "handicap/pick.h"
#include "handicap_fixture.h"
#include "league/ledger.h"
#include "league/memory_season_files.h"
#include "league/record_device.h"
#include "league/season_changes.h"
#include "platform/season_folder.h"
#include "reports/betting_summary.h"
#include "review/review_entry.h"
#include "review/settlement.h"
#include "tools/season_tools/ledger_report.h"
#include "tools/season_tools/season_commands.h"

namespace linesmith::handicap::testing {
namespace {

using console::kDown;
using console::kF1;
using console::kF3;

using linesmith::testing::ScriptTerminal;

// One run of the whole program on the test's season folder, with the sections wired as
// the program wires them.
struct ProgramRun {
    explicit ProgramRun(const fs::path& dir)
        : system(dir), session(console, model, std::make_shared<platform::FolderSeasonFiles>(dir)) {
        terminal.setMouseAvailable(false);
        sections.dataEntry = entry::runDataEntry;
        sections.gameSelection = runGameSelection;
        sections.rerun = runWeekGames;
        sections.review = review::runReview;
    }
    // Runs until the program ends (its result) or waits for input the script does not hold.
    std::optional<flow::RunResult> go() {
        try {
            return flow::runProgram(session, sections, flow::RunOptions{"/S"});
        } catch (const platform::ScriptExhausted&) {
            return std::nullopt;
        }
    }
    std::string text(int r, int col, int width) const {
        std::string out;
        for (int c = col; c < col + width; ++c) {
            out += static_cast<char>(console.screen().readChar(r, c));
        }
        return out;
    }
    std::string dump() {
        console.present();
        return terminal.dump();
    }

    ScriptTerminal terminal;
    platform::HeadlessSpeaker speaker{terminal.clock()};
    platform::HeadlessPrinter printer{terminal.clock()};
    platform::FolderSystem system;
    console::Console console{terminal, speaker, printer, system};
    league::LeagueModel model;
    Session session;
    Sections sections;
};

using linesmith::testing::GamePlan;
using linesmith::testing::kWeekOne;

// The totals typed for team t: all different, every one at most four digits.
league::TeamStats typedTotals(int t) {
    const auto f = static_cast<float>(t);
    return {1000 + 37 * f,
            2000 + 23 * f,
            1700 - 29 * f,
            2300 - 17 * f,
            150 + 7 * (f - 14) * (f - 14) / 10,
            260 - 3 * f};
}
std::vector<std::string> totalsAsTyped(int t) {
    const league::TeamStats s = typedTotals(t);
    std::vector<std::string> out;
    for (float v : {s.RYF, s.PYF, s.RYA, s.PYA, s.PTF, s.PTA}) {
        out.push_back(std::to_string(static_cast<int>(v)));
    }
    return out;
}
// What a typed value reads back as: the digits typed.
league::TeamStats totalsStored(int t) {
    const std::vector<std::string> typed = totalsAsTyped(t);
    return {std::stof(typed[0]), std::stof(typed[1]), std::stof(typed[2]),
            std::stof(typed[3]), std::stof(typed[4]), std::stof(typed[5])};
}

void typeLine(platform::HeadlessTerminal& t, std::string_view text) {
    t.type(text);
    t.key(kEnter);
}

// The keys of one game from its spread question to Next Game.
void scriptGame(platform::HeadlessTerminal& t, const GamePlan& g) {
    typeLine(t, g.spread);
    t.key(kEnter);
    typeLine(t, g.homeField);
    t.key(kEnter);
    if (!g.betSide.empty()) {
        t.keys({"b", g.betSide});
        typeLine(t, g.amount);
    }
    t.key("n");
}

// A game as the program should have stored it: the pick of its matchup, the spread from
// the pick's side, the bet side added to the code.
struct ExpectedGame {
    int home = 0;
    int visitor = 0;
    float spread = 0;
    float homeField = 0;
    float bet = 0;
    int code = 0;
    PlayCode play = PlayCode::NoPlay;
};
ExpectedGame expectedGame(const league::ScheduleGame& game,
                          const std::function<league::TeamStats(int)>& totals,
                          const GamePlan& plan) {
    Matchup m;
    m.visitor.number = game.visitor;
    m.home.number = game.home;
    m.visitor.stats = totals(game.visitor);
    m.home.stats = totals(game.home);
    m.visitor.gamesPlayed = game.visitorGamesBefore + 1;
    m.home.gamesPlayed = game.homeGamesBefore + 1;
    m.visitorSpread = -(plan.spread.empty() ? 0.0f : std::stof(plan.spread)) + 0.0f;
    m.homeFieldAdvantage = plan.homeField.empty() ? 0.0f : std::stof(plan.homeField);
    ExpectedGame e;
    e.home = game.home;
    e.visitor = game.visitor;
    e.play = computePick(m).playCode;
    e.spread = e.play == PlayCode::Visitor ? m.visitorSpread : -m.visitorSpread + 0.0f;
    e.homeField = m.homeFieldAdvantage;
    e.bet = plan.amount.empty() ? 0.0f : std::stof(plan.amount);
    e.code = static_cast<int>(e.play) + (plan.betSide.empty() ? 0 : std::stoi(plan.betSide));
    return e;
}

Bytes expectedGameBytes(const ExpectedGame& e) {
    return gameRecordBytes(static_cast<float>(e.home), static_cast<float>(e.visitor), e.spread,
                           e.homeField, e.bet, static_cast<float>(e.code));
}

void putRecord(Bytes& file, int number, const Bytes& record) {
    std::copy(record.begin(), record.end(),
              file.begin() + static_cast<std::ptrdiff_t>((number - 1) * 32));
}
void putNumber(Bytes& file, int number, int field, float value) {
    const league::MbfBytes b = league::toMbf(value);
    std::copy(b.begin(), b.end(),
              file.begin() + static_cast<std::ptrdiff_t>((number - 1) * 32 + 4 + 4 * field));
}

class WeekTest : public HandicapTest {
  protected:
    std::vector<league::ScheduleGame> schedule(int week) const {
        league::ScheduleFile file = platform::openScheduleFile(dir_);
        std::vector<league::ScheduleGame> games;
        for (int g = 1; g <= league::gamesInWeek(week); ++g) {
            games.push_back(file.scheduleGame(week, g));
        }
        return games;
    }
    // From the date screen to the main menu: the proposed date (09/01/91, week 1), its
    // week, Yes, the vig (offered as stored: Esc turns a fresh season's 0 into 10 per cent,
    // Enter keeps the 10 per cent a stored week left), and No to the previous season.
    static void toMainMenu(platform::HeadlessTerminal& t, bool switchVig = true) {
        t.keys({kEnter, kEnter, kEnter});
        if (switchVig) {
            t.key(kEsc);
        }
        t.keys({kEnter, kDown, kEnter});
    }
    // The first run of week 1: data entry of all 28 teams, then the 14 games (or the first
    // `games` of them).
    void scriptWeekOne(platform::HeadlessTerminal& t, std::size_t games = kWeekOne.size()) {
        toMainMenu(t);
        t.keys({kF1, kF1, kEnter});  // Data Section, Data Entry, its intro box
        for (int team = 1; team <= league::kTeamCount; ++team) {
            t.type(std::string(1, console::teamLetter(team)));
            for (const std::string& value : totalsAsTyped(team)) {
                typeLine(t, value);
            }
            t.key(kEnter);  // the data are correct
        }
        t.key(kEnter);  // the game selection intro box
        for (std::size_t g = 0; g < games; ++g) {
            t.type(std::string(1, static_cast<char>('a' + g)));
            t.key(kEnter);
            scriptGame(t, kWeekOne[g]);
        }
    }
};

TEST_F(WeekTest, WeekOneFromTheMainMenuToThePlaysScreenAndTheLeagueFileAfterwards) {
    const Bytes before = leagueBytes();
    ProgramRun r(dir_);
    scriptWeekOne(r.terminal);
    ASSERT_FALSE(r.go());
    ASSERT_EQ(r.text(2, 25, 25), "That's The Last Game ... ") << r.dump();

    const std::vector<league::ScheduleGame> games = schedule(1);
    std::vector<ExpectedGame> expected;
    for (std::size_t g = 0; g < games.size(); ++g) {
        expected.push_back(expectedGame(games[g], totalsStored, kWeekOne[g]));
    }
    // The plays screen lists the plays in the order of the games.
    int row = 6;
    for (const ExpectedGame& e : expected) {
        if (e.play == PlayCode::NoPlay) {
            continue;
        }
        const int team = e.play == PlayCode::Visitor ? e.visitor : e.home;
        const int other = e.play == PlayCode::Visitor ? e.home : e.visitor;
        const std::string name = std::string(league::fixedTeamName(team));
        const std::string shownName = e.play == PlayCode::Visitor ? league::titleCase(name) : name;
        EXPECT_EQ(r.text(row, 21, 8), shownName) << "row " << row << "\n" << r.dump();
        const std::string opponent = std::string(league::fixedTeamName(other));
        EXPECT_EQ(r.text(row, 45, 8),
                  e.play == PlayCode::Visitor ? opponent : league::titleCase(opponent));
        ++row;
    }
    EXPECT_EQ(r.text(4, 18, 12), "There Are " + console::numberText(row - 6).substr(0, 2))
        << r.dump();
    EXPECT_EQ(r.text(row + 1, 56, 11), "GOOD LUCK!!");
    EXPECT_GE(row - 6, 1) << "the week should hold at least one play";

    // FOOTBALL.DAT byte for byte: the totals typed, the 14 games, the header; the date
    // record is week selection's.
    Bytes want = before;
    for (int team = 1; team <= league::kTeamCount; ++team) {
        const league::TeamStats s = totalsStored(team);
        const float fields[] = {s.RYF, s.PYF, s.RYA, s.PYA, s.PTF, s.PTA};
        for (int f = 1; f <= 6; ++f) {
            putNumber(want, team, f, fields[f - 1]);
        }
    }
    putRecord(want, league::kDateRecord, record(league::kDateRecord));
    for (std::size_t g = 0; g < expected.size(); ++g) {
        putRecord(want, league::kFirstGameRecord + static_cast<int>(g),
                  expectedGameBytes(expected[g]));
    }
    Bytes header(before.begin() + 29 * 32, before.begin() + 30 * 32);
    std::copy_n("00000000", 8, header.begin());
    std::fill_n(header.begin() + 8, 4, 0);
    std::fill_n(header.begin() + 16, 4, 0);
    std::copy_n("1 10", 4, header.begin() + 20);
    std::fill_n(header.begin() + 24, 4, 0);
    putRecord(want, league::kWeekHeaderRecord, header);
    const Bytes got = leagueBytes();
    ASSERT_EQ(got.size(), want.size());
    for (int rec = 1; rec <= league::kLeagueRecordCount; ++rec) {
        EXPECT_EQ(record(rec), Bytes(want.begin() + (rec - 1) * 32, want.begin() + rec * 32))
            << "record " << rec;
    }
}

TEST_F(WeekTest, TheStoredWeekRunAgainKeepsChangesAndCancelsBets) {
    {
        ProgramRun first(dir_);
        scriptWeekOne(first.terminal);
        first.terminal.keys({"c", kEnter});  // Continue, then the exit screen's Enter
        const std::optional<flow::RunResult> result = first.go();
        ASSERT_TRUE(result) << first.dump();
        EXPECT_EQ(result->status, 0);
    }
    const Bytes firstWeek = leagueBytes();

    // Game 1 as stored (bet kept), game 2's bet moved to the home team and raised to 80,
    // game 5's bet cancelled, game 3 handicapped with another spread; the rest as stored.
    std::vector<GamePlan> rerun = kWeekOne;
    for (GamePlan& g : rerun) {
        g.betSide.clear();
        g.amount.clear();
    }
    rerun[1] = {"3.5", "2", "1", "80"};
    rerun[2] = {"-0.5", "", "", ""};
    auto scriptRerun = [&](platform::HeadlessTerminal& t, std::size_t games) {
        toMainMenu(t, false);
        t.keys({kF3, kEnter});
        for (std::size_t g = 0; g < games; ++g) {
            if (g == 4) {
                typeLine(t, rerun[g].spread);
                t.key(kEnter);
                typeLine(t, rerun[g].homeField);
                t.keys({kEnter, "b", "c", "n"});
            } else {
                scriptGame(t, rerun[g]);
            }
        }
    };

    {
        // The first game's spread question shows the stored spread.
        ProgramRun look(dir_);
        toMainMenu(look.terminal, false);
        look.terminal.keys({kF3, kEnter});
        ASSERT_FALSE(look.go());
        EXPECT_EQ(look.text(8, 15, 37), "What Is The Spread For The BEARS   ? ") << look.dump();
        EXPECT_EQ(look.text(8, 62, 5), "{-3 }");
        EXPECT_EQ(look.text(22, 21, 8), "Vikings ");
        EXPECT_EQ(look.text(2, 19, 39), " * * * *       GAME # 1        * * * * ");
    }
    {
        // Up to the menu of the last game: the week's total is the stored stake 190
        // (100 + 50 + 25 + 10 + 5) with game 2 up by 30 and game 5 down by 25.
        ProgramRun partial(dir_);
        scriptRerun(partial.terminal, 13);
        typeLine(partial.terminal, rerun[13].spread);
        partial.terminal.key(kEnter);
        typeLine(partial.terminal, rerun[13].homeField);
        partial.terminal.key(kEnter);
        ASSERT_FALSE(partial.go());
        EXPECT_EQ(partial.text(19, 1, 33), " $ Bet This Week:   $ 195 ( 195 )") << partial.dump();
        EXPECT_EQ(partial.text(17, 1, 30), " Bet:  $ 5      Team: 49ers   ");
        EXPECT_EQ(partial.text(1, 55, 11), "Game #  14 ");
        EXPECT_EQ(leagueBytes(), firstWeek) << "nothing is written before the last game";
    }
    {
        // The 13 games confirmed are offered back.
        ProgramRun look(dir_);
        toMainMenu(look.terminal, false);
        look.terminal.keys({kF3, kEnter});
        ASSERT_FALSE(look.go());
        EXPECT_EQ(look.text(11, 27, 29), "Resume The 13 Games Entered ?") << look.dump();
    }

    // Resumed: only game 14 is left, and the week's total is where it stood.
    ProgramRun second(dir_);
    toMainMenu(second.terminal, false);
    second.terminal.keys({kF3, kEnter, kEnter});
    scriptGame(second.terminal, rerun[13]);
    ASSERT_FALSE(second.go());
    ASSERT_EQ(second.text(2, 25, 25), "That's The Last Game ... ") << second.dump();

    const std::vector<league::ScheduleGame> games = schedule(1);
    Bytes want = firstWeek;
    putRecord(want, league::kDateRecord, record(league::kDateRecord));
    for (std::size_t g = 0; g < games.size(); ++g) {
        GamePlan plan = rerun[g];
        // Unchanged bets stay as stored.
        if (g != 1 && g != 4) {
            plan.betSide = kWeekOne[g].betSide;
            plan.amount = kWeekOne[g].amount;
        }
        const ExpectedGame e = expectedGame(games[g], totalsStored, plan);
        EXPECT_EQ(record(league::kFirstGameRecord + static_cast<int>(g)), expectedGameBytes(e))
            << "game " << g + 1;
        putRecord(want, league::kFirstGameRecord + static_cast<int>(g), expectedGameBytes(e));
    }
    const Bytes got = leagueBytes();
    for (int rec = 1; rec <= league::kLeagueRecordCount; ++rec) {
        EXPECT_EQ(record(rec), Bytes(want.begin() + (rec - 1) * 32, want.begin() + rec * 32))
            << "record " << rec;
    }
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A run ended after three confirmed games, by F10 or by a signal, keeps them in the week's
// draft: the next game selection offers them back, YES carries on at game 4, and the week
// stored is byte for byte the week of a run that never stopped.
TEST_F(WeekTest, GamesConfirmedBeforeAQuitAreResumedAndStoredAsEntered) {
    const fs::path data = fs::path(LINESMITH_SOURCE_DIR) / "data";
    const fs::path whole = dir_.string() + "-whole";
    fs::remove_all(whole);
    tools::makeFreshSeason(whole, data, false);
    {
        ProgramRun r(whole);
        scriptWeekOne(r.terminal);
        r.terminal.keys({"c", kEnter});
        ASSERT_TRUE(r.go()) << r.dump();
    }
    const std::string wantLeague = fileText(whole / "FOOTBALL.DAT");
    const std::string wantLedger = fileText(whole / "LEDGER.CSV");
    fs::remove_all(whole);

    for (const bool signal : {false, true}) {
        SCOPED_TRACE(signal ? "a signal" : "F10");
        fs::remove_all(dir_);
        tools::makeFreshSeason(dir_, data, false);
        const Bytes fresh = leagueBytes();
        {
            ProgramRun r(dir_);
            scriptWeekOne(r.terminal, 3);
            if (signal) {
                r.terminal.signalWhenIdle = true;
            } else {
                r.terminal.keys({kF10, kEnter});
            }
            ASSERT_TRUE(r.go()) << r.dump();
        }
        // Nothing of the week reached FOOTBALL.DAT or the ledger.
        const Bytes quit = leagueBytes();
        ASSERT_EQ(quit.size(), fresh.size());
        EXPECT_EQ(Bytes(quit.begin() + 29 * 32, quit.end()),
                  Bytes(fresh.begin() + 29 * 32, fresh.end()));
        EXPECT_FALSE(fs::exists(dir_ / "LEDGER.CSV"));
        ASSERT_TRUE(fs::exists(dir_ / "DRAFT.DAT"));

        {
            ProgramRun look(dir_);
            toMainMenu(look.terminal);
            look.terminal.keys({console::kF2, kEnter});
            ASSERT_FALSE(look.go());
            EXPECT_EQ(look.text(11, 27, 28), "Resume The 3 Games Entered ?") << look.dump();
        }
        {
            ProgramRun look(dir_);
            toMainMenu(look.terminal);
            look.terminal.keys({console::kF2, kEnter, kEnter});
            ASSERT_FALSE(look.go());
            EXPECT_EQ(look.text(2, 19, 39), " * * * *       GAME # 4        * * * * ")
                << look.dump();
        }
        ProgramRun r(dir_);
        toMainMenu(r.terminal);
        r.terminal.keys({console::kF2, kEnter, kEnter});
        for (std::size_t g = 3; g < kWeekOne.size(); ++g) {
            r.terminal.type(std::string(1, static_cast<char>('a' + g)));
            r.terminal.key(kEnter);
            scriptGame(r.terminal, kWeekOne[g]);
        }
        r.terminal.keys({"c", kEnter});
        ASSERT_TRUE(r.go()) << r.dump();
        EXPECT_EQ(fileText(dir_ / "FOOTBALL.DAT"), wantLeague);
        EXPECT_EQ(fileText(dir_ / "LEDGER.CSV"), wantLedger);
        EXPECT_FALSE(fs::exists(dir_ / "DRAFT.DAT")) << "the draft goes when the week is stored";
    }
}

// NO discards the draft: the week starts again at game 1 and the draft is offered no more.
TEST_F(WeekTest, NoToTheResumeQuestionStartsTheWeekAfresh) {
    {
        ProgramRun r(dir_);
        scriptWeekOne(r.terminal, 2);
        r.terminal.keys({kF10, kEnter});
        ASSERT_TRUE(r.go()) << r.dump();
    }
    ASSERT_TRUE(fs::exists(dir_ / "DRAFT.DAT"));
    {
        ProgramRun look(dir_);
        toMainMenu(look.terminal);
        look.terminal.keys({console::kF2, kEnter});
        ASSERT_FALSE(look.go());
        EXPECT_EQ(look.text(11, 27, 28), "Resume The 2 Games Entered ?") << look.dump();
    }
    ProgramRun r(dir_);
    toMainMenu(r.terminal);
    r.terminal.keys({console::kF2, kEnter, kDown, kEnter});
    ASSERT_FALSE(r.go());
    EXPECT_EQ(r.text(2, 19, 39), " * * * *       GAME # 1        * * * * ") << r.dump();
    EXPECT_FALSE(fs::exists(dir_ / "DRAFT.DAT"));
}

TEST_F(WeekTest, ShortWeeksWriteZerosIntoTheSlotsTheyDoNotUse) {
    for (int week : {7, 14}) {
        setWeek(week);
        model_.names.loadTeamNames();
        const std::vector<league::ScheduleGame> games = schedule(week);
        for (std::size_t g = 0; g < games.size(); ++g) {
            type(std::string(1, static_cast<char>('a' + g)));
            keys({kEnter});
            scriptGame(h_.terminal, {"-3", "3", "", ""});
        }
        keys({"c"});
        ASSERT_EQ(run(runGameSelection), std::optional<Next>(Next::Quit)) << dump();
        for (int slot = 1; slot <= league::kGameSlots; ++slot) {
            const league::GameRecord stored = platform::openLeagueFile(dir_).readGame(slot);
            if (slot <= static_cast<int>(games.size())) {
                EXPECT_EQ(stored.home, games[static_cast<std::size_t>(slot - 1)].home);
                EXPECT_EQ(stored.homeAdvantage, 3.0f);
            } else {
                EXPECT_EQ(record(30 + slot), gameRecordBytes(0, 0, 0, 0, 0, 0))
                    << "week " << week << " slot " << slot;
            }
        }
        const Bytes header = record(league::kWeekHeaderRecord);
        EXPECT_EQ(std::string(header.begin() + 20, header.begin() + 24),
                  "0" + league::twoCharacterNumber(week) + "0");
    }
}

// A week whose games cannot be stored says why and offers to try again; the games stay in
// memory until the user gives up, and only then does the failure end the section.
TEST_F(WeekTest, AWeekThatCannotBeStoredIsOfferedAgainUntilGivenUp) {
    setWeek(7);
    model_.names.loadTeamNames();
    const std::size_t games = schedule(7).size();
    const auto scriptWeek = [&] {
        for (std::size_t g = 0; g < games; ++g) {
            type(std::string(1, static_cast<char>('a' + g)));
            keys({kEnter});
            scriptGame(h_.terminal, {"-3", "3", "", ""});
        }
    };
    scriptWeek();
    keys({kEnter});  // try again: still too large
    const fs::path league = dir_ / "FOOTBALL.DAT";
    const std::uintmax_t size = fs::file_size(league);
    fs::resize_file(league, std::uintmax_t{2} << 20);
    ASSERT_EQ(run(runGameSelection), std::nullopt) << dump();
    EXPECT_EQ(text(11, 18, 39), "ERROR: The Week's Games Were Not Stored") << dump();
    EXPECT_NE(text(12, 18, 46).find("\"FOOTBALL.DAT\""), std::string::npos) << dump();
    EXPECT_EQ(model_.gameSlots[games].homeAdvantage, 3.0f);

    model_.resetTeamStatus();
    scriptWeek();
    keys({kEsc});
    EXPECT_THROW(handicap::runGameSelection(*session_), league::ChangeFailed);
    fs::resize_file(league, size);
    EXPECT_EQ(platform::openLeagueFile(dir_).readHeader().week, 0);
}

// The section runs on the season's files in memory as on the folder: the week is stored
// there, with its ledger, and the disk is not touched.
TEST_F(WeekTest, AWeekIsStoredOnTheSeasonsFilesInMemory) {
    setWeek(7);
    model_.names.loadTeamNames();
    const auto readAll = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes{std::istreambuf_iterator<char>(in), {}};
    };
    auto files = std::make_shared<league::MemorySeasonFiles>(leagueBytes());
    files->schedule = readAll(dir_ / "SCHEDULE.91");
    files->priorSeason = readAll(dir_ / "1990FOOT.DAT");
    session_->seasonFiles = files;
    const Bytes onDisk = leagueBytes();
    const std::size_t games = schedule(7).size();
    for (std::size_t g = 0; g < games; ++g) {
        type(std::string(1, static_cast<char>('a' + g)));
        keys({kEnter});
        scriptGame(h_.terminal, {"-3", "3", "", ""});
    }
    keys({"c"});
    ASSERT_EQ(run(runGameSelection), std::optional<Next>(Next::Quit)) << dump();
    EXPECT_EQ(leagueBytes(), onDisk);
    EXPECT_FALSE(fs::exists(dir_ / "LEDGER.CSV"));
    EXPECT_EQ(files->openLeague().readHeader().week, 7);
    ASSERT_TRUE(files->ledgerText);
    EXPECT_EQ(league::parseLedger(*files->ledgerText).games.size(), games);
}

TEST_F(WeekTest, PlayoffWeekTakesOnlyTheTeamsEnteredAndWritesFourSlots) {
    setWeek(18);
    model_.context.defaultWeek = 18;       // data entry runs before the games count is set
    const std::string teams = "ABGX1MQT";  // 49ers, Bears, Giants, Bills, Saints, ...
    for (char team : teams) {
        type(std::string(1, team));
        for (int line = 0; line < 7; ++line) {
            keys({kEnter});
        }
    }
    ASSERT_EQ(run(entry::runDataEntry), std::optional<Next>(Next::GameSelection)) << dump();
    EXPECT_TRUE(session().playoffTeamsPrepared);
    model_.context.playoffTeamGames = 17;

    // "C" (COLTS) is not playing: the error sound, then the pairs A at B, G at X, ...
    keys({"c"});
    for (std::size_t g = 0; g < 4; ++g) {
        type(teams.substr(2 * g, 1));
        type(teams.substr(2 * g + 1, 1));
        keys({kEnter});
        scriptGame(h_.terminal, {"-3", "3", "", ""});
    }
    keys({"c"});
    ASSERT_EQ(run(runGameSelection), std::optional<Next>(Next::Quit)) << dump();
    EXPECT_EQ(beeps(), 1);
    const int pairs[4][2] = {{1, 2}, {7, 24}, {27, 13}, {17, 20}};
    for (int g = 1; g <= 4; ++g) {
        const league::GameRecord stored = platform::openLeagueFile(dir_).readGame(g);
        EXPECT_EQ(stored.visitor, pairs[g - 1][0]) << "game " << g;
        EXPECT_EQ(stored.home, pairs[g - 1][1]) << "game " << g;
        EXPECT_EQ(stored.reviewMark, 'N');
    }
    for (int g = 5; g <= league::kGameSlots; ++g) {
        const league::GameRecord stored = platform::openLeagueFile(dir_).readGame(g);
        EXPECT_EQ(stored.gameCode, 1) << "slot " << g << " is left as it was";
    }
    EXPECT_EQ(record(30)[22], static_cast<std::uint8_t>('8'));
}

TEST_F(WeekTest, PlayoffGamesCountTheWeeksBeforeForBothTeams) {
    setWeek(18);
    model_.teamStatus.fill(league::kTaken);
    for (int team : {1, 2, 7, 24, 27, 13, 17, 20}) {
        model_.teamStatus[static_cast<std::size_t>(team)] = league::kSelectable;
    }
    session().playoffTeamsPrepared = true;
    type("a2");  // 49ers at CHIEFS: not playing
    type("b");
    keys({kDown, kEnter});  // No: both teams back
    type("ab");
    keys({kEnter});
    spreadAndHomeField("-3", "3");
    run(runGameSelection);
    EXPECT_EQ(beeps(), 1) << dump();
    EXPECT_EQ(text(7, 1, 8), "49ers   ");
    EXPECT_EQ(text(7, 68, 4), " 17 ");
    EXPECT_EQ(text(8, 68, 4), " 17 ");
    EXPECT_EQ(text(1, 55, 10), "Game #  1 ");
}

TEST_F(WeekTest, OneGameWithTheMouse) {
    useMouse(true);
    setTotals(22, kExampleVisitor);
    setTotals(2, kExampleHome);
    auto& t = h_.terminal;
    t.click(4, 7);    // game A
    t.click(19, 38);  // YES
    t.click(18, 69);  // keypad "-"
    t.click(12, 73);  // "2"
    t.click(20, 75);  // Enter
    t.click(19, 38);  // YES
    t.click(12, 77);  // "3"
    t.click(20, 75);
    t.click(19, 38);
    t.click(25, 14);  // B
    t.click(18, 20);  // the visitor
    t.click(14, 73);  // "5"
    t.click(18, 73);  // "0"
    t.click(20, 75);
    t.click(25, 24);  // N
    run(runGameSelection);
    const league::GameSlot& slot = model_.gameSlots[1];
    EXPECT_EQ(slot.visitor, 22) << dump();
    EXPECT_EQ(slot.home, 2);
    EXPECT_EQ(slot.homeAdvantage, 3.0f);
    EXPECT_EQ(slot.bet, 50.0f);
    EXPECT_EQ(slot.betTeam, "Vikings ");
    // Home spread -2: dPY 3 and dSA 2 both above 2, a play on the home team.
    EXPECT_EQ(slot.gameCode, 4 + 2);
    EXPECT_EQ(slot.spread, -2.0f);
    EXPECT_EQ(text(2, 19, 39), " * * * *       GAME # 2        * * * * ");
    EXPECT_EQ(attr(4, 10), attributeOf(console::attr::kTeamTaken)) << "game A is taken";
}

// ---------------------------------------------------------------- the season over several runs

// Final scores (home, visitor) of the 14 games of a week, a push among them.
const int kFinalScores[14][2] = {{24, 21}, {10, 17}, {31, 14}, {20, 20}, {13, 27},
                                 {28, 3},  {17, 24}, {21, 20}, {9, 16},  {27, 24},
                                 {14, 10}, {35, 7},  {6, 19},  {23, 20}};

// What the season's records should hold, each settled game counted once.
struct SeasonCount {
    std::array<league::SpreadRecord, league::kTeamCount + 1> records{};
    std::array<float, league::kTeamCount + 1> pointsFor{};
    std::array<float, league::kTeamCount + 1> pointsAgainst{};
    float profit = 0;
    int correctBets = 0;
    league::SeasonTotals totals;

    void settle(const league::GameRecord& g, int home, int visitor, float vig) {
        const review::SettlementResult r =
            review::settleGame(static_cast<float>(home), static_cast<float>(visitor), g.spread,
                               g.gameCode, g.bet, vig);
        auto bump = [&](int team, int cover) {
            league::SpreadRecord& rec = records[static_cast<std::size_t>(team)];
            (cover > 0 ? rec.wins : cover < 0 ? rec.losses : rec.ties) += 1;
        };
        bump(g.home, r.coverResult);
        bump(g.visitor, -r.coverResult);
        pointsFor[static_cast<std::size_t>(g.home)] += static_cast<float>(home);
        pointsAgainst[static_cast<std::size_t>(g.home)] += static_cast<float>(visitor);
        pointsFor[static_cast<std::size_t>(g.visitor)] += static_cast<float>(visitor);
        pointsAgainst[static_cast<std::size_t>(g.visitor)] += static_cast<float>(home);
        profit += r.profitChange;
        correctBets += r.correctBet ? 1 : 0;
        totals.seasonBets += league::decodeGameCode(g.gameCode).bet != league::Side::None ? 1 : 0;
        totals.seasonPicks += g.gameCode >= 4 ? 1 : 0;
        totals.seasonCorrectPicks += r.correctPick ? 1 : 0;
        totals.seasonBetPushes += r.betPush ? 1 : 0;
        totals.seasonPickPushes += r.pickPush ? 1 : 0;
    }
};

// A game of the season as it was played: stored, then settled with its final score, or
// dropped when game selection replaced its week.
struct PlayedGame {
    int week = 0;
    int slot = 0;
    league::GameRecord game;
    std::optional<std::pair<int, int>> score;  // home, visitor
};

class SeasonTest : public WeekTest {
  protected:
    // LEDGER.CSV against the games as played: every settled game has one result row, the last
    // of its game, with its teams, bet, score and money to the cent (a won bet its amount, a
    // lost one the amount and the vig); every other game is dropped. The rows' money adds up
    // to the season's profit.
    void expectLedger(const std::vector<PlayedGame>& played, float seasonProfit) const {
        std::ifstream in(dir_ / "LEDGER.CSV", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        const league::Ledger ledger = league::parseLedger(text);
        ASSERT_EQ(ledger.games.size(), played.size());
        std::int64_t cents = 0;
        for (const PlayedGame& p : played) {
            SCOPED_TRACE("week " + std::to_string(p.week) + " game " + std::to_string(p.slot));
            const league::LedgerGame* row = ledger.find(p.week, p.slot);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->home, p.game.home);
            EXPECT_EQ(row->visitor, p.game.visitor);
            EXPECT_EQ(row->bet, static_cast<int>(p.game.bet));
            EXPECT_EQ(row->gameCode(), p.game.gameCode);
            EXPECT_EQ(row->storedSpread(), p.game.spread);
            EXPECT_TRUE(row->pointsPerYard && row->sumOfAverages) << "projections kept";
            const std::string resultLine =
                "result," + std::to_string(p.week) + "," + std::to_string(p.slot) + ",";
            std::size_t resultRows = 0;
            for (auto at = text.find("\n" + resultLine); at != std::string::npos;
                 at = text.find("\n" + resultLine, at + 1)) {
                ++resultRows;
            }
            if (!p.score) {
                EXPECT_EQ(row->kind, league::LedgerKind::Dropped);
                EXPECT_EQ(resultRows, 0u);
                continue;
            }
            ASSERT_EQ(row->kind, league::LedgerKind::Result);
            ASSERT_TRUE(row->result);
            EXPECT_EQ(resultRows, 1u) << "settled once";
            EXPECT_EQ(row->result->homeScore, p.score->first);
            EXPECT_EQ(row->result->visitorScore, p.score->second);
            const review::SettlementResult r = review::settleGame(
                static_cast<float>(p.score->first), static_cast<float>(p.score->second),
                p.game.spread, p.game.gameCode, p.game.bet, 0.1f);
            const std::int64_t bet = static_cast<std::int64_t>(p.game.bet);
            const std::int64_t money = r.reviewMark == league::kMarkBetWon    ? bet * 100
                                       : r.reviewMark == league::kMarkBetLost ? -bet * 110
                                                                              : 0;
            EXPECT_EQ(row->result->moneyCents, money);
            cents += money;
        }
        EXPECT_EQ(cents, std::llround(static_cast<double>(seasonProfit) * 100.0));
    }

    // The week's games as stored, read before they are reviewed.
    std::vector<league::GameRecord> storedGames(int count) const {
        league::LeagueFile file = platform::openLeagueFile(dir_);
        std::vector<league::GameRecord> games;
        for (int slot = 1; slot <= count; ++slot) {
            games.push_back(file.readGame(slot));
        }
        return games;
    }
    // From the main menu: the week in review, games [first, last) settled with their final
    // scores, Next Game after each; then F10 (at the next score, or at the final menu) and
    // the exit screen's Enter.
    static void scriptReview(platform::HeadlessTerminal& t, int first, int last) {
        t.keys({console::kF4, kEnter});
        for (int g = first; g < last; ++g) {
            typeLine(t, std::to_string(kFinalScores[g][0]));
            typeLine(t, std::to_string(kFinalScores[g][1]));
            t.type("y");
            if (g + 1 < 14) {
                t.type("n");
            }
        }
        t.keys({console::kF10, kEnter});
    }
    // Week 1 stored by its first run, then its first three games reviewed in a second; the
    // week's games as they were stored.
    std::vector<league::GameRecord> storeWeekOneAndReviewThreeGames() {
        ProgramRun first(dir_);
        scriptWeekOne(first.terminal);
        first.terminal.keys({"c", kEnter});
        runToEnd(first);
        const std::vector<league::GameRecord> games = storedGames(14);
        ProgramRun review(dir_);
        toMainMenu(review.terminal, false);
        scriptReview(review.terminal, 0, 3);
        runToEnd(review);
        return games;
    }
    void runToEnd(ProgramRun& r) {
        const std::optional<flow::RunResult> result = r.go();
        ASSERT_TRUE(result) << r.dump();
        EXPECT_EQ(result->status, 0);
    }
    // Every team's record against the spread and points, record 45 and the header's prior
    // fields against the games settled, each once.
    void expectSeason(const SeasonCount& want, float priorProfit) const {
        league::LeagueFile file = platform::openLeagueFile(dir_);
        for (int team = 1; team <= league::kTeamCount; ++team) {
            SCOPED_TRACE("team " + std::to_string(team));
            const league::TeamRecord got = file.readTeam(team);
            const std::optional<league::SpreadRecord> record =
                league::parseSpreadRecord(got.spreadRecord);
            ASSERT_TRUE(record);
            EXPECT_EQ(*record, want.records[static_cast<std::size_t>(team)]);
            EXPECT_EQ(got.stats.PTF,
                      totalsStored(team).PTF + want.pointsFor[static_cast<std::size_t>(team)]);
            EXPECT_EQ(got.stats.PTA,
                      totalsStored(team).PTA + want.pointsAgainst[static_cast<std::size_t>(team)]);
        }
        const league::SeasonTotals season = file.readSeasonTotals();
        EXPECT_EQ(season.seasonBets, want.totals.seasonBets);
        EXPECT_EQ(season.seasonBetPushes, want.totals.seasonBetPushes);
        EXPECT_EQ(season.seasonPickPushes, want.totals.seasonPickPushes);
        EXPECT_EQ(season.seasonCorrectPicks, want.totals.seasonCorrectPicks);
        EXPECT_EQ(season.seasonPicks, want.totals.seasonPicks);
        const league::WeekHeader header = file.readHeader();
        EXPECT_FLOAT_EQ(header.priorProfit, priorProfit);
        EXPECT_EQ(header.priorCorrectBets, want.correctBets);
    }
};

// Week 1 stored, its first three games reviewed, the week run again (the Monday game's bet
// changed, say), then the rest reviewed: the three settled games keep their records, only
// the other eleven run again, and every game counts once in the season.
TEST_F(SeasonTest, AStoredWeekRunAgainAfterPartOfItWasReviewedSettlesEachGameOnce) {
    const std::vector<league::GameRecord> games = storeWeekOneAndReviewThreeGames();
    const Bytes reviewed = leagueBytes();

    // Game selection in the week would store the settled games again as new ones.
    {
        ProgramRun select(dir_);
        toMainMenu(select.terminal, false);
        select.terminal.keys({console::kF2, kEnter});
        ASSERT_FALSE(select.go());
        EXPECT_EQ(select.text(4, 31, 25), "      Data Section       ") << select.dump();
        ProgramRun notice(dir_);
        toMainMenu(notice.terminal, false);
        notice.terminal.key(console::kF2);
        ASSERT_FALSE(notice.go());
        EXPECT_EQ(notice.text(8, 25, 33), "The Review Of Week # 1 Has Begun.") << notice.dump();
        EXPECT_EQ(notice.text(11, 27, 28), "Run This Weeks Games Changes");
        EXPECT_EQ(notice.text(13, 28, 27), "The Games Not Yet Reviewed.");
    }

    // Run This Weeks Games now starts at game 4; the bet of game 14 goes up to 30.
    {
        ProgramRun rerun(dir_);
        toMainMenu(rerun.terminal, false);
        rerun.terminal.keys({kF3, kEnter});
        for (int g = 3; g < 14; ++g) {
            GamePlan plan = kWeekOne[static_cast<std::size_t>(g)];
            plan.betSide.clear();
            plan.amount.clear();
            if (g == 13) {
                plan = {"-3", "10", "2", "30"};
            }
            scriptGame(rerun.terminal, plan);
        }
        rerun.session.printBettingSummary = reports::printWeekBets;
        rerun.printer.setReady(true);
        rerun.terminal.keys({"p", "c", kEnter});
        runToEnd(rerun);
        // The printed bets cover the whole week: the reviewed games 1 and 2 keep theirs.
        const std::string sheet = rerun.printer.printed();
        EXPECT_NE(sheet.find("      # Bets Made: 5 "), std::string::npos) << sheet;
        EXPECT_NE(sheet.find("Stake:     $215\n"), std::string::npos) << sheet;
        EXPECT_NE(sheet.find("\n       1      $100     "), std::string::npos) << sheet;
        EXPECT_NE(sheet.find("\n       2       $50     "), std::string::npos) << sheet;
        EXPECT_NE(sheet.find("\n       3    No Bet\n"), std::string::npos) << sheet;
    }
    // The settled games, the teams and the header's settled figures are as the review left
    // them; the other games are stored again, not reviewed.
    for (int rec = 1; rec <= league::kLeagueRecordCount; ++rec) {
        if (rec == league::kDateRecord || rec > league::kFirstGameRecord + 2) {
            continue;
        }
        Bytes want(reviewed.begin() + (rec - 1) * 32, reviewed.begin() + rec * 32);
        if (rec == league::kWeekHeaderRecord) {
            std::copy_n(record(rec).begin() + 20, 4, want.begin() + 20);  // the week tag
        }
        EXPECT_EQ(record(rec), want) << "record " << rec;
    }
    for (int slot = 4; slot <= 14; ++slot) {
        EXPECT_EQ(platform::openLeagueFile(dir_).readGame(slot).reviewMark, 'N') << slot;
    }
    EXPECT_EQ(platform::openLeagueFile(dir_).readGame(14).bet, 30.0f);
    std::vector<league::GameRecord> after = storedGames(14);

    {
        ProgramRun rest(dir_);
        toMainMenu(rest.terminal, false);
        scriptReview(rest.terminal, 3, 14);
        runToEnd(rest);
    }
    SeasonCount want;
    std::vector<PlayedGame> played;
    for (int g = 0; g < 14; ++g) {
        const league::GameRecord& game =
            g < 3 ? games[static_cast<std::size_t>(g)] : after[static_cast<std::size_t>(g)];
        want.settle(game, kFinalScores[g][0], kFinalScores[g][1], 0.1f);
        played.push_back({1, g + 1, game, std::pair{kFinalScores[g][0], kFinalScores[g][1]}});
    }
    expectSeason(want, want.profit);
    expectLedger(played, want.profit);
}

// Week 1 stored and partly reviewed; in week 2 game selection first asks (NO leaves all as
// it was), then YES folds the three settled games into the season and stores week 2, whose
// review then adds its own games: nothing settled is lost or counted twice.
TEST_F(SeasonTest, GameSelectionOverAPartlyReviewedWeekAsksAndFoldsTheSettledGamesIn) {
    const std::vector<league::GameRecord> weekOne = storeWeekOneAndReviewThreeGames();
    const Bytes reviewed = leagueBytes();
    const int weekTwoGames = league::gamesInWeek(2);
    {
        ProgramRun no(dir_);
        no.system.setTime({1991, 9, 8, 12, 0, 0});
        toMainMenu(no.terminal, false);
        no.terminal.keys({console::kF2, kEnter});  // NO, the default
        ASSERT_FALSE(no.go());
        EXPECT_EQ(no.text(4, 31, 25), "      Data Section       ") << no.dump();
    }
    {
        ProgramRun ask(dir_);
        ask.system.setTime({1991, 9, 8, 12, 0, 0});
        toMainMenu(ask.terminal, false);
        ask.terminal.key(console::kF2);
        ASSERT_FALSE(ask.go());
        EXPECT_EQ(ask.text(8, 25, 32), "Week 1 Has 11 Games Not Reviewed") << ask.dump();
        EXPECT_EQ(ask.text(11, 34, 14), "Replace Them ?");
        EXPECT_EQ(ask.text(21, 37, 6), "  NO  ");
        EXPECT_EQ(ask.console.screen().readAttr(21, 37), attributeOf(console::attr::kChoice))
            << "NO is the default";
    }
    for (int rec = 1; rec <= league::kLeagueRecordCount; ++rec) {
        if (rec != league::kDateRecord) {
            EXPECT_EQ(record(rec),
                      Bytes(reviewed.begin() + (rec - 1) * 32, reviewed.begin() + rec * 32))
                << "record " << rec;
        }
    }
    {
        ProgramRun yes(dir_);
        yes.system.setTime({1991, 9, 8, 12, 0, 0});
        toMainMenu(yes.terminal, false);
        yes.terminal.keys({console::kF2, console::kUp, kEnter, kEnter});
        for (int g = 0; g < weekTwoGames; ++g) {
            yes.terminal.type(std::string(1, static_cast<char>('a' + g)));
            yes.terminal.key(kEnter);
            scriptGame(yes.terminal, {"-2.5", "3", g % 3 == 0 ? "1" : "", g % 3 == 0 ? "20" : ""});
        }
        yes.terminal.keys({"c", kEnter});
        runToEnd(yes);
    }
    {
        // The season's history says what the store did.
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(tools::runSeasonCommand("history", {dir_.string()}, out, err), 0) << err.str();
        const std::string newest = out.str().substr(0, out.str().find('\n'));
        EXPECT_TRUE(newest.ends_with("  week 2 stored, " + std::to_string(weekTwoGames) +
                                     " games, " + std::to_string((weekTwoGames + 2) / 3) +
                                     " bets; week 1 replaced, its reviewed games folded in"))
            << out.str();
    }
    SeasonCount want;
    for (int g = 0; g < 3; ++g) {
        want.settle(weekOne[static_cast<std::size_t>(g)], kFinalScores[g][0], kFinalScores[g][1],
                    0.1f);
    }
    expectSeason(want, want.profit);
    EXPECT_EQ(record(league::kWeekHeaderRecord).at(0), '0');  // fresh counters

    const std::vector<league::GameRecord> weekTwo = storedGames(weekTwoGames);
    {
        ProgramRun review(dir_);
        review.system.setTime({1991, 9, 8, 12, 0, 0});
        toMainMenu(review.terminal, false);
        review.terminal.keys({console::kF4, kEnter});
        for (int g = 0; g < weekTwoGames; ++g) {
            typeLine(review.terminal, std::to_string(kFinalScores[g][0]));
            typeLine(review.terminal, std::to_string(kFinalScores[g][1]));
            review.terminal.type("y");
            if (g + 1 < weekTwoGames) {
                review.terminal.type("n");
            }
        }
        review.terminal.keys({console::kF10, kEnter});
        runToEnd(review);
    }
    std::vector<PlayedGame> played;
    for (int g = 0; g < 14; ++g) {
        played.push_back({1, g + 1, weekOne[static_cast<std::size_t>(g)], std::nullopt});
        if (g < 3) {
            played.back().score = std::pair{kFinalScores[g][0], kFinalScores[g][1]};
        }
    }
    for (int g = 0; g < weekTwoGames; ++g) {
        want.settle(weekTwo[static_cast<std::size_t>(g)], kFinalScores[g][0], kFinalScores[g][1],
                    0.1f);
        played.push_back({2, g + 1, weekTwo[static_cast<std::size_t>(g)],
                          std::pair{kFinalScores[g][0], kFinalScores[g][1]}});
    }
    expectSeason(want, want.profit);
    expectLedger(played, want.profit);
}

// The season's files of the folder, with a failure put into one step of the week's store.
struct FailingStep : platform::FolderSeasonFiles {
    // The folder's flush after FOOTBALL.DAT was renamed into place fails, once.
    bool flushFails = false;
    // The ledger takes part of the change's rows and then fails, while `ledgerFails` lasts.
    int ledgerFails = 0;
    // The replace refused before FOOTBALL.DAT changes (1 the first), and how many were.
    int refuseReplace = 0;
    int replaces = 0;
    int refused = 0;
    void replaceLeague(std::span<const std::uint8_t> bytes) override {
        if (++replaces == refuseReplace) {
            ++refused;
            throw league::LeagueFileError("Cannot write \"FOOTBALL.DAT\": Input/output error");
        }
        FolderSeasonFiles::replaceLeague(bytes);
        // The week's store, not the confirmed date before it.
        const bool weekTwo =
            league::LeagueFile(
                std::make_unique<league::MemoryRecordDevice>(
                    "FOOTBALL.DAT", std::vector<std::uint8_t>(bytes.begin(), bytes.end())))
                .readHeader()
                .week == 2;
        if (flushFails && weekTwo) {
            flushFails = false;
            throw league::LeagueFileNotFlushed(
                "\"FOOTBALL.DAT\" was written, but its folder could not be flushed to the "
                "disk: Input/output error");
        }
    }
    struct TornLedger : league::LedgerStorage {
        TornLedger(FailingStep& files, const fs::path& dir) : files(files), file(dir) {}
        std::optional<std::string> load() override { return file.load(); }
        void writeFrom(std::uint64_t offset, std::string_view bytes) override {
            if (files.ledgerFails > 0) {
                --files.ledgerFails;
                file.writeFrom(offset, bytes.substr(0, bytes.size() * 3 / 7));
                throw league::LedgerError("LEDGER.CSV", 0, "Cannot write: File too large");
            }
            file.writeFrom(offset, bytes);
        }
        void replace(std::string_view bytes) override { file.replace(bytes); }
        std::string name() const override { return file.name(); }
        FailingStep& files;
        platform::FolderLedgerStorage file;
    };
    explicit FailingStep(const fs::path& dir) : FolderSeasonFiles(dir), torn(*this, dir) {}
    league::LedgerStorage& ledger() override { return torn; }
    TornLedger torn;
};

// The confirmed date and a team's totals change FOOTBALL.DAT as a copy that replaces it
// (the file's second name keeps the old bytes), and a failure is offered again: the user
// tries again and the run goes on as if nothing had failed.
TEST_F(WeekTest, TheDateAndTheTotalsReplaceTheFileAndAFailureIsOfferedAgain) {
    fs::create_hard_link(dir_ / "FOOTBALL.DAT", dir_ / "before.dat");
    const Bytes before = leagueBytes();
    ProgramRun run(dir_);
    auto files = std::make_shared<FailingStep>(dir_);
    files->refuseReplace = 1;
    run.session.seasonFiles = files;
    run.terminal.keys({kEnter, kEnter, kEnter});  // the date, its week, Yes
    run.terminal.key(kEnter);                     // Try Again
    run.terminal.keys({console::kEsc, kEnter, kDown, kEnter});
    run.terminal.keys({kF1, kF1, kEnter});  // Data Section, Data Entry, its intro box
    run.terminal.type("a321");
    for (int i = 0; i < 7; ++i) {  // six lines and Yes
        run.terminal.key(kEnter);
    }
    ASSERT_FALSE(run.go());
    EXPECT_EQ(files->refused, 1);
    EXPECT_EQ(platform::openLeagueFile(dir_).readDate(), "09/01/91");
    EXPECT_EQ(platform::openLeagueFile(dir_).readTeam(1).stats.RYF, 321.0f);
    std::ifstream in(dir_ / "before.dat", std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), before);

    // A team's totals refused: the window says so and names the reason.
    ProgramRun refused(dir_);
    auto failing = std::make_shared<FailingStep>(dir_);
    failing->refuseReplace = 1;  // the date, confirmed already, writes nothing
    refused.session.seasonFiles = failing;
    toMainMenu(refused.terminal, false);
    refused.terminal.keys({kF1, kF1, kEnter});
    refused.terminal.type("b654");
    for (int i = 0; i < 7; ++i) {  // six lines and Yes
        refused.terminal.key(kEnter);
    }
    ASSERT_FALSE(refused.go());
    EXPECT_EQ(refused.text(11, 18, 40), "ERROR: The Team's Totals Were Not Stored")
        << refused.dump();
    EXPECT_EQ(platform::openLeagueFile(dir_).readTeam(2).stats.RYF, 0.0f);
}

// Week 1 stored and partly reviewed, then week 2's selection replaces it, with the folder's
// flush failing after FOOTBALL.DAT took week 2. The window says the week was stored; trying
// again finishes the store and giving up carries on, and either way the settled games of
// week 1 keep their results in the ledger (they were once marked dropped by a second run
// of the drop step against the new week, and giving up ended the run as "Not Stored").
TEST_F(SeasonTest, AFailureAfterTheNewWeekWasStoredSaysSoAndDropsNoSettledGame) {
    const std::vector<league::GameRecord> weekOne = storeWeekOneAndReviewThreeGames();
    const Bytes reviewed = leagueBytes();
    const std::string ledger = [&] {
        std::ifstream in(dir_ / "LEDGER.CSV", std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    }();
    const int weekTwoGames = league::gamesInWeek(2);
    const auto selectWeekTwo = [&](ProgramRun& run) {
        run.system.setTime({1991, 9, 8, 12, 0, 0});
        toMainMenu(run.terminal, false);
        run.terminal.keys({console::kF2, console::kUp, kEnter, kEnter});
        for (int g = 0; g < weekTwoGames; ++g) {
            run.terminal.type(std::string(1, static_cast<char>('a' + g)));
            run.terminal.key(kEnter);
            scriptGame(run.terminal, {"-2.5", "3", g % 3 == 0 ? "1" : "", g % 3 == 0 ? "20" : ""});
        }
    };
    SeasonCount want;
    std::vector<PlayedGame> played;
    for (int g = 0; g < 14; ++g) {
        played.push_back({1, g + 1, weekOne[static_cast<std::size_t>(g)], std::nullopt});
        if (g < 3) {
            want.settle(weekOne[static_cast<std::size_t>(g)], kFinalScores[g][0],
                        kFinalScores[g][1], 0.1f);
            played.back().score = std::pair{kFinalScores[g][0], kFinalScores[g][1]};
        }
    }
    for (const std::string_view answer : {std::string_view(), kEnter, console::kEsc}) {
        SCOPED_TRACE(answer == kEnter ? "tried again" : answer.empty() ? "shown" : "given up");
        {
            std::ofstream(dir_ / "FOOTBALL.DAT", std::ios::binary)
                .write(reinterpret_cast<const char*>(reviewed.data()),
                       static_cast<std::streamsize>(reviewed.size()));
            std::ofstream(dir_ / "LEDGER.CSV", std::ios::binary) << ledger;
        }
        ProgramRun run(dir_);
        auto files = std::make_shared<FailingStep>(dir_);
        files->flushFails = true;
        run.session.seasonFiles = files;
        selectWeekTwo(run);
        if (answer.empty()) {
            ASSERT_FALSE(run.go());
            EXPECT_EQ(run.text(11, 18, 35), "ERROR: The Week's Games Were Stored") << run.dump();
            EXPECT_NE(run.text(12, 18, 46).find("\"FOOTBALL.DAT\" was written"), std::string::npos)
                << run.dump();
        } else {
            run.terminal.key(answer);
            run.terminal.keys({"c", kEnter});
            runToEnd(run);
        }
        expectSeason(want, want.profit);
        const std::vector<league::GameRecord> weekTwo = storedGames(weekTwoGames);
        std::vector<PlayedGame> all = played;
        for (int g = 0; g < weekTwoGames; ++g) {
            all.push_back({2, g + 1, weekTwo[static_cast<std::size_t>(g)], std::nullopt});
        }
        const league::Ledger rows = league::parseLedger([&] {
            std::ifstream in(dir_ / "LEDGER.CSV", std::ios::binary);
            return std::string{std::istreambuf_iterator<char>(in), {}};
        }());
        for (int g = 1; g <= weekTwoGames; ++g) {
            const league::LedgerGame* row = rows.find(2, g);
            ASSERT_NE(row, nullptr) << "week 2 game " << g;
            EXPECT_EQ(row->kind, league::LedgerKind::Stored);
        }
        std::vector<PlayedGame> weekOneOnly(all.begin(), all.begin() + 14);
        for (const PlayedGame& p : weekOneOnly) {
            const league::LedgerGame* row = rows.find(1, p.slot);
            ASSERT_NE(row, nullptr) << "week 1 game " << p.slot;
            EXPECT_EQ(row->kind, p.score ? league::LedgerKind::Result : league::LedgerKind::Dropped)
                << "week 1 game " << p.slot;
        }
    }
}

// A store given up after the ledger took part of its rows ("File too large") leaves no row
// of it counted: FOOTBALL.DAT keeps week 1, and so does the ledger, with its open games
// still open (part of week 2 once stood there as stored, and week 1's open games dropped).
TEST_F(SeasonTest, AStoreGivenUpAfterPartOfItsRowsLeavesNoneOfThemCounted) {
    storeWeekOneAndReviewThreeGames();
    const Bytes reviewed = leagueBytes();
    const auto ledgerNow = [&] {
        std::ifstream in(dir_ / "LEDGER.CSV", std::ios::binary);
        return league::parseLedger(std::string{std::istreambuf_iterator<char>(in), {}});
    };
    const league::Ledger before = ledgerNow();
    ProgramRun run(dir_);
    auto files = std::make_shared<FailingStep>(dir_);
    files->ledgerFails = 1;
    run.session.seasonFiles = files;
    run.system.setTime({1991, 9, 8, 12, 0, 0});
    toMainMenu(run.terminal, false);
    run.terminal.keys({console::kF2, console::kUp, kEnter, kEnter});
    for (int g = 0; g < league::gamesInWeek(2); ++g) {
        run.terminal.type(std::string(1, static_cast<char>('a' + g)));
        run.terminal.key(kEnter);
        scriptGame(run.terminal, {"-2.5", "3", "", ""});
    }
    run.terminal.key(console::kEsc);  // given up
    const std::optional<flow::RunResult> result = run.go();
    ASSERT_TRUE(result) << run.dump();
    EXPECT_NE(result->status, 0);
    for (int rec = 1; rec <= league::kLeagueRecordCount; ++rec) {
        if (rec != league::kDateRecord) {  // the confirmed Sunday
            EXPECT_EQ(record(rec),
                      Bytes(reviewed.begin() + (rec - 1) * 32, reviewed.begin() + rec * 32))
                << "record " << rec;
        }
    }
    const league::Ledger after = ledgerNow();
    EXPECT_EQ(after.games, before.games);
    EXPECT_EQ(after.find(2, 1), nullptr);
    EXPECT_EQ(after.find(1, 4)->kind, league::LedgerKind::Stored);
}

// What the review screen shows of a week once its last game is settled: the bets won of
// those decided, the pushes and the week's money.
struct ReviewedWeek {
    int won = 0;
    int decided = 0;
    int pushed = 0;
    std::int64_t cents = 0;
};

std::vector<int> numbersIn(const std::string& text) {
    std::vector<int> out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] >= '0' && text[i] <= '9') {
            std::size_t end = i;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
                ++end;
            }
            out.push_back(std::stoi(text.substr(i, end - i)));
            i = end;
        } else {
            ++i;
        }
    }
    return out;
}

// "-$1,234.50" as cents.
std::int64_t centsIn(const std::string& text) {
    std::int64_t cents = 0;
    for (char c : text.substr(text.find('$'))) {
        if (c >= '0' && c <= '9') {
            cents = cents * 10 + (c - '0');
        }
    }
    return text.find("-$") != std::string::npos ? -cents : cents;
}

// The whole 1991 regular season as a user enters it: all 28 teams' totals once, then week
// by week every game's spread, home field and bet, and the week's review with its final
// scores on the same Sunday. The ledger report then shows, week by week and for the season,
// the bets won, lost and pushed and the money the review screen showed.
TEST_F(SeasonTest, AWholeRegularSeasonShowsInTheLedgerReportAsTheReviewShowedIt) {
    std::vector<ReviewedWeek> shown;
    for (int week = 1; week <= league::kRegularWeeks; ++week) {
        SCOPED_TRACE("week " + std::to_string(week));
        const auto sunday =
            std::chrono::year_month_day(std::chrono::sys_days(std::chrono::year(1991) / 9 / 1) +
                                        std::chrono::days(7 * (week - 1)));
        const console::DateTime date{1991,
                                     static_cast<int>(unsigned(sunday.month())),
                                     static_cast<int>(unsigned(sunday.day())),
                                     12,
                                     0,
                                     0};
        const int games = league::gamesInWeek(week);
        {
            ProgramRun select(dir_);
            select.system.setTime(date);
            if (week == 1) {
                toMainMenu(select.terminal);
                select.terminal.keys({kF1, kF1, kEnter});
                for (int team = 1; team <= league::kTeamCount; ++team) {
                    select.terminal.type(std::string(1, console::teamLetter(team)));
                    for (const std::string& value : totalsAsTyped(team)) {
                        typeLine(select.terminal, value);
                    }
                    select.terminal.key(kEnter);
                }
                select.terminal.key(kEnter);
            } else {
                toMainMenu(select.terminal, false);
                select.terminal.keys({console::kF2, kEnter});
            }
            for (int g = 0; g < games; ++g) {
                select.terminal.type(std::string(1, static_cast<char>('a' + g)));
                select.terminal.key(kEnter);
                scriptGame(select.terminal, kWeekOne[static_cast<std::size_t>((g + week) % 14)]);
            }
            select.terminal.keys({"c", kEnter});
            runToEnd(select);
        }
        {
            ProgramRun review(dir_);
            review.system.setTime(date);
            toMainMenu(review.terminal, false);
            review.terminal.keys({console::kF4, kEnter});
            for (int g = 0; g < games; ++g) {
                const int* score = kFinalScores[(g + 3 * week) % 14];
                typeLine(review.terminal, std::to_string(score[0]));
                typeLine(review.terminal, std::to_string(score[1]));
                review.terminal.type("y");
                if (g + 1 < games) {
                    review.terminal.type("n");
                }
            }
            ASSERT_FALSE(review.go());  // at the final menu
            ASSERT_EQ(review.text(23, 16, 24), "Please enter your choice") << review.dump();
            ReviewedWeek w;
            const std::vector<int> bets = numbersIn(review.text(17, 24, 16));
            ASSERT_EQ(bets.size(), 2u) << review.dump();
            w.won = bets[0];
            w.decided = bets[1];
            const std::string pushes = review.text(24, 4, 16);
            w.pushed = pushes.starts_with("* Plus") ? numbersIn(pushes).front() : 0;
            const std::string money = review.text(19, 6, 29);
            ASSERT_TRUE(money.starts_with("P/L This Week:")) << review.dump();
            w.cents = centsIn(money);
            shown.push_back(w);
        }
    }

    std::ifstream in(dir_ / "LEDGER.CSV", std::ios::binary);
    const league::Ledger ledger =
        league::parseLedger(std::string{std::istreambuf_iterator<char>(in), {}});
    const tools::LedgerSummary summary = tools::summarizeLedger(ledger);
    ASSERT_EQ(summary.weeks.size(), shown.size());
    ReviewedWeek season;
    int wonLostPushed = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE("week " + std::to_string(i + 1));
        const tools::LedgerWeek& got = summary.weeks[i];
        const ReviewedWeek& want = shown[i];
        EXPECT_EQ(got.week, static_cast<int>(i + 1));
        EXPECT_EQ(got.reviewed, league::gamesInWeek(got.week));
        EXPECT_EQ(got.bets.won, want.won);
        EXPECT_EQ(got.bets.lost, want.decided - want.won);
        EXPECT_EQ(got.bets.pushed, want.pushed);
        EXPECT_EQ(got.moneyCents, want.cents);
        season.won += want.won;
        season.decided += want.decided;
        season.pushed += want.pushed;
        season.cents += want.cents;
        wonLostPushed += want.decided + want.pushed;
    }
    EXPECT_EQ(summary.season.bets.won, season.won);
    EXPECT_EQ(summary.season.bets.lost, season.decided - season.won);
    EXPECT_EQ(summary.season.bets.pushed, season.pushed);
    EXPECT_EQ(summary.season.moneyCents, season.cents);
    EXPECT_GT(wonLostPushed, 50) << "bets of every kind were settled";
    EXPECT_GT(season.pushed, 0);
}

// Next Game held down: the next game's list waits for a press of its own, even with the
// held button moved over one of its games.
TEST_F(WeekTest, NextGameHeldDoesNotPickTheNextGame) {
    useMouse(true);
    setTotals(22, kExampleVisitor);
    setTotals(2, kExampleHome);
    auto& t = h_.terminal;
    t.click(4, 7);  // game A
    t.click(19, 38);
    t.type("-2");
    t.key(kEnter);
    t.click(19, 38);
    t.type("3");
    t.key(kEnter);
    t.click(19, 38);
    t.press(25, 24);  // N
    t.wait(2);
    t.move(4, 43);  // over game B, still held
    t.wait(8);
    t.release(4, 43);
    run(runGameSelection);
    EXPECT_EQ(text(2, 19, 39), " * * * *       GAME # 2        * * * * ") << dump();
    EXPECT_EQ(text(22, 21, 8), "        ") << "no visitor picked";
    EXPECT_EQ(beeps(), 0);
}

// ---------------------------------------------------------------- the season's history

// What a folder's files and its ledger report say, to compare two ways of reaching a state.
struct SeasonState {
    std::string league;
    std::string ledger;
    std::string report;
    friend bool operator==(const SeasonState&, const SeasonState&) = default;
};

SeasonState stateOf(const fs::path& dir) {
    std::ostringstream report;
    std::ostringstream err;
    EXPECT_EQ(tools::runSeasonCommand("ledger", {dir.string()}, report, err), 0) << err.str();
    return {fileText(dir / "FOOTBALL.DAT"), fileText(dir / "LEDGER.CSV"), report.str()};
}

std::string seasonCommand(const std::string& command, std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    const std::optional<int> status = tools::runSeasonCommand(command, args, out, err);
    EXPECT_EQ(status, 0) << err.str();
    return out.str();
}

// A wrong score confirmed with Y is settled; undone back to before that game and reviewed
// again, the season ends as if the wrong score had never been typed.
TEST_F(SeasonTest, AWrongScoreUndoneAndReviewedAgainLeavesTheSeasonAsIfNeverTyped) {
    const auto reviewGames = [this](int first, int last, std::optional<std::pair<int, int>> wrong) {
        ProgramRun r(dir_);
        toMainMenu(r.terminal, false);
        r.terminal.keys({console::kF4, kEnter});
        for (int g = first; g < last; ++g) {
            const bool typo = wrong && g == last - 1;
            typeLine(r.terminal, std::to_string(typo ? wrong->first : kFinalScores[g][0]));
            typeLine(r.terminal, std::to_string(typo ? wrong->second : kFinalScores[g][1]));
            r.terminal.type("y");
            r.terminal.type("n");
        }
        r.terminal.keys({console::kF10, kEnter});
        runToEnd(r);
    };
    storeWeekOneAndReviewThreeGames();
    reviewGames(3, 5, std::nullopt);
    const SeasonState right = stateOf(dir_);

    fs::remove_all(dir_);
    tools::makeFreshSeason(dir_, fs::path(LINESMITH_SOURCE_DIR) / "data", false);
    storeWeekOneAndReviewThreeGames();
    const SeasonState beforeTypo = stateOf(dir_);
    // Game 4 (a push at 20-20) confirmed as 2-20, the home team's score mistyped.
    reviewGames(3, 4, std::pair{2, 20});
    ASSERT_NE(stateOf(dir_), beforeTypo);
    const std::string listed = seasonCommand("history", {dir_.string()});
    // Newest first: the typo, the visitor's score first.
    const std::string newest = listed.substr(0, listed.find('\n'));
    EXPECT_NE(newest.find("  week 1 game 4 reviewed: "), std::string::npos) << listed;
    const std::string home(league::fixedTeamName(storedGames(4)[3].home));
    EXPECT_TRUE(newest.ends_with(" 20 " + home.substr(0, home.find(' ')) + " 2")) << listed;

    seasonCommand("undo", {dir_.string()});
    EXPECT_EQ(stateOf(dir_), beforeTypo) << "the ledger report is the one before the typo";
    reviewGames(3, 5, std::nullopt);
    const SeasonState now = stateOf(dir_);
    EXPECT_EQ(now.league, right.league);
    EXPECT_EQ(now.ledger, right.ledger);
    EXPECT_EQ(now.report, right.report);
}

// Week 5 typed for week 1's Sunday and its games stored lock the weeks before it out; undone,
// the season carries on with the right week as if the wrong one had never been stored.
TEST_F(SeasonTest, AWrongWeekStoredIsUndoneAndTheRightOneCarriesOn) {
    const auto runWeek = [this](int typedWeek) {
        ProgramRun r(dir_);
        r.terminal.key(kEnter);  // the Sunday proposed: 09/01/91
        if (typedWeek != 0) {
            r.terminal.type(std::to_string(typedWeek));
        }
        r.terminal.keys({kEnter, kEnter, kEsc, kEnter, kDown, kEnter});
        r.terminal.keys({console::kF2, kEnter});
        const int week = typedWeek != 0 ? typedWeek : 1;
        for (int g = 0; g < league::gamesInWeek(week); ++g) {
            r.terminal.type(std::string(1, static_cast<char>('a' + g)));
            r.terminal.key(kEnter);
            scriptGame(r.terminal, kWeekOne[static_cast<std::size_t>(g)]);
        }
        r.terminal.keys({"c", kEnter});
        runToEnd(r);
    };
    runWeek(0);
    const SeasonState right = stateOf(dir_);

    fs::remove_all(dir_);
    tools::makeFreshSeason(dir_, fs::path(LINESMITH_SOURCE_DIR) / "data", false);
    runWeek(5);
    {
        // From now on week 1 is refused.
        ProgramRun r(dir_);
        r.terminal.keys({kEnter, kEnter, kEnter});
        const std::optional<flow::RunResult> result = r.go();
        ASSERT_TRUE(result) << r.dump();
        EXPECT_EQ(result->message, "ERROR: You Have Already Run Week # 5 !");
    }
    const std::string listed = seasonCommand("history", {dir_.string()});
    // Week 5 has 12 games; the first 12 plans bet on four.
    EXPECT_NE(listed.find("week 5 stored, 12 games, 4 bets"), std::string::npos) << listed;
    seasonCommand("undo", {dir_.string()});
    runWeek(0);
    EXPECT_EQ(stateOf(dir_), right);
}

}  // namespace
}  // namespace linesmith::handicap::testing
