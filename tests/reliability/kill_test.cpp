// The real program stopped at random moments of a scripted week run (week 1 of a fresh
// season) and of the week in review that follows (week 2), then started again until the
// review is done. Most stops are SIGKILL; some are SIGTERM, SIGHUP or the terminal closed,
// after which the program must have ended cleanly. After every stop FOOTBALL.DAT must be a
// state an uninterrupted run passes through: before the week, the week stored, or the
// review with its first k games settled and the others untouched; the resumed review must
// end with the very bytes of the uninterrupted one. The date record is compared too: every
// run of a phase confirms the same Sunday, so a stop before the confirmation leaves the
// date before (part of the state before) and one after it the uninterrupted run's bytes.
// A week run stopped after some of its games were confirmed resumes them from the week's
// draft. Once the review is done, the season's history kept through all the stops must put
// the season back to before the review's first game, and forward again.
//
// A short run is part of the test command, its stops shared out among parts run side by
// side. LINESMITH_KILLS sets the number of stops, LINESMITH_KILL_PARTS the parts that share
// them (1: all in the first), LINESMITH_KILL_LANES the programs each part runs side by side
// and LINESMITH_KILL_SEED the seed (scripts/kills.sh runs a long one).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "../program_pane.h"
#include "league/league_file.h"
#include "league/ledger.h"
#include "league/record_device.h"
#include "league/schedule_file.h"
#include "league/season_changes.h"
#include "league/season_history.h"
#include "platform/posix_file.h"
#include "platform/season_folder.h"
#include "tools/season_tools/season_data.h"

namespace linesmith::reliability {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

using testing::ProgramPane;

// One step of a key script: the keys (tmux key names) and the text the screen shows once
// the program has taken them. A step without keys only waits for its text.
struct ScriptStep {
    std::vector<std::string> keys;
    std::string expect;
    // The keys make the program write FOOTBALL.DAT.
    bool writes = false;
    // The file as it stands once the text is shown is kept as this reference state.
    std::optional<int> capture;
};

// The parent process number and the name of a running process, from /proc/PID/stat
// ("pid (comm) state ppid ...").
std::optional<std::pair<pid_t, std::string>> parentAndName(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return std::nullopt;
    }
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return std::nullopt;
    }
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    pid_t parent = -1;
    rest >> state >> parent;
    return std::pair{parent, line.substr(open + 1, close - open - 1)};
}

// The program under the pane's shell, once it has started.
pid_t programPid(ProgramPane& pane) {
    std::istringstream in(pane.tmux({"display-message", "-p", "-t", "run", "#{pane_pid}"}).output);
    pid_t shell = -1;
    in >> shell;
    for (auto end = std::chrono::steady_clock::now() + 5s;
         shell > 0 && std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(10ms)) {
        for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
            const std::string pid = entry.path().filename().string();
            if (pid.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            const auto process = parentAndName(pid);
            if (process && process->first == shell && process->second == "linesmith") {
                return static_cast<pid_t>(std::stol(pid));
            }
        }
    }
    return -1;
}

// No descriptor left open, the season folder's lock with them. A zombie's main thread can
// be one while the other threads are still ending, and they share its descriptors.
bool descriptorsClosed(pid_t pid) {
    std::error_code error;
    fs::directory_iterator fds("/proc/" + std::to_string(pid) + "/fd", error);
    return error || fds == fs::directory_iterator();
}

// Waits until the process has ended (a zombie has: only its parent has not collected it)
// and has closed its files.
bool waitUntilGone(pid_t pid, std::chrono::milliseconds limit) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    for (auto end = std::chrono::steady_clock::now() + limit;; std::this_thread::sleep_for(10ms)) {
        std::ifstream stat(path);
        std::string line;
        if (!std::getline(stat, line)) {
            return true;
        }
        // "pid (comm) state ..."
        const std::size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z' &&
            descriptorsClosed(pid)) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
    }
}

