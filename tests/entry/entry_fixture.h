// A season folder with a clean FOOTBALL.DAT, a headless console and a session over them,
// for the tests of the team picker and the totals entry.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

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
#include "league/league_file.h"
#include "league/model.h"
#include "platform/headless.h"
#include "platform/posix_file.h"
#include "platform/season_folder.h"
#include "session/session.h"
#include "tools/season_tools/season_data.h"

namespace linesmith::entry::testing {

namespace fs = std::filesystem;

using Record = std::array<std::uint8_t, league::kLeagueRecordLength>;

// Team t starts with the totals 1000+t, 2000+t, 100+t, 200+t, 10+t, 20+t.
inline league::TeamStats seededStats(int team) {
    const auto t = static_cast<float>(team);
    return {1000 + t, 2000 + t, 100 + t, 200 + t, 10 + t, 20 + t};
}

class EntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = folder_
                   .emplace(linesmith::testing::testFolder("entry"),
                            linesmith::testing::TemporarySeason::Contents::empty)
                   .path();
        const std::vector<std::uint8_t> bytes = tools::freshLeagueBytes();
        std::ofstream(dir_ / "FOOTBALL.DAT", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        {
            auto file = platform::openLeagueFile(dir_);
            for (int team = 1; team <= league::kTeamCount; ++team) {
                file.writeTeamTotals(team, seededStats(team));
                file.writeSpreadRecord(team, "3-2-0");
            }
        }
        session_ = std::make_unique<Session>(h_.console, model_,
                                             std::make_shared<platform::FolderSeasonFiles>(dir_));
    }
    void TearDown() override { folder_.reset(); }

    // Resets the mouse as start-up does: Session::mouse says whether there is one.
    void useMouse(bool mouse) {
        h_.terminal.setMouseAvailable(mouse);
        session_->mouse = h_.console.mouseReset();
    }

    std::vector<std::uint8_t> leagueBytes() const {
        std::ifstream in(dir_ / "FOOTBALL.DAT", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    Record record(int number) const {
        const std::vector<std::uint8_t> bytes = leagueBytes();
        Record r{};
        const auto start = static_cast<std::size_t>((number - 1) * league::kLeagueRecordLength);
        for (std::size_t i = 0; i < r.size() && start + i < bytes.size(); ++i) {
            r[i] = bytes[start + i];
        }
        return r;
    }

    // The four bytes of field 1..6 of a record.
    std::vector<std::uint8_t> fieldBytes(int number, int field) const {
        const Record r = record(number);
        const auto start = r.begin() + 4 + 4 * field;
        return {start, start + 4};
    }
    // The tones one error sound makes (the speaker's record is emptied afterwards).
    std::size_t tonesPerBeep() {
        h_.console.errorBeep();
        const std::size_t n = h_.speaker.tones().size();
        h_.speaker.clear();
        return n;
    }

    // The screen as the program last drew it.
    std::string text(int row, int col, int width) {
        h_.console.present();
        return h_.terminal.text(row, col, width);
    }
    int attrAt(int row, int col) {
        h_.console.present();
        return h_.terminal.attrAt(row, col);
    }
    int charAt(int row, int col) {
        h_.console.present();
        return h_.terminal.charAt(row, col);
    }
    std::size_t tonesHeard() const { return h_.speaker.tones().size(); }

    platform::Headless h_;
    league::LeagueModel model_;
    std::optional<linesmith::testing::TemporarySeason> folder_;
    fs::path dir_;
    std::unique_ptr<Session> session_;
};

}  // namespace linesmith::entry::testing
