// Start-up with its checks, in their fixed order, and the two ways out of a run.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/window.h"
#include "flow/flow.h"
#include "flow/week_rules.h"
#include "league/ledger.h"
#include "league/limits.h"
#include "league/schedule_file.h"
#include "league/season_files.h"
#include "league/season_history.h"

namespace linesmith::flow {

namespace {

using console::Console;
namespace color = console::color;

// The errors start-up draws over the title screen.
inline constexpr std::string_view kErrorLabel = "ERROR:";
inline constexpr std::string_view kWriteProtected = "   Disk Is Write Protected.";
inline constexpr std::string_view kPleaseCorrect = "Please Correct... ";
inline constexpr std::string_view kNotFound = " Is Not Found";
inline constexpr std::string_view kCutShort = " Is Cut Short";
inline constexpr std::string_view kCorrectDos = "  Please Correct DOS";
inline constexpr std::string_view kSystemDate = "System Date";
inline constexpr std::string_view kSystemDateAdvice =
    "ERROR: Linesmith plays the 1991 season: start with --date YYYY-MM-DD";
// The days start-up takes for today: from the season's first data entry to the last day its
// two-digit years can hold.
inline constexpr std::string_view kSeasonDays = "(a day from 1991-06-18 to 1999-12-31)";

// Where the pointer starts: row 11, column 70.
inline constexpr int kPointerStartX = 552;
inline constexpr int kPointerStartY = 80;

// A start-up error drawn over the title screen: the blinking label at row 20, column 45
// (after `lead`), the first line beside it, the second line at row 22, `col22`. The message
// says the same in one line for the terminal.
struct StartUpError {
    std::string_view lead;
    std::string first;
    int col22;
    std::string second;
    bool secondEndsLine;
    bool resetColors;  // back to light grey on black afterwards
};

// A start-up error's two lines over the title screen: the lead and "ERROR:" then the first
// text from kErrorLeadCol of kErrorFirstRow, the second text on kErrorSecondRow.
constexpr int kErrorFirstRow = 20;
constexpr int kErrorLeadCol = 45;
constexpr int kErrorSecondRow = 22;

void showStartUpError(Session& s, const StartUpError& e) {
    Console& con = s.console;
    con.locate(kErrorFirstRow, kErrorLeadCol);
    con.setColor(console::attr::kErrorOnBlue);
    con.writeText(e.lead);
    con.writeText(kErrorLabel);
    con.setColor(console::attr::kMenuBackground);
    con.writeLine(e.first);
    con.locate(kErrorSecondRow, e.col22);
    if (e.secondEndsLine) {
        con.writeLine(e.second);
    } else {
        con.writeText(e.second);
    }
    if (e.resetColors) {
        con.setColor(console::attr::kNormal);
    }
    auto trimmed = [](std::string_view t) {
        while (!t.empty() && t.front() == ' ') {
            t.remove_prefix(1);
        }
        while (!t.empty() && t.back() == ' ') {
            t.remove_suffix(1);
        }
        return std::string(t);
    };
    s.fatalMessage = std::string(kErrorLabel) + " " + trimmed(e.first) + " " + trimmed(e.second);
}

void showWriteProtected(Session& s) {
    showStartUpError(
        s, {" ", std::string(kWriteProtected), 55, std::string(kPleaseCorrect), false, true});
}

// A data file missing, or something else under its name: named for what it is, as the
// ledger is, since a folder, a FIFO or a link under the name is no season file.
void showMissingFile(Session& s, std::string_view name, league::SeasonFileEntry::Kind kind) {
    showStartUpError(s, {"", " File \"" + std::string(name) + "\"", 51, std::string(notAFile(kind)),
                         true, false});
}

// A data file shorter than its records: read on, its missing records would be taken as
// blank ones and, for the league file, written back over what the user had.
void showCutShortFile(Session& s, std::string_view name) {
    showStartUpError(
        s, {"", " File \"" + std::string(name) + "\"", 51, std::string(kCutShort), true, false});
}

// A file far larger than its records, which the one-step rewrite of a store would refuse
// only after the week had been entered.
void showTooLargeFile(Session& s, std::string_view name, std::uint64_t size) {
    showStartUpError(s, {"", " File \"" + std::string(name) + "\"", 45,
                         " Is Too Large: " + std::to_string(size) + " Bytes", true, false});
}

// A record holding numbers the program never writes: read on, they would reach the screen
// and the file.
void showDamagedRecord(Session& s, std::string_view name, int record) {
    showStartUpError(s, {"", " File \"" + std::string(name) + "\"", 51,
                         " Record " + std::to_string(record) + " Is Damaged", true, false});
}

// A message for the terminal in lines of `width` columns, broken between words (and after
// the commas of a word too long for a line, such as the ledger's header): the whole reason
// stays in view, nothing cut.
std::string wrapped(std::string_view text, std::size_t width) {
    std::string out;
    std::size_t column = 0;
    auto place = [&](std::string_view piece, bool spaceBefore) {
        const std::size_t gap = column > 0 && spaceBefore ? 1 : 0;
        if (column > 0 && column + gap + piece.size() > width) {
            out += '\n';
            column = 0;
        } else if (gap > 0) {
            out += ' ';
            ++column;
        }
        out += piece;
        column += piece.size();
    };
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        std::string_view word = text.substr(0, space);
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
        bool spaceBefore = true;
        while (word.size() > width && word.find(',') < word.size() - 1) {
            const std::size_t comma = word.find(',');
            place(word.substr(0, comma + 1), spaceBefore);
            word.remove_prefix(comma + 1);
            spaceBefore = false;
        }
        if (!word.empty()) {
            place(word, spaceBefore);
        }
    }
    return out;
}

// The terminal's line begins "linesmith: ".
inline constexpr std::size_t kMessageWidth = 68;
inline constexpr std::string_view kNewLedger =
    "move LEDGER.CSV out of this folder: Linesmith then starts a new ledger.";

// A ledger the program cannot read or take as this season's: found here, before the user
// enters a week that could not be stored, and said in full on the terminal with what to do.
void showLedgerError(Session& s, const league::LedgerError& e) {
    using Entry = league::LedgerError::Entry;
    std::string second = " Cannot Be Read";
    std::string advice = "Make it readable, or " + std::string(kNewLedger);
    if (e.line() > 0) {
        second = " Line " + std::to_string(e.line()) + " Is Damaged";
        advice = "Correct line " + std::to_string(e.line()) +
                 " (in a text editor, or a spreadsheet saving it as CSV), or " +
                 std::string(kNewLedger);
    } else if (e.entry() != Entry::RegularFile) {
        second = notAFile(e.entry());
        advice =
            "Put the season's own LEDGER.CSV there as a regular file, or remove what "
            "stands under its name: Linesmith then starts a new ledger.";
    }
    showStartUpError(
        s, {"", " File \"" + std::string(league::kLedgerFileName) + "\"", 51, second, true, false});
    s.fatalMessage =
        wrapped(std::string(kErrorLabel) + " " + e.what() + ". " + advice, kMessageWidth);
}

void showForeignLedger(Session& s, const std::string& why) {
    showStartUpError(s, {"", " File \"" + std::string(league::kLedgerFileName) + "\"", 51,
                         " Does Not Match " + std::string(league::kLeagueFileName), true, false});
    s.fatalMessage =
        wrapped(std::string(kErrorLabel) + " " + std::string(league::kLedgerFileName) +
                    " does not match " + std::string(league::kLeagueFileName) + ": " + why +
                    ". It may be another folder's or another season's ledger. Put "
                    "back this folder's own, or " +
                    std::string(kNewLedger),
                kMessageWidth);
}

// True when the ledger reads and tells the same story as FOOTBALL.DAT's stored week.
bool ledgerAgrees(Session& s, league::LeagueFile& file, int storedWeek) {
    league::Ledger ledger;
    try {
        ledger = league::readLedger(s.files().ledger());
    } catch (const league::LedgerError& e) {
        showLedgerError(s, e);
        return false;
    }
    std::array<league::GameRecord, league::kGameSlots> slots{};
    for (int k = 1; k <= league::kGameSlots; ++k) {
        slots[static_cast<std::size_t>(k - 1)] = file.readGame(k);
    }
    if (const auto why = league::ledgerDisagreement(ledger, storedWeek, slots)) {
        showForeignLedger(s, *why);
        return false;
    }
    return true;
}

// The screen keeps its DOS wording; the terminal line says what to do, since a machine
// clock of today is right and only the season is 1991's.
void showSystemDate(Session& s) {
    showStartUpError(s, {"", std::string(kCorrectDos), 53, std::string(kSystemDate), true, true});
    s.fatalMessage =
        wrapped(std::string(kSystemDateAdvice) + " " + std::string(kSeasonDays), kMessageWidth);
}

}  // namespace