std::string paneFormat(ProgramPane& pane, const std::string& spec) {
    std::string out = pane.tmux({"display-message", "-p", "-t", "run", spec}).output;
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

constexpr int kGames = 14;
const std::vector<std::string> kWeekRunDate = {"--date", "1991-09-01", "/S"};
const std::vector<std::string> kReviewDate = {"--date", "1991-09-08", "/S"};

// One game of week 1 as the user handles it, and its final score.
struct GamePlan {
    std::string spread;  // the home team's, as typed
    std::string homeField;
    std::string betSide;  // "" none, "1" home, "2" visitor
    std::string amount;
    int homeScore;
    int visitorScore;
};
// Pushes on a spread and on a pick'em, bets won, lost and pushed on both sides.
const std::array<GamePlan, kGames> kPlans = {{
    {"-3", "3", "1", "100", 24, 21},
    {"3.5", "2", "2", "50", 17, 20},
    {"-7", "0", "", "", 28, 14},
    {"0", "3", "", "", 10, 10},
    {"1.5", "1", "2", "25", 13, 27},
    {"-10", "3", "", "", 31, 17},
    {"6", "2", "", "", 20, 3},
    {"-2.5", "3", "1", "10", 9, 16},
    {"4", "", "", "", 35, 0},
    {"-1", "3", "", "", 21, 24},
    {"2", "4", "", "", 14, 7},
    {"-6.5", "3", "", "", 6, 3},
    {"13", "2", "", "", 7, 38},
    {"-3", "10", "2", "5", 27, 24},
}};

// Reference states captured by the uninterrupted run.
constexpr int kCaptureDated = 100;      // week 1's date confirmed
constexpr int kCaptureCommitted = 101;  // the week's plays stored

void add(std::vector<ScriptStep>& s, std::vector<std::string> keys, std::string expect,
         bool writes = false, std::optional<int> capture = std::nullopt) {
    s.push_back(ScriptStep{std::move(keys), std::move(expect), writes, capture});
}

std::vector<std::string> typed(const std::string& text) {
    std::vector<std::string> keys;
    for (char c : text) {
        keys.emplace_back(1, c);
    }
    keys.emplace_back("Enter");
    return keys;
}

// From the date screen to the main menu; the vig is switched to 10 per cent in week 1 and
// kept in week 2, and the previous season is included.
void toMainMenu(std::vector<ScriptStep>& s, bool switchVig, int dateCapture) {
    add(s, {}, "Please Enter This Sunday's Date");
    add(s, {"Enter"}, "Week #");
    add(s, {"Enter"}, "Correct ?");
    add(s, {"Enter"}, "Enter Vig %", true, dateCapture);
    if (switchVig) {
        add(s, {"Escape"}, "10  \u2502");
    }
    add(s, {"Enter"}, "Previous Year's");
    add(s, {"Enter"}, "Run This Weeks Games");
}

// The games a run stopped before the week was stored left in the week's draft.
int draftedGames(const fs::path& dir) {
    std::ifstream in(dir / "DRAFT.DAT");
    int games = 0;
    for (std::string line; std::getline(in, line);) {
        games += line.starts_with("game\t") ? 1 : 0;
    }
    return games;
}

// Week 1: game selection, spreads, home fields and bets of all 14 games, the plays, out.
// The games of a run stopped earlier (`drafted`, kept in the week's draft) are taken up
// again with YES, and the run carries on at the next game.
std::vector<ScriptStep> weekRunScript(int drafted = 0) {
    std::vector<ScriptStep> s;
    toMainMenu(s, true, kCaptureDated);
    add(s, {"F2"}, "Indicate The VISITING Team First");
    if (drafted == 0) {
        add(s, {"Enter"}, "GAME # 1 ");
    } else {
        add(s, {"Enter"}, "Resume The " + std::to_string(drafted) + " Games Entered ?");
        if (drafted < kGames) {
            add(s, {"Enter"}, "GAME # " + std::to_string(drafted + 1) + " ");
        } else {
            add(s, {"Enter"}, "That's The Last Game", true, kCaptureCommitted);
        }
    }
    for (int g = drafted + 1; g <= kGames; ++g) {
        const GamePlan& p = kPlans[static_cast<std::size_t>(g - 1)];
        add(s, {std::string(1, static_cast<char>('a' + g - 1))}, "Yes / No");
        add(s, {"Enter"}, "What Is The Spread For The");
        add(s, typed(p.spread), "Verify The Spread");
        add(s, {"Enter"}, "How Many Points As A Home Field");
        add(s, typed(p.homeField), "Home Field Advantage =");
        add(s, {"Enter"}, "Please Enter Your Choice...");
        if (!p.betSide.empty()) {
            add(s, {"b"}, "Bet On:");
            add(s, {p.betSide}, "Amount Bet:");
            add(s, typed(p.amount), "Bet:  $ " + p.amount + " ");
        }
        if (g < kGames) {
            add(s, {"n"}, "GAME # " + std::to_string(g + 1) + " ");
        } else {
            add(s, {"n"}, "That's The Last Game", true, kCaptureCommitted);
        }
    }
    add(s, {"c"}, "We Hope You Enjoyed");
    add(s, {"Enter"}, "");
    return s;
}

// Week 2: the week in review from game settled + 1 on, back to the main menu, out.
std::vector<ScriptStep> reviewScript(int settled) {
    std::vector<ScriptStep> s;
    toMainMenu(s, false, 0);
    add(s, {"F4"}, "Review Bets and Scores");
    add(s, {"Enter"}, "Game # " + std::to_string(settled + 1) + "\n");
    for (int g = settled + 1; g <= kGames; ++g) {
        const GamePlan& p = kPlans[static_cast<std::size_t>(g - 1)];
        std::vector<std::string> scores = typed(std::to_string(p.homeScore));
        for (const std::string& k : typed(std::to_string(p.visitorScore))) {
            scores.push_back(k);
        }
        add(s, scores, "Scores Correct ?");
        add(s, {"y"}, g < kGames ? "Next Game" : "Main Menu", true, g);
        if (g < kGames) {
            add(s, {"n"}, "Game # " + std::to_string(g + 1) + "\n");
        }
    }
    add(s, {"m"}, "Run This Weeks Games");
    add(s, {"F10"}, "We Hope You Enjoyed");
    add(s, {"Enter"}, "");
    return s;
}

Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void writeBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}
fs::path leaguePath(const fs::path& dir) {
    return dir / league::kLeagueFileName;
}

league::LeagueFile inMemory(const Bytes& bytes) {
    return league::LeagueFile(
        std::make_unique<league::MemoryRecordDevice>(std::string(league::kLeagueFileName), bytes));
}

// The file states an uninterrupted run passes through.
struct Reference {
    Bytes fresh;                            // the new season
    Bytes dated;                            // week 1's date confirmed
    Bytes committed;                        // week 1's games stored
    std::array<Bytes, kGames + 1> settled;  // week 2's date confirmed and k games settled
    std::array<league::ScheduleGame, kGames> scheduled;  // week 1 in the schedule
};

