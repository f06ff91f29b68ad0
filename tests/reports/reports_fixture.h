// A fresh 1991 season in a temporary folder, a headless console whose presented frames are
// kept, and a session over them, for the tests of the reports.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../temporary_season.h"
#include "console/console.h"
#include "league/model.h"
#include "league/schedule_file.h"
#include "platform/headless.h"
#include "platform/posix_file.h"
#include "platform/season_folder.h"
#include "session/session.h"
#include "tools/season_tools/season_data.h"

namespace linesmith::reports::testing {

namespace fs = std::filesystem;

// The headless terminal, also keeping every frame it was shown with its tick, so that a
// test can see what was on screen while the program waited.
class RecordingTerminal : public platform::HeadlessTerminal {
  public:
    struct Shown {
        std::uint64_t tick;
        console::Frame frame;
    };
    void present(const console::Frame& frame) override {
        platform::HeadlessTerminal::present(frame);
        if (shown_.empty() || !(shown_.back().frame == frame)) {
            shown_.push_back({clock().ticks(), frame});
        }
    }
    const std::vector<Shown>& shown() const { return shown_; }

  private:
    std::vector<Shown> shown_;
};

// Columns col..col+width-1 of a row of a frame, each cell's code as a char.
inline std::string frameText(const console::Frame& f, int row, int col, int width) {
    std::string s;
    for (int c = col; c < col + width && c <= console::kCols; ++c) {
        s.push_back(static_cast<char>(f.at(row, c).ch));
    }
    return s;
}

class ReportsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = season_.emplace(linesmith::testing::testFolder("reports")).path();
        league::ScheduleFile schedule = platform::openScheduleFile(dir_);
        for (int week = 1; week <= league::kSeasonWeeks; ++week) {
            model_.weekDates[static_cast<std::size_t>(week)] = schedule.weekDate(week);
        }
        session_ = std::make_unique<Session>(console_, model_,
                                             std::make_shared<platform::FolderSeasonFiles>(dir_));
    }
    void TearDown() override { season_.reset(); }

    // Resets the mouse as start-up does: Session::mouse says whether there is one.
    void useMouse(bool mouse) {
        terminal_.setMouseAvailable(mouse);
        session_->mouse = console_.mouseReset();
    }

    // Columns col..col+width-1 of a row of the screen model, each cell's code as a char.
    std::string text(int row, int col, int width) const {
        return frameText(console_.screen().frame(), row, col, width);
    }
    int attr(int row, int col) const { return console_.screen().readAttr(row, col); }
    // Whether the error beep (sound effect 6: 659 Hz, 523 Hz, ...) sounded.
    bool beeped() const {
        for (int hz : speaker_.frequencies()) {
            if (hz == 659) {
                return true;
            }
        }
        return false;
    }

    std::optional<linesmith::testing::TemporarySeason> season_;
    fs::path dir_;
    RecordingTerminal terminal_;
    platform::HeadlessSpeaker speaker_{terminal_.clock()};
    platform::HeadlessPrinter printer_{terminal_.clock()};
    platform::HeadlessSystem system_;
    console::Console console_{terminal_, speaker_, printer_, system_};
    league::LeagueModel model_;
    std::unique_ptr<Session> session_;
};

}  // namespace linesmith::reports::testing
