// A season folder with a stored week in FOOTBALL.DAT (written with the league file code),
// a headless console, and a session prepared as start-up and week selection leave it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../temporary_season.h"
#include "console/console.h"
#include "console/input.h"
#include "flow/week_rules.h"
#include "league/league_file.h"
#include "league/model.h"
#include "platform/headless.h"
#include "platform/posix_file.h"
#include "platform/season_folder.h"
#include "review/review_entry.h"
#include "session/session.h"
#include "tools/season_tools/season_data.h"

namespace linesmith::review::testing {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// One stored game as the week's plays leave it.
struct StoredGame {
    int home = 0;
    int visitor = 0;
    float spread = 0;  // the home team's for codes below 7, the visitor's from 7 on
    int code = 1;
    float bet = 0;
    char mark = 'N';
};

// What the earlier, fully reviewed weeks left behind.
struct Season {
    float priorProfit = 0;
    int priorCorrectBets = 0;
    league::SeasonTotals totals;
};

// Team t starts with the spread record 3-2-0 and the points 10 + t scored, 20 + t allowed.
inline float startPointsFor(int team) {
    return 10.0f + static_cast<float>(team);
}
inline float startPointsAgainst(int team) {
    return 20.0f + static_cast<float>(team);
}

class ReviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = folder_
                   .emplace(linesmith::testing::testFolder("review"),
                            linesmith::testing::TemporarySeason::Contents::empty)
                   .path();
        writeBytes(tools::freshLeagueBytes());
        auto file = platform::openLeagueFile(dir_);
        for (int team = 1; team <= league::kTeamCount; ++team) {
            league::TeamStats stats{
                1000, 2000, 100, 200, startPointsFor(team), startPointsAgainst(team)};
            file.writeTeamTotals(team, stats);
            file.writeSpreadRecord(team, "3-2-0");
        }
    }
    void TearDown() override { folder_.reset(); }

    // The week's plays of `week`: the header with fresh counters and the games in slots
    // 1 onwards; the slots after them hold code 1 marked "Y".
    void storeWeek(int week, float vig, const std::vector<StoredGame>& games,
                   const Season& season = {}, int statsView = 0) {
        auto file = platform::openLeagueFile(dir_);
        league::WeekHeader header;
        header.vigDigit = vig > 0 ? 1 : 0;
        header.week = week;
        header.statsView = statsView;
        header.priorProfit = season.priorProfit;
        header.priorCorrectBets = season.priorCorrectBets;
        file.writeHeaderWithFreshCounters(header);
        for (int slot = 1; slot <= league::kGameSlots; ++slot) {
            league::GameRecord record;
            record.gameCode = 1;
            record.reviewMark = 'Y';
            if (slot <= static_cast<int>(games.size())) {
                const StoredGame& g = games[static_cast<std::size_t>(slot - 1)];
                record = {g.home, g.visitor, g.spread, 3, g.bet, g.code, g.mark};
            }
            file.writeGame(slot, record);
        }
        file.writeSeasonTotals(season.totals);
        storedGames_ = static_cast<int>(games.size());
    }

    // A new run in `week`: a fresh console and model that hold what start-up reads from the
    // file (the header's week, vig and view; the tally and marks of the stored games).
    void startRun(int week, bool mouse = false) {
        session_.reset();
        headless_ = std::make_unique<platform::Headless>();
        model_ = std::make_unique<league::LeagueModel>();
        league::WeekContext& c = model_->context;
        auto file = platform::openLeagueFile(dir_);
        const league::WeekHeader header = file.readHeader();
        c.storedWeek = header.week;
        c.storedVig = header.vigFraction();
        c.statsView = header.statsView;
        c.storedWeekGames = storedGames_;
        c.reviewState = league::kNothingToReview;
        for (int slot = 1; slot <= c.storedWeekGames; ++slot) {
            const league::GameRecord game = file.readGame(slot);
            flow::tallyStoredGame(c.weekTally, c.reviewState, game.gameCode, game.bet,
                                  game.reviewMark);
            model_->reviewMarks[static_cast<std::size_t>(slot)] = game.reviewMark;
        }
        c.week = week;
        c.defaultWeek = week;
        c.vig = c.storedVig;
        c.reviewState = flow::confirmedReviewState(c.reviewState, week, c.storedWeek);
        session_ = std::make_unique<Session>(headless_->console, *model_,
                                             std::make_shared<platform::FolderSeasonFiles>(dir_));
        headless_->terminal.setMouseAvailable(mouse);
        session_->mouse = headless_->console.mouseReset();
    }

    platform::HeadlessTerminal& term() { return headless_->terminal; }
    league::WeekContext& context() { return model_->context; }

    // Types a game's two scores and answers the confirmation.
    void scores(int home, int visitor, std::string_view answer = "y") {
        term().type(std::to_string(home));
        term().key(console::kEnter);
        term().type(std::to_string(visitor));
        term().key(console::kEnter);
        term().type(answer);
    }

    // Runs the section until it returns, or until the script runs out (nullopt).
    std::optional<Next> run() {
        try {
            return runReview(*session_);
        } catch (const platform::ScriptExhausted&) {
            return std::nullopt;
        }
    }
    std::optional<Next> run(league::SeasonFiles& store) {
        try {
            return reviewEntry(*session_, store);
        } catch (const platform::ScriptExhausted&) {
            return std::nullopt;
        }
    }

    Bytes leagueBytes() const {
        std::ifstream in(dir_ / "FOOTBALL.DAT", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeBytes(const Bytes& bytes) const {
        std::ofstream(dir_ / "FOOTBALL.DAT", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    league::LeagueFile file() const { return platform::openLeagueFile(dir_); }

    // Text of a screen row from a column on.
    std::string text(int row, int col, int width) const {
        return headless_->terminal.text(row, col, width);
    }
    std::string dump() const { return headless_->terminal.dump(); }

    std::optional<linesmith::testing::TemporarySeason> folder_;
    fs::path dir_;
    int storedGames_ = 0;
    std::unique_ptr<platform::Headless> headless_;
    std::unique_ptr<league::LeagueModel> model_;
    std::unique_ptr<Session> session_;
};

}  // namespace linesmith::review::testing