// What the review of the first `settled` games must have changed, read with the league
// file code: the marks, both teams' spread records and points, the week's fold-in.
std::vector<std::string> settledProblems(const Bytes& file, const Bytes& committed, int settled) {
    std::vector<std::string> problems;
    auto bad = [&](const std::string& what) { problems.push_back(what); };
    if (file.size() != committed.size()) {
        bad("the file holds " + std::to_string(file.size()) + " bytes");
        return problems;
    }
    league::LeagueFile now = inMemory(file);
    league::LeagueFile before = inMemory(committed);
    std::array<bool, league::kTeamCount + 1> played{};
    for (int g = 1; g <= kGames; ++g) {
        const league::GameRecord game = now.readGame(g);
        const league::GameRecord stored = before.readGame(g);
        const std::string name = "game " + std::to_string(g);
        if (game.home != stored.home || game.visitor != stored.visitor ||
            game.gameCode != stored.gameCode || game.bet != stored.bet ||
            game.spread != stored.spread) {
            bad(name + " is not the game stored");
            continue;
        }
        if ((game.reviewMark != league::kMarkNotReviewed) != (g <= settled)) {
            bad(name + " has the mark " + std::string(1, game.reviewMark));
        }
        if (g > settled) {
            continue;
        }
        const GamePlan& p = kPlans[static_cast<std::size_t>(g - 1)];
        for (auto [team, own, other] : {std::tuple{game.home, p.homeScore, p.visitorScore},
                                        std::tuple{game.visitor, p.visitorScore, p.homeScore}}) {
            played[static_cast<std::size_t>(team)] = true;
            const league::TeamRecord t = now.readTeam(team);
            const league::TeamRecord t0 = before.readTeam(team);
            const auto record = league::parseSpreadRecord(t.spreadRecord);
            if (t.stats.PTF != t0.stats.PTF + static_cast<float>(own) ||
                t.stats.PTA != t0.stats.PTA + static_cast<float>(other) || !record ||
                record->wins + record->losses + record->ties != 1) {
                bad(name + ": team " + std::to_string(team) + " is not settled");
            }
        }
    }
    for (int team = 1; team <= league::kTeamCount; ++team) {
        if (!played[static_cast<std::size_t>(team)]) {
            const league::TeamRecord t = now.readTeam(team);
            const league::TeamRecord t0 = before.readTeam(team);
            if (t.spreadRecord != t0.spreadRecord || t.stats.PTF != t0.stats.PTF ||
                t.stats.PTA != t0.stats.PTA) {
                bad("team " + std::to_string(team) + " changed without a settled game");
            }
        }
    }
    const league::WeekHeader header = now.readHeader();
    if (header.week != 1 || header.vigDigit != 1) {
        bad("the week header is not week 1's");
    }
    now.readRecord(league::kWeekHeaderRecord);
    const bool folded = now.readTextField(league::kTextField) == league::kFreshCounters &&
                        now.readSeasonTotals().seasonPicks > 0;
    if (folded != (settled == kGames)) {
        bad(settled == kGames ? "the reviewed week is not folded into the season"
                              : "the week is folded in before its last game");
    }
    return problems;
}

// The records in which two files differ, for messages.
// Where LEDGER.CSV tells another story than the league file: it must read (a torn last line
// aside); every reviewed game's last row is its result, of the game stored; a stored row is
// of the game stored; and no result row of any game, however stale, holds another score
// than the one the review types, so that the next review's row cannot differ from it.
std::string ledgerProblems(const fs::path& dir, const Bytes& file) {
    std::ifstream in(dir / league::kLedgerFileName, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    league::Ledger ledger;
    try {
        ledger = league::parseLedger(text);
        for (std::size_t start = text.find('\n'); start + 1 < ledger.appendOffset;) {
            const std::size_t end = text.find('\n', start + 1);
            const std::string line = text.substr(start + 1, end - start);
            start = end;
            if (line.starts_with("done,")) {
                continue;  // a change's final row
            }
            const league::Ledger row =
                league::parseLedger(std::string(league::kLedgerFileHeader) + "\n" + line);
            const std::vector<league::LedgerGame>& rows =
                row.games.empty() ? row.pending : row.games;
            if (rows.empty()) {
                continue;
            }
            const league::LedgerGame& g = rows.front();
            const GamePlan& p = kPlans[static_cast<std::size_t>(std::clamp(g.game, 1, kGames) - 1)];
            if (g.result && (g.week != 1 || g.result->homeScore != p.homeScore ||
                             g.result->visitorScore != p.visitorScore)) {
                return "a result row of week " + std::to_string(g.week) + " game " +
                       std::to_string(g.game) + " holds another score";
            }
        }
    } catch (const league::LedgerError& e) {
        return std::string("the ledger cannot be read: ") + e.what();
    }
    if (file.size() < league::kLeagueRecordCount * league::kLeagueRecordLength) {
        return "";
    }
    league::LeagueFile now = inMemory(file);
    // A change cut short after the league file took it counts, as the next run settles it.
    if (ledger.pendingChange != 0 && league::leagueHolds(now, ledger.pending)) {
        ledger.completePending();
    }
    if (now.readHeader().week != 1) {
        return "";  // week 1 is not stored yet
    }
    for (int g = 1; g <= kGames; ++g) {
        const league::GameRecord game = now.readGame(g);
        const league::LedgerGame* row = ledger.find(1, g);
        const std::string name = "game " + std::to_string(g);
        if (game.reviewMark != league::kMarkNotReviewed) {
            if (row == nullptr || row->kind != league::LedgerKind::Result) {
                return name + " is reviewed without its result row";
            }
            if (!league::sameStoredGame(*row, game)) {
                return name + "'s result row is of another game";
            }
        } else if (row != nullptr && row->kind == league::LedgerKind::Stored &&
                   !league::sameStoredGame(*row, game)) {
            return name + "'s stored row is of another game";
        }
    }
    return "";
}

std::string differingRecords(const Bytes& a, const Bytes& b) {
    if (a.size() != b.size()) {
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    }
    std::string out;
    for (std::size_t r = 0; r * league::kLeagueRecordLength < a.size(); ++r) {
        const auto from = static_cast<std::ptrdiff_t>(r * league::kLeagueRecordLength);
        if (!std::equal(a.begin() + from, a.begin() + from + league::kLeagueRecordLength,
                        b.begin() + from)) {
            out += (out.empty() ? "records " : ", ") + std::to_string(r + 1);
        }
    }
    return out.empty() ? "none" : out;
}

enum class Stop { kill, terminate, hangUp, closeTerminal };
const char* stopName(Stop s) {
    switch (s) {
        case Stop::kill:
            return "SIGKILL";
        case Stop::terminate:
            return "SIGTERM";
        case Stop::hangUp:
            return "SIGHUP";
        case Stop::closeTerminal:
            return "terminal closed";
    }
    return "?";
}

// Where a run is stopped: after the keys of step `step`, plus a delay.
struct Interruption {
    std::size_t step = 0;
    std::chrono::microseconds delay{0};
    Stop how = Stop::kill;
    // The delay counts from the moment the step's screen is shown.
    bool onScreen = false;
};

// What the terminal shows after the program, besides the lines expected there: nothing of
// its screens once the terminal is restored, and no sanitizer or other error report.
std::string unexpectedLines(const std::string& screen,
                            std::initializer_list<std::string> expected) {
    std::istringstream in(screen);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.find_first_not_of(' ') != std::string::npos &&
            std::find(expected.begin(), expected.end(), line) == expected.end()) {
            out += line + "\n";
        }
    }
    return out;
}