std::string_view notAFile(league::SeasonFileEntry::Kind kind) {
    using Kind = league::SeasonFileEntry::Kind;
    return kind == Kind::Missing  ? kNotFound
           : kind == Kind::Link   ? " Is A Symbolic Link"
           : kind == Kind::Folder ? " Is A Folder"
           : kind == Kind::Fifo   ? " Is A FIFO"
                                  : " Is Not A Regular File";
}

bool startUp(Session& s, bool silenceFanfare, StartUpState& state, bool titlePauses) {
    Console& con = s.console;
    league::LeagueModel& model = s.model;

    s.driveSpec = std::string(1, static_cast<char>(con.currentDrive())) + ":";
    // The title comes first: the folder's write test touches the disk, and its answer is
    // only shown once the title has been seen.
    titleScreen(con, silenceFanfare, titlePauses);
    const bool writable = con.driveWritable(s.driveSpec);
    if (!writable) {
        showWriteProtected(s);
        return false;
    }
    for (std::string_view name : {league::kLeagueFileName, league::kScheduleFileName}) {
        const league::SeasonFileEntry entry = s.files().describe(name);
        if (entry.kind != league::SeasonFileEntry::Kind::RegularFile) {
            showMissingFile(s, name, entry.kind);
            return false;
        }
    }

    // The in-memory model with its opening values.
    model = league::LeagueModel{};
    s.playoffTeamsPrepared = false;
    con.input().setListHotspots(console::ListHotspots::None);

    s.mouse = con.mouseReset();
    if (s.mouse) {
        con.mouseTextPointer(-2, -2);
        con.mouseMoveTo(kPointerStartX, kPointerStartY);
    }
    model.names.loadTeamNames();
    model.resetTeamStatus();

    const console::DateTime now = con.now();
    model.context.todayNumber = league::yymmdd(now.year, now.month, now.day);
    if (model.context.todayNumber < kEarliestToday) {
        showSystemDate(s);
        return false;
    }

    {
        league::ScheduleFile schedule = s.files().openSchedule();
        if (!schedule.isComplete()) {
            showCutShortFile(s, league::kScheduleFileName);
            return false;
        }
        for (int w = 1; w <= league::kSeasonWeeks; ++w) {
            model.weekDates[static_cast<size_t>(w)] = schedule.weekDate(w);
        }
    }

    // An undo of the season stopped half way (linesmith-data undo killed) is finished
    // before the season is read, so that the two files agree again.
    league::finishUndo(s.files());
    state.leagueFile.emplace(s.files().openLeague());
    league::LeagueFile& file = *state.leagueFile;
    if (!file.isComplete()) {
        showCutShortFile(s, league::kLeagueFileName);
        state.leagueFile.reset();
        return false;
    }
    if (file.size() > league::kLargestLeagueFileBytes) {
        showTooLargeFile(s, league::kLeagueFileName, file.size());
        state.leagueFile.reset();
        return false;
    }
    if (const std::optional<int> record = file.firstImplausibleRecord()) {
        showDamagedRecord(s, league::kLeagueFileName, *record);
        state.leagueFile.reset();
        return false;
    }
    league::WeekContext& ctx = model.context;
    const league::WeekHeader header = file.readHeader();
    ctx.storedVig = header.vigFraction();
    ctx.storedWeek = header.week;
    ctx.statsView = header.statsView;
    ctx.storedWeekGames = league::storedWeekGamesOf(ctx.storedWeek);
    for (int k = 1; k <= ctx.storedWeekGames; ++k) {
        const league::GameRecord game = file.readGame(k);
        tallyStoredGame(ctx.weekTally, ctx.reviewState, game.gameCode, game.bet, game.reviewMark);
        model.reviewMarks[static_cast<size_t>(k)] = game.reviewMark;
    }
    if (!ledgerAgrees(s, file, ctx.storedWeek)) {
        state.leagueFile.reset();
        return false;
    }
    state.lastConfirmedDate = file.readDate();
    return true;
}

void quitProgram(Session& s) {
    s.console.showClock(console::place::kClockRow, console::place::kClockCol, console::attr::kClock,
                        0);
    exitScreen(s.console, s.mouse);
    finalCleanUp(s);
}

void finalCleanUp(Session& s) {
    s.console.mouseHide();
    s.console.locate(24, 1);
    s.console.present();
}

}  // namespace linesmith::flow
