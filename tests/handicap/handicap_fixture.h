// A fresh 1991 season in a temporary folder, a headless console and a session over them,
// for the tests of the handicapping screens.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../temporary_season.h"
#include "console/console.h"
#include "league/league_file.h"
#include "league/mbf.h"
#include "league/model.h"
#include "league/schedule_file.h"
#include "platform/headless.h"
#include "platform/posix_file.h"
#include "platform/season_folder.h"
#include "session/session.h"
#include "tools/season_tools/season_data.h"

namespace linesmith::handicap::testing {

namespace fs = std::filesystem;
using console::kEnter;
using console::kEsc;
using console::kF10;

using Bytes = std::vector<std::uint8_t>;

// An 80-column row built from texts placed at columns (CP437 bytes).
inline std::string rowOf(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string row(80, ' ');
    for (const auto& [col, text] : parts) {
        row.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    }
    row.resize(80);
    return row;
}

// The worked example: visitor 1200, 2000, 1100, 1900, 200, 180 and home 1000, 2200, 1300,
// 2100, 220, 210, both after 10 games.
inline constexpr league::TeamStats kExampleVisitor{1200, 2000, 1100, 1900, 200, 180};
inline constexpr league::TeamStats kExampleHome{1000, 2200, 1300, 2100, 220, 210};

class HandicapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = season_.emplace(linesmith::testing::testFolder("handicap")).path();
        session_ = std::make_unique<Session>(h_.console, model_,
                                             std::make_shared<platform::FolderSeasonFiles>(dir_));
        useMouse(false);
        setWeek(1);
    }
    void TearDown() override { season_.reset(); }

    Session& session() { return *session_; }

    // Resets the mouse as start-up does: Session::mouse says whether there is one.
    void useMouse(bool mouse) {
        h_.terminal.setMouseAvailable(mouse);
        session_->mouse = h_.console.mouseReset();
    }

    // The week context as week selection and the section's preparation leave it.
    void setWeek(int week) {
        league::WeekContext& c = model_.context;
        c.week = week;
        c.defaultWeek = week;
        c.sundayDate = week == 18 ? "12/29/91" : "09/01/91";
        c.vig = 0;
        c.statsView = 0;
        c.includePriorSeason = false;
        c.priorSeasonGames = 0;
        if (week <= league::kRegularWeeks) {
            c.teamsThisWeek = 28;
            c.gamesThisWeek = league::gamesInWeek(week);
            c.gamesBeforeWeek = league::gamesBeforeWeek(week);
        } else {
            const int teams[] = {8, 8, 4, 2};
            c.teamsThisWeek = teams[week - 18];
            c.gamesThisWeek = c.teamsThisWeek / 2;
            c.playoffTeamGames = week - 1;
        }
        model_.resetTeamStatus();
    }

    void setTotals(int team, const league::TeamStats& stats) {
        platform::openLeagueFile(dir_).writeTeamTotals(team, stats);
    }

    // Runs a section (or a part of one) until it returns or waits for input the script
    // does not hold.
    template <class F>
    std::optional<Next> run(F&& f) {
        try {
            return std::forward<F>(f)(*session_);
        } catch (const platform::ScriptExhausted&) {
            return std::nullopt;
        }
    }

    // --- the script ---
    void keys(std::initializer_list<std::string_view> k) { h_.terminal.keys(k); }
    void type(std::string_view text) { h_.terminal.type(text); }
    // Typed text and Enter.
    void enter(std::string_view text) {
        type(text);
        keys({kEnter});
    }
    // The spread typed and confirmed, then the home field advantage typed and confirmed.
    void spreadAndHomeField(std::string_view spread, std::string_view homeField) {
        enter(spread);
        keys({kEnter});
        enter(homeField);
        keys({kEnter});
    }
    // A bet from the game menu: B, the side ("1" home, "2" visitor), the amount.
    void bet(std::string_view side, std::string_view amount) {
        keys({"b", side});
        enter(amount);
    }

    // --- the screen ---
    // A row as its CP437 characters.
    std::string row(int r) const {
        std::string out;
        for (int c = 1; c <= 80; ++c) {
            out += static_cast<char>(h_.console.screen().readChar(r, c));
        }
        return out;
    }
    std::string text(int r, int col, int width) const {
        return row(r).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(width));
    }
    int attr(int r, int c) const { return h_.console.screen().readAttr(r, c); }
    std::string dump() {
        h_.console.present();
        return h_.terminal.dump();
    }
    // Error beeps heard so far (each one is sound effect 6).
    int beeps() const {
        const std::vector<int> f = h_.speaker.frequencies();
        const auto first = console::soundEffect(console::kErrorSound);
        const std::size_t perBeep = first.size();
        std::size_t count = 0;
        for (std::size_t i = 0; i + perBeep <= f.size(); ++i) {
            bool match = true;
            for (std::size_t j = 0; j < perBeep && match; ++j) {
                match = f[i + j] == first[j].hz;
            }
            if (match) {
                ++count;
                i += perBeep - 1;
            }
        }
        return static_cast<int>(count);
    }

    // --- the league file ---
    Bytes leagueBytes() const {
        std::ifstream in(dir_ / "FOOTBALL.DAT", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    Bytes record(int number) const {
        const Bytes all = leagueBytes();
        const auto start = static_cast<std::size_t>((number - 1) * league::kLeagueRecordLength);
        return {all.begin() + static_cast<std::ptrdiff_t>(start),
                all.begin() + static_cast<std::ptrdiff_t>(start + league::kLeagueRecordLength)};
    }

    platform::Headless h_;
    league::LeagueModel model_;
    std::optional<linesmith::testing::TemporarySeason> season_;
    fs::path dir_;
    std::unique_ptr<Session> session_;
};

// A game record's 32 bytes as the week's plays write it.
inline Bytes gameRecordBytes(float home, float visitor, float spread, float homeAdvantage,
                             float bet, float code) {
    Bytes out;
    auto add = [&out](float v) {
        const league::MbfBytes b = league::toMbf(v);
        out.insert(out.end(), b.begin(), b.end());
    };
    add(home);
    out.insert(out.end(), 4, ' ');
    for (float v : {visitor, spread, homeAdvantage, bet, code}) {
        add(v);
    }
    out.insert(out.end(), {'N', ' ', ' ', ' '});
    return out;
}

}  // namespace linesmith::handicap::testing