// The processes that hold the folder open, for a start refused as "already open": the
// lock is on the folder, so one of them holds it.
std::string holdersOf(const fs::path& dir) {
    std::string out;
    std::error_code error;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", error)) {
        const std::string pid = process.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        for (const fs::directory_entry& fd : fs::directory_iterator(process.path() / "fd", error)) {
            if (fs::read_symlink(fd.path(), error) == dir) {
                const auto who = parentAndName(pid);
                out += "held open by process " + pid + " (" + (who ? who->second : "?") +
                       ", parent " + (who ? std::to_string(who->first) : "?") + ")\n";
            }
        }
    }
    return out;
}

// Starts the program on the season in `dir` in a tmux server named `name` (one for every
// run: a client may still reach a server that is ending), runs the script and stops it as
// told. Returns what went wrong, if anything: a screen that did not come, a program that
// did not end or did not end cleanly.
std::string runProgram(const std::string& name, const fs::path& dir,
                       const std::vector<std::string>& words, const std::vector<ScriptStep>& script,
                       const std::optional<Interruption>& stop,
                       std::map<int, Bytes>* captures = nullptr,
                       const std::map<int, fs::path>* folderCopies = nullptr) {
    ProgramPane pane(name, dir, words);
    const pid_t pid = pane.started() ? programPid(pane) : -1;
    if (pid <= 0) {
        return "the program did not start in tmux\n" + pane.screen() + holdersOf(dir);
    }
    const std::size_t last = stop ? stop->step : script.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        const ScriptStep& step = script[i];
        if (!step.keys.empty()) {
            std::vector<std::string> args = {"send-keys", "-t", "run"};
            args.insert(args.end(), step.keys.begin(), step.keys.end());
            pane.tmux(args);
        }
        if (stop && i == last) {
            if (step.keys.empty() || stop->onScreen) {
                pane.shows(step.expect);
            }
            std::this_thread::sleep_for(stop->delay);
            break;
        }
        if (step.expect.empty()) {
            continue;
        }
        if (!pane.shows(step.expect)) {
            return "step " + std::to_string(i) + ": the screen never showed \"" + step.expect +
                   "\"\n" + pane.screen();
        }
        if (captures && step.capture) {
            (*captures)[*step.capture] = readBytes(leaguePath(dir));
        }
        if (folderCopies && step.capture && folderCopies->count(*step.capture)) {
            const fs::path& copy = folderCopies->at(*step.capture);
            fs::remove_all(copy);
            fs::copy(dir, copy, fs::copy_options::recursive);
        }
    }
    if (!stop) {
        if (!waitUntilGone(pid, 10s) || pane.exitStatus() != 0) {
            return "the program did not end with status 0\n" + pane.screen();
        }
        const std::string left = unexpectedLines(pane.screen(), {"exit status 0"});
        return left.empty() ? "" : "the program left on its terminal:\n" + left;
    }
    switch (stop->how) {
        case Stop::kill:
            ::kill(pid, SIGKILL);
            return waitUntilGone(pid, 5s) ? "" : "the program outlived SIGKILL";
        case Stop::terminate:
        case Stop::hangUp: {
            ::kill(pid, stop->how == Stop::terminate ? SIGTERM : SIGHUP);
            const int status = waitUntilGone(pid, 5s) ? pane.exitStatus() : -1;
            const std::string text = pane.screen();
            if (status != 0 && status != 1) {
                return std::string("no clean end after ") + stopName(stop->how) + "\n" + text;
            }
            if (status == 1 && text.find("linesmith: stopped by a signal") == std::string::npos) {
                return "no message after the signal\n" + text;
            }
            // The terminal as it was: main screen, no mouse reporting, cursor shown.
            const std::string modes =
                paneFormat(pane, "#{alternate_on} #{mouse_any_flag} #{cursor_flag}");
            const std::string left = unexpectedLines(
                text, {"linesmith: stopped by a signal", "exit status " + std::to_string(status)});
            if (modes != "0 0 1" || !left.empty()) {
                return "the terminal is not restored (" + modes + ")\n" + left;
            }
            return "";
        }
        case Stop::closeTerminal:
            pane.tmux({"kill-server"});
            return waitUntilGone(pid, 5s) ? "" : "the program outlived its terminal";
    }
    return "";
}

// The uninterrupted week run and review, with every state they pass through; the season
// folder is copied as the week run left it and as it stands once the review has settled
// three games.
std::optional<Reference> makeReference(std::string& failure, const fs::path& weekRunFolder,
                                       const fs::path& settledThreeFolder) {
    testing::FreshSeason season("kills-reference");
    const fs::path& dir = season.path();
    Reference ref;
    ref.fresh = readBytes(leaguePath(dir));
    std::map<int, Bytes> captures;
    int run = 0;
    for (const auto& [words, script] :
         {std::pair{kWeekRunDate, weekRunScript()}, std::pair{kReviewDate, reviewScript(0)}}) {
        const std::map<int, fs::path> folderCopies = {{3, settledThreeFolder}};
        const bool review = ++run == 2;
        failure = runProgram("kills-reference-" + std::to_string(run), dir, words, script,
                             std::nullopt, &captures, review ? &folderCopies : nullptr);
        if (!failure.empty()) {
            return std::nullopt;
        }
        if (run == 1) {
            fs::remove_all(weekRunFolder);
            fs::copy(dir, weekRunFolder, fs::copy_options::recursive);
        }
    }
    ref.dated = captures[kCaptureDated];
    ref.committed = captures[kCaptureCommitted];
    for (int k = 0; k <= kGames; ++k) {
        ref.settled[static_cast<std::size_t>(k)] = captures[k];
    }
    if (readBytes(leaguePath(dir)) != ref.settled[kGames]) {
        failure = "leaving the review changed the file";
        return std::nullopt;
    }
    league::ScheduleFile schedule = platform::openScheduleFile(dir);
    for (int g = 1; g <= kGames; ++g) {
        ref.scheduled[static_cast<std::size_t>(g - 1)] = schedule.scheduleGame(1, g);
    }
    return ref;
}

// The reference itself: the week's games as scheduled, each review state settled as told.
void expectSoundReference(const Reference& ref) {
    league::LeagueFile committed = inMemory(ref.committed);
    for (int g = 1; g <= kGames; ++g) {
        const league::GameRecord game = committed.readGame(g);
        const league::ScheduleGame& planned = ref.scheduled[static_cast<std::size_t>(g - 1)];
        EXPECT_EQ(game.home, planned.home) << "game " << g;
        EXPECT_EQ(game.visitor, planned.visitor) << "game " << g;
        EXPECT_EQ(game.reviewMark, league::kMarkNotReviewed) << "game " << g;
    }
    EXPECT_EQ(committed.readHeader().week, 1);
    EXPECT_EQ(differingRecords(ref.fresh, ref.dated), "records 29");
    for (int k = 0; k <= kGames; ++k) {
        const std::vector<std::string> problems =
            settledProblems(ref.settled[static_cast<std::size_t>(k)], ref.committed, k);
        EXPECT_TRUE(problems.empty()) << k << " games settled: " << problems.front();
    }
}

// The reference is made once for the whole suite, by the test KillReference (ctest runs it
// before the tests that need it), and kept in the build folder with the stamp of the
// programs that made it; a test run on its own makes it when the kept one is missing or
// older than either program.
const fs::path kReferenceDir = fs::path(LINESMITH_BINARY_DIR) / "kill_test" / "reference";

std::string programsStamp() {
    std::string stamp;
    for (const fs::path& program : {testing::kProgram, fs::read_symlink("/proc/self/exe")}) {
        std::error_code error;
        const auto time = fs::last_write_time(program, error);
        stamp += program.string() + " " + std::to_string(time.time_since_epoch().count()) + " " +
                 std::to_string(fs::file_size(program, error)) + "\n";
    }
    return stamp;
}

fs::path weekRunFolder() {
    return kReferenceDir / "after-week-run";
}
fs::path settledThreeFolder() {
    return kReferenceDir / "three-settled";
}

fs::path referenceFile(const std::string& name) {
    return kReferenceDir / (name + ".dat");
}

// The files of a kept reference, in the order they are written; the stamp is written last.
std::vector<std::pair<std::string, Bytes Reference::*>> keptStates() {
    return {{"fresh", &Reference::fresh},
            {"dated", &Reference::dated},
            {"committed", &Reference::committed}};
}

void keepReference(const Reference& ref, const std::string& stamp) {
    for (const auto& [name, state] : keptStates()) {
        writeBytes(referenceFile(name), ref.*state);
    }
    for (int k = 0; k <= kGames; ++k) {
        writeBytes(referenceFile("settled-" + std::to_string(k)),
                   ref.settled[static_cast<std::size_t>(k)]);
    }
    std::ofstream(kReferenceDir / "stamp", std::ios::trunc) << stamp;
}

std::optional<Reference> keptReference(const std::string& stamp) {
    std::ifstream in(kReferenceDir / "stamp");
    const std::string kept{std::istreambuf_iterator<char>(in), {}};
    if (kept != stamp) {
        return std::nullopt;
    }
    Reference ref;
    for (const auto& [name, state] : keptStates()) {
        ref.*state = readBytes(referenceFile(name));
    }
    for (int k = 0; k <= kGames; ++k) {
        ref.settled[static_cast<std::size_t>(k)] =
            readBytes(referenceFile("settled-" + std::to_string(k)));
    }
    // The schedule is the fresh season's, read again.
    testing::FreshSeason season("kills-schedule");
    league::ScheduleFile schedule = platform::openScheduleFile(season.path());
    for (int g = 1; g <= kGames; ++g) {
        ref.scheduled[static_cast<std::size_t>(g - 1)] = schedule.scheduleGame(1, g);
    }
    return ref;
}

// The reference, kept or made now (`fresh`: made now in any case). Tests running side by
// side take turns: the first makes it, the others wait and read it.
std::optional<Reference> sharedReference(std::string& failure, bool fresh = false) {
    fs::create_directories(kReferenceDir);
    const int lock = ::open((kReferenceDir / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        failure = "cannot lock " + (kReferenceDir / "lock").string();
        if (lock >= 0) {
            ::close(lock);
        }
        return std::nullopt;
    }
    const std::string stamp = programsStamp();
    std::optional<Reference> ref = fresh ? std::nullopt : keptReference(stamp);
    if (!ref) {
        fs::remove(kReferenceDir / "stamp");
        ref = makeReference(failure, weekRunFolder(), settledThreeFolder());
        if (ref) {
            keepReference(*ref, stamp);
        }
    }
    ::close(lock);
    return ref;
}

// Counts over all lanes.
struct Tally {
    std::mutex lock;
    std::array<int, 4> stops{};
    int runs = 0;
    int inconsistent = 0;
    std::vector<std::string> failures;  // inconsistent files and every other fault
    std::array<int, 2> byPhase{};       // stops in the week run, in the review
    void add(Stop how, bool review) {
        std::lock_guard<std::mutex> guard(lock);
        ++stops[static_cast<std::size_t>(how)];
        ++byPhase[review ? 1 : 0];
    }
    void fail(const std::string& what, bool fileInconsistent) {
        std::lock_guard<std::mutex> guard(lock);
        inconsistent += fileInconsistent ? 1 : 0;
        failures.push_back(what);
    }
    int total() const { return stops[0] + stops[1] + stops[2] + stops[3]; }
};

// One program at a time on a season folder of its own, stopped at random moments until the
// budget of stops is spent.
class Lane {
  public:
    Lane(int number, const Reference& ref, std::atomic<int>& budget, Tally& tally,
         std::uint64_t seed)
        : name_("lane" + std::to_string(number)),
          ref_(ref),
          budget_(budget),
          tally_(tally),
          random_(seed) {}

    void run() {
        while (budget_.load() > 0) {
            if (!scenario()) {
                return;
            }
        }
        season_.reset();
    }

  private:
    // A fresh season through the week run and its review, or (more often, since the week
    // run's keys take long) the stored week through its review. False after a fault.
    bool scenario() {
        season_.reset();
        season_.emplace("kills-" + name_);
        if (chance(60)) {
            writeBytes(leaguePath(season_->path()), ref_.committed);
        }
        // Phase 1: the week run until its games are stored.
        while (readBytes(leaguePath(season_->path())) != ref_.committed) {
            const std::vector<ScriptStep> script = weekRunScript(draftedGames(season_->path()));
            const std::optional<Interruption> stop = pick(script);
            if (!runOnce(false, script, stop)) {
                return false;
            }
            const Bytes now = readBytes(leaguePath(season_->path()));
            if (now != ref_.fresh && now != ref_.dated && now != ref_.committed) {
                return inconsistent(stop,
                                    "the week run left a file that is neither before nor "
                                    "after the week: it differs from the stored week in " +
                                        differingRecords(now, ref_.committed));
            }
            if (!stop && now != ref_.committed) {
                return inconsistent(stop, "the week run ended without storing the week");
            }
            if (const std::string problem = ledgerProblems(season_->path(), now);
                !problem.empty()) {
                return inconsistent(stop, "after the week run: " + problem);
            }
        }
        // Phase 2: the review until every game is settled; it never loses a settled game.
        int settled = -1;  // -1: not even week 2's date confirmed
        while (settled < kGames) {
            const std::vector<ScriptStep> script = reviewScript(std::max(settled, 0));
            const std::optional<Interruption> stop = pick(script);
            if (!runOnce(true, script, stop)) {
                return false;
            }
            const Bytes now = readBytes(leaguePath(season_->path()));
            int found = now == ref_.committed ? -1 : -2;
            for (int k = 0; k <= kGames && found == -2; ++k) {
                found = now == ref_.settled[static_cast<std::size_t>(k)] ? k : -2;
            }
            if (found == -2 || found < settled) {
                const int nearest = std::max(settled, 0);
                std::vector<std::string> problems = settledProblems(now, ref_.committed, nearest);
                return inconsistent(stop, "the review left a file that is no settled state: " +
                                              std::to_string(nearest) + " games settled, it " +
                                              "differs in " +
                                              differingRecords(now, ref_.settled[nearest]) +
                                              (problems.empty() ? "" : "; " + problems.front()));
            }
            if (!stop && found != kGames) {
                return inconsistent(stop, "the review ended before its last game");
            }
            if (const std::string problem = ledgerProblems(season_->path(), now);
                !problem.empty()) {
                return inconsistent(stop, "after the review: " + problem);
            }
            settled = found;
        }
        // The season's history kept through every stop: undone back to before the review's
        // first game, FOOTBALL.DAT is the stored week again and the ledger agrees with it;
        // that undo undone, the reviewed week is back.
        if (const std::string problem = undoTheReview(); !problem.empty()) {
            return inconsistent(std::nullopt, problem);
        }
        return true;
    }

    std::string undoTheReview() {
        const fs::path& dir = season_->path();
        const Bytes reviewed = readBytes(leaguePath(dir));
        platform::FolderSeasonFiles files(dir);
        const league::SeasonHistory history =
            league::parseHistory(files.history()->load().value_or(""));
        const std::vector<const league::HistoryEntry*> made =
            league::madeChanges(history, files.loadLeague());
        const auto first = std::ranges::find_if(made, [](const league::HistoryEntry* e) {
            return e->description.starts_with("week 1 game 1 reviewed: ");
        });
        if (first == made.end()) {
            return "the history does not hold the review of game 1";
        }
        try {
            league::undoChange(files, (*first)->number);
            const Bytes before = readBytes(leaguePath(dir));
            const std::string records = differingRecords(before, ref_.committed);
            if (records != "none" && records != "records 29") {
                return "undone before the review, the file differs from the stored week in " +
                       records;
            }
            if (const std::string problem = ledgerProblems(dir, before); !problem.empty()) {
                return "undone before the review: " + problem;
            }
            league::undoChange(files, std::nullopt);
        } catch (const std::exception& e) {
            return std::string("the review cannot be undone: ") + e.what();
        }
        if (readBytes(leaguePath(dir)) != reviewed) {
            return "the undo undone does not give the reviewed week back";
        }
        return ledgerProblems(dir, reviewed);
    }

    bool runOnce(bool review, const std::vector<ScriptStep>& script,
                 const std::optional<Interruption>& stop) {
        {
            std::lock_guard<std::mutex> guard(tally_.lock);
            ++tally_.runs;
        }
        const std::string failure =
            runProgram("kills-" + name_ + "-" + std::to_string(++runs_), season_->path(),
                       review ? kReviewDate : kWeekRunDate, script, stop);
        if (stop) {
            tally_.add(stop->how, review);
        }
        if (!failure.empty()) {
            tally_.fail(name_ + ": " + describe(stop) + ": " + failure, false);
            return false;
        }
        return true;
    }

    bool inconsistent(const std::optional<Interruption>& stop, const std::string& what) {
        static std::atomic<int> kept{0};
        const fs::path copy =
            fs::path(LINESMITH_BINARY_DIR) / "kill_test" /
            ("inconsistent-" + std::to_string(getpid()) + "-" + std::to_string(kept++) + ".dat");
        writeBytes(copy, readBytes(leaguePath(season_->path())));
        tally_.fail(
            name_ + ": " + describe(stop) + ": " + what + " (kept as " + copy.string() + ")", true);
        return false;
    }

    std::string describe(const std::optional<Interruption>& stop) const {
        if (!stop) {
            return "an uninterrupted run";
        }
        return std::string(stopName(stop->how)) + " " + std::to_string(stop->delay.count()) +
               " us after the keys of step " + std::to_string(stop->step);
    }

    bool chance(int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random_) < percent;
    }
    std::size_t below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }
    std::chrono::microseconds upTo(std::chrono::microseconds limit) {
        return std::chrono::microseconds(
            std::uniform_int_distribution<std::int64_t>(0, limit.count())(random_));
    }

    // Most runs are stopped while stops are left: half of them just after keys that write
    // the file (often within the few milliseconds the writing takes), half anywhere.
    std::optional<Interruption> pick(const std::vector<ScriptStep>& script) {
        if (!chance(85) || budget_.fetch_sub(1) <= 0) {
            return std::nullopt;
        }
        std::vector<std::size_t> writing;
        for (std::size_t i = 0; i < script.size(); ++i) {
            if (script[i].writes) {
                writing.push_back(i);
            }
        }
        Interruption stop;
        if (chance(50)) {
            stop.step = writing[below(writing.size())];
            stop.delay = chance(50) ? upTo(6ms) : upTo(150ms);
        } else {
            stop.step = below(script.size());
            stop.delay = upTo(300ms);
        }
        const int how = std::uniform_int_distribution<int>(0, 99)(random_);
        stop.how = how < 80   ? Stop::kill
                   : how < 88 ? Stop::terminate
                   : how < 94 ? Stop::hangUp
                              : Stop::closeTerminal;
        return stop;
    }

    std::string name_;
    const Reference& ref_;
    std::atomic<int>& budget_;
    Tally& tally_;
    std::optional<testing::FreshSeason> season_;
    int runs_ = 0;
    std::mt19937_64 random_;
};

int setting(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// The uninterrupted runs themselves, made afresh for the tests below.
TEST(KillReference, TheUninterruptedRunsStoreTheWeekAndSettleItGameByGame) {
    LINESMITH_REQUIRE_TMUX();
    std::string failure;
    const std::optional<Reference> ref = sharedReference(failure, true);
    ASSERT_TRUE(ref) << failure;
    expectSoundReference(*ref);
}

// The stops are shared out among parts run side by side, each with its lanes, its share of
// the stops and a seed of its own. LINESMITH_KILL_PARTS=1 puts them all in the first part
// (scripts/kills.sh does).
constexpr int kKillParts = 2;

class Kills : public ::testing::TestWithParam<int> {};

TEST_P(Kills, RandomStopsOfAWeekRunAndItsReviewLeaveNoInconsistentFile) {
    LINESMITH_REQUIRE_TMUX();
    const int part = GetParam();
    const int parts = std::clamp(setting("LINESMITH_KILL_PARTS", kKillParts), 1, kKillParts);
    if (part >= parts) {
        GTEST_SKIP() << "the stops are all in parts 0 to " << parts - 1;
    }
    std::string failure;
    const std::optional<Reference> ref = sharedReference(failure);
    ASSERT_TRUE(ref) << failure;

    const int allKills = setting("LINESMITH_KILLS", 30);
    const int kills = allKills / parts + (part < allKills % parts ? 1 : 0);
    const int lanes = std::max(1, setting("LINESMITH_KILL_LANES", 12));
    const auto seed = static_cast<std::uint64_t>(
        setting("LINESMITH_KILL_SEED", static_cast<int>(std::random_device{}() & 0x7fffffff)));
    std::cout << "part " << part << " of " << parts << ": " << kills << " stops, " << lanes
              << " lanes, seed " << seed << std::endl;
    std::atomic<int> budget{kills};
    Tally tally;
    std::vector<std::thread> threads;
    for (int i = 0; i < lanes; ++i) {
        threads.emplace_back([&, i] {
            Lane(part * 100 + i, *ref, budget, tally,
                 seed * 1000 + static_cast<std::uint64_t>(part * 100 + i))
                .run();
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    std::cout << "kills: " << tally.total() << " (" << tally.byPhase[0] << " in the week run, "
              << tally.byPhase[1] << " in the review; SIGKILL " << tally.stops[0] << ", SIGTERM "
              << tally.stops[1] << ", SIGHUP " << tally.stops[2] << ", terminal closed "
              << tally.stops[3] << "), runs: " << tally.runs
              << ", inconsistent files: " << tally.inconsistent << ", seed " << seed << "\n";
    EXPECT_EQ(tally.inconsistent, 0);
    EXPECT_TRUE(tally.failures.empty()) << tally.failures.size() << " faults, listed above";
    for (const std::string& f : tally.failures) {
        std::cout << f << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, Kills, ::testing::Range(0, kKillParts));

// The first step of a script that brings the text, or that keeps the given state.
std::size_t stepShowing(const std::vector<ScriptStep>& script, const std::string& text) {
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i].expect == text) {
            return i;
        }
    }
    ADD_FAILURE() << "no step shows " << text;
    return 0;
}
std::size_t stepCapturing(const std::vector<ScriptStep>& script, int capture) {
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i].capture == capture) {
            return i;
        }
    }
    ADD_FAILURE() << "no step keeps state " << capture;
    return 0;
}

// SIGTERM, SIGHUP and the closing of the terminal, each while the program waits on a known
// screen: the program ends at once with status 1 and the terminal as it was, and the file
// holds everything confirmed before, and nothing that was typed but not confirmed. Each
// case goes on from the file the one before left, in three parts run side by side: the
// week run's cases from a fresh season, the review's first ones from the folder as the
// uninterrupted week run left it, the last ones from it once that run had settled three games.
struct SignalCase {
    int part;
    std::string what;
    bool review;
    int settled;          // games settled before the run
    std::string showing;  // the step stopped at: the first showing this, or
    int capture;          // the one capturing this
    Stop how;
    const Bytes* expected;
};

std::vector<SignalCase> signalCases(const Reference& ref, int part) {
    // The plays screen is reached after the signal at game 7 by resuming its six games.
    std::vector<SignalCase> cases = {
        {0, "the week run at game 7", false, 0, "GAME # 7 ", 0, Stop::terminate, &ref.dated},
        {0, "the plays screen", false, 0, "That's The Last Game", 0, Stop::hangUp, &ref.committed},
        {1, "the review's menu after game 3", true, 0, "", 3, Stop::terminate, &ref.settled[3]},
        {1, "game 4's scores typed, not confirmed", true, 3, "Scores Correct ?", 0, Stop::hangUp,
         &ref.settled[3]},
        {2, "the review's menu after game 5", true, 3, "", 5, Stop::closeTerminal, &ref.settled[5]},
        {2, "the review's final menu", true, 5, "", kGames, Stop::terminate, &ref.settled[kGames]},
    };
    std::erase_if(cases, [&](const SignalCase& c) { return c.part != part; });
    return cases;
}

class Signals : public ::testing::TestWithParam<int> {};

TEST_P(Signals, TermHupAndAClosedTerminalEndTheProgramCleanlyWithNothingLost) {
    LINESMITH_REQUIRE_TMUX();
    const int part = GetParam();
    std::string failure;
    const std::optional<Reference> ref = sharedReference(failure);
    ASSERT_TRUE(ref) << failure;
    testing::FreshSeason season("kills-signals");
    if (part > 0) {
        const fs::path& start = part == 1 ? weekRunFolder() : settledThreeFolder();
        fs::remove_all(season.path());
        fs::copy(start, season.path(), fs::copy_options::recursive);
        ASSERT_TRUE(readBytes(leaguePath(season.path())) ==
                    (part == 1 ? ref->committed : ref->settled[3]))
            << "the uninterrupted runs did not leave the file they showed";
    }
    int run = part * 10;
    for (const SignalCase& c : signalCases(*ref, part)) {
        const std::vector<ScriptStep> script =
            c.review ? reviewScript(c.settled) : weekRunScript(draftedGames(season.path()));
        Interruption stop;
        stop.step =
            c.showing.empty() ? stepCapturing(script, c.capture) : stepShowing(script, c.showing);
        stop.how = c.how;
        stop.onScreen = true;
        stop.delay = 200ms;
        EXPECT_EQ(runProgram("kills-signals-" + std::to_string(++run), season.path(),
                             c.review ? kReviewDate : kWeekRunDate, script, stop),
                  "")
            << stopName(c.how) << " at " << c.what;
        const Bytes now = readBytes(leaguePath(season.path()));
        EXPECT_TRUE(now == *c.expected)
            << stopName(c.how) << " at " << c.what << ": the file differs in "
            << differingRecords(now, *c.expected);
        if (!c.review) {
            EXPECT_EQ(draftedGames(season.path()), c.expected == &ref->committed ? 0 : 6)
                << stopName(c.how) << " at " << c.what << ": the draft keeps the six games "
                << "confirmed before game 7";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, Signals, ::testing::Range(0, 3));

}  // namespace
}  // namespace linesmith::reliability
