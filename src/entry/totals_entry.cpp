/*
 * Takes the season totals of one team through a form of six lines. The stored totals are read into
 * a working copy, each line is entered in turn, and a dialog corrects single lines until the user
 * accepts the whole. Only then is the copy written to the league, so F10 at any question before
 * that leaves the stored totals as they were. Entering a line also records its entry column in the
 * session's model, and the dialog uses that column to repaint the line.
 */
#include "entry/totals_entry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/widgets.h"
#include "console/window.h"
#include "league/league_file.h"
#include "league/limits.h"
#include "league/model.h"
#include "league/season_changes.h"
#include "league/season_files.h"
#include "league/season_history.h"
#include "league/teams.h"

namespace linesmith::entry {

namespace {

using console::Console;
namespace color = console::color;
namespace attr = console::attr;

// The entry loop runs to kTotalsLines while names and fields come from kTotals. A difference in
// size would leave a total unasked or read past the table.
static_assert(league::kTotals.size() == kTotalsLines);

// The total of a line, 1..6.
const league::TotalName& totalOfLine(int line) {
    return league::kTotals[static_cast<std::size_t>(line - 1)];
}

// "1) Yards Rushing Offense [": the line's number and name, the names padded to one width.
constexpr std::size_t kLabelNameWidth = 21;
std::string lineLabel(int line) {
    std::string label = std::to_string(line) + ") " + std::string(totalOfLine(line).entryName);
    // The 3 stands for a one-digit number, the bracket and the blank. With the name's 21 and the
    // closing " [" a label is 26 characters, so from column 7 it ends at 32, just before the value
    // at column 33.
    label.resize(3 + kLabelNameWidth, ' ');
    return label + " [";
}
constexpr std::string_view kAfterValue = "]? ";

// The correction dialog names the line's total on row 18, centred in the name's width from
// column 20.
constexpr int kFieldNameCol = 20;
// Half the unused width goes to the left: a name of 16 characters leaves 5, and 5 / 2 = 2 puts it
// at column 22. The subtraction is unsigned, so a name must not be longer than kLabelNameWidth.
int fieldNameColumn(int line) {
    return kFieldNameCol +
           static_cast<int>(kLabelNameWidth - totalOfLine(line).entryName.size()) / 2;
}

constexpr std::string_view kConfirmQuestion = "Is All Of The Above Data Correct ? ";
constexpr std::string_view kWhichLineQuestion = "Change Which Line (1-6)? ";
constexpr std::string_view kNewAmountPrompt = "Enter NEW Amount: ";

// The first team's notice.
constexpr std::string_view kNoticeTitle = "IMPORTANT";
constexpr std::array<std::string_view, 4> kNoticeLines{
    "The Data Entered In This", "Section Should Be YEAR", "TO DATE Totals And NOT",
    "Individual Week Data."};
// One column for each notice line, in the same order. The lines fill rows 13 to 16 and the frame's
// bottom is row 17, so a fifth line needs a taller box.
constexpr std::array<int, 4> kNoticeColumns{29, 30, 30, 31};
constexpr int kNoticeTop = 10;
constexpr int kNoticeLeft = 27;
constexpr int kNoticeBottom = 17;
constexpr int kNoticeRight = 54;
constexpr console::Box kNoticeBox{kNoticeTop, kNoticeLeft, kNoticeBottom, kNoticeRight};
constexpr int kNoticeTitleCol = 36;
constexpr int kNoticeFirstLineRow = kNoticeTop + 3;

// The team's name in the title box, on its name strip.
constexpr console::Box kTitleBox{1, 34, 3, 47};
constexpr console::Box kTitleStrip{2, 36, 2, 45};

// Layout of the lines.
constexpr int kLabelCol = 7;
constexpr int kValueCol = 33;
constexpr int kMarkerCol = 46;
constexpr int kBlanksAfterEntry = 7;

// The confirmation and the correction dialog.
constexpr int kConfirmRow = 15;
constexpr int kConfirmCol = 15;
constexpr int kDialogTop = 14;
constexpr int kDialogLeft = 15;
constexpr int kDialogBottom = 22;
constexpr int kDialogRight = 48;
constexpr console::Box kDialogBox{kDialogTop, kDialogLeft, kDialogBottom, kDialogRight};
// The Yes/No box's two help lines, blanked while the dialog is open.
constexpr console::Box kYesNoHelp{24, 24, 25, 52};
constexpr int kWhichLineRow = 16;
constexpr int kWhichLineCol = 18;
constexpr int kWhichLineEntryCol = 43;
constexpr int kFieldNameRow = 18;
constexpr int kNewAmountRow = 20;
constexpr int kNewAmountCol = 21;
constexpr int kNewAmountEntryCol = 39;

// The clock.
constexpr int kClockStart = 1;
constexpr int kClockStop = 0;

// Picks the member through the pointer stored in the totals table. The result is a reference into
// the given stats, so assigning to it changes them.
float& field(league::TeamStats& stats, int line) {
    return stats.*totalOfLine(line).field;
}

int lineRow(int line) {
    return kFirstLineRow + line - 1;
}

// The value of a typed entry: its digits as a number, 0 when nothing was typed.
float typedValue(const std::string& text) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for a long also ends here as 0. Reading stops at the first character that
    // is not a digit, so only leading digits count.
    if (ec != std::errc{} || end == text.data()) {
        return 0.0f;
    }
    return static_cast<float>(value);
}

class TotalsScreen {
  public:
    TotalsScreen(Session& session, int team, int position)
        : session_(session), con_(session.console), team_(team), position_(position) {}

    TotalsOutcome run() {
        league::LeagueFile file = session_.files().openLeague();
        // A copy of the stored totals: the form changes this one, and nothing reaches the league
        // until the confirmation has been passed.
        working_ = file.readTeam(team_).stats;

        con_.setColor(attr::kNormal);
        con_.clearScreen();
        drawTitle();
        console::Window(console::place::kClockBox, attr::kEntryBoxFrame).withoutShadow().draw(con_);
        con_.showClock(console::place::kClockRow, console::place::kClockCol, attr::kClock,
                       kClockStart);
        if (firstTeam()) {
            drawNotice();
        }
        showKeypadIfMouse();

        for (int line = 1; line <= kTotalsLines; ++line) {
            // The reference leads straight into working_, so an entered value is in the working
            // copy as soon as enterLine returns.
            if (!enterLine(line, field(working_, line))) {
                return TotalsOutcome::Quit;
            }
            // The notice stays up while the first line is typed and has to go before the
            // confirmation, whose question on row 15, columns 15 to 49, runs through its box.
            if (line == 1 && firstTeam()) {
                con_.fillRect(kNoticeTop, kNoticeLeft, kNoticeBottom, kNoticeRight,
                              console::attr::kBlank);
            }
        }

        // Each round writes the question again, because the correction dialog covers rows 14 to 22
        // and blanks them when it closes.
        for (;;) {
            con_.locate(kConfirmRow, kConfirmCol, 0);
            con_.setColor(attr::kLineMarker);
            con_.writeText(kConfirmQuestion);
            const std::optional<char> answer = console::yesNo(con_, session_.mouse);
            if (!answer) {
                return TotalsOutcome::Quit;
            }
            // Any answer but 'N' accepts the totals. No answer at all was handled above as
            // quitting.
            if (*answer != 'N') {
                break;
            }
            if (!correctLine()) {
                return TotalsOutcome::Quit;
            }
        }

        // Through a copy that replaces the file whole: a failure is offered again, and a
        // run stopped at any moment leaves the team's totals as they were or as entered.
        console::runChangeOrGiveUp<league::ChangeFailed>(
            con_, "The Team's Totals Were Not Stored", "The Team's Totals Were Stored", [this] {
                return league::prepareLeagueChange(
                    session_.files(),
                    league::describedTeam(session_.model.names, team_) + " totals entered",
                    [this](league::LeagueFile& f) { f.writeTeamTotals(team_, working_); });
            });
        con_.showClock(console::place::kClockRow, console::place::kClockCol, attr::kClock,
                       kClockStop);
        con_.locate(std::nullopt, std::nullopt, 0);
        return TotalsOutcome::Written;
    }

  private:
    // The position is the round within the data entry, not the team number, so the notice appears
    // once in a pass whichever team is picked first.
    bool firstTeam() const { return position_ == 1; }

    bool mouseInUse() const { return session_.mouse; }

    void showKeypadIfMouse() {
        if (mouseInUse()) {
            console::showKeypad(con_);
        }
    }

    void drawTitle() {
        console::Window(kTitleBox, attr::kBannerFrame).withoutShadow().draw(con_);
        // The strip is coloured over its full width first, since the name may cover only part of
        // it.
        con_.fillRect(kTitleStrip.top, kTitleStrip.left, kTitleStrip.bottom, kTitleStrip.right,
                      attr::kNameStrip);
        const std::string& name = session_.model.names.teamName(team_);
        const TitlePlacement place = titlePlacement(name);
        con_.locate(kTitleStrip.top, place.column);
        con_.setColor(attr::kNameStrip);
        con_.writeText(std::string_view(name).substr(0, static_cast<std::size_t>(place.length)));
    }

    void drawNotice() {
        console::Window(kNoticeBox, attr::kNotice, console::frame::kDoubleHorizontal)
            .filled(attr::kNoticeInside)
            .withoutShadow()
            .draw(con_);
        con_.setColor(attr::kNotice);
        con_.writeAt(kNoticeTop + 1, kNoticeTitleCol, kNoticeTitle);
        con_.writeAt(kNoticeTop + 2, kNoticeTitleCol,
                     std::string(kNoticeTitle.size(), console::glyph::kHorizontal));
        for (std::size_t i = 0; i < kNoticeLines.size(); ++i) {
            con_.locate(kNoticeFirstLineRow + static_cast<int>(i), kNoticeColumns[i]);
            con_.writeText(kNoticeLines[i]);
        }
    }

    void putMarker(int line, int ch) {
        con_.screen().putCell(lineRow(line), kMarkerCol, ch, attr::kLineMarker);
    }

    // Shows one line and takes its entry. An entry of 0 (or none) keeps the stored value.
    // False on F10.
    bool enterLine(int line, float& value) {
        const int row = lineRow(line);
        con_.setColor(attr::kLineMarker);
        putMarker(line, console::glyph::kLeftTriangle);
        con_.locate(row, kLabelCol);
        con_.writeText(lineLabel(line));
        con_.locate(row, kValueCol);
        con_.writeNumber(value);
        con_.writeText(kAfterValue);
        // The column is read from the cursor because it depends on how wide the stored value was
        // printed. It is kept under the line's own number, so element 0 is not used here.
        const int entryCol = con_.cursorColumn();
        session_.model.entryColumns[static_cast<std::size_t>(line)] = entryCol;

        con_.locate(row, entryCol, 1);
        const std::optional<std::string> text =
            console::numberEntry(con_, row, entryCol, league::kTotalsDigits + 1, attr::kNormal,
                                 attr::kLineMarker, false, session_.mouse);
        if (!text) {
            return false;
        }
        const float typed = typedValue(*text);
        // Zero means "keep", so this entry cannot set a total to 0; that takes the correction
        // dialog. The exact comparison holds because typedValue gives whole numbers only.
        if (typed == 0.0f) {
            // The stored value goes one column left of the entry column, the same place
            // correctLine uses, so a line looks alike after either.
            con_.locate(row, entryCol - 1);
            con_.setColor(attr::kNormal);
            con_.writeNumber(value);
            // Blanks out what was typed up to the marker: with an entry column of 41 that is 46 -
            // 41 = 5 cells. The lower limit of 0 matters when the entry column lies past the
            // marker, as a negative count would become a huge string length.
            con_.writeText(
                std::string(static_cast<std::size_t>(std::max(0, kMarkerCol - entryCol)), ' '));
        } else {
            value = typed;
            // There is no locate before this, so the blanks start wherever the number entry left
            // the cursor.
            con_.writeText(std::string(kBlanksAfterEntry, ' '));
        }
        putMarker(line, ' ');
        return true;
    }

    // The correction dialog: asks for a line 1..6 and its new amount (here an empty entry
    // or 0 stores 0). False on F10.
    bool correctLine() {
        con_.fillRect(kYesNoHelp.top, kYesNoHelp.left, kYesNoHelp.bottom, kYesNoHelp.right,
                      attr::kBlank);
        console::Window(kDialogBox, attr::kDialog, console::frame::kDouble)
            .filled(attr::kDialog)
            .withoutShadow()
            .draw(con_);

        int line = 0;
        // Asks until the line exists. An empty entry reads as 0 and is refused with a beep just
        // like 7, so F10 is the only way out without choosing a line, and it quits the whole form.
        for (;;) {
            con_.locate(kWhichLineRow, kWhichLineCol);
            con_.setColor(attr::kDialogText);
            con_.writeText(kWhichLineQuestion);
            showKeypadIfMouse();
            con_.locate(kWhichLineRow, kWhichLineEntryCol, 1);
            const std::optional<std::string> text =
                console::numberEntry(con_, kWhichLineRow, kWhichLineEntryCol, 2, attr::kDialogText,
                                     attr::kDialogText, false, session_.mouse);
            if (!text) {
                return false;
            }
            line = static_cast<int>(std::lround(typedValue(*text)));
            // The marker, the name and the field below all look the line up without a check of
            // their own, so it must be within 1 to 6 from here on.
            if (line >= 1 && line <= kTotalsLines) {
                break;
            }
            con_.errorBeep();
        }

        putMarker(line, console::glyph::kLeftTriangle);
        con_.locate(kFieldNameRow, fieldNameColumn(line));
        con_.setColor(attr::kDialogText);
        con_.writeText(totalOfLine(line).entryName);
        con_.locate(kNewAmountRow, kNewAmountCol);
        con_.writeText(kNewAmountPrompt);
        con_.locate(kNewAmountRow, kNewAmountEntryCol, 1);
        const std::optional<std::string> text =
            console::numberEntry(con_, kNewAmountRow, kNewAmountEntryCol, league::kTotalsDigits + 1,
                                 attr::kDialogText, attr::kDialogText, false, session_.mouse);
        if (!text) {
            return false;
        }
        float& value = field(working_, line);
        // Stored without the test for 0 that enterLine makes, so an empty entry here replaces the
        // old total.
        value = typedValue(*text);

        // The column is known for every line by now, because the confirmation is reached only
        // after all six have been through enterLine.
        const int entryCol = session_.model.entryColumns[static_cast<std::size_t>(line)];
        con_.locate(lineRow(line), entryCol - 1, 0);
        con_.setColor(attr::kNormal);
        con_.writeNumber(value);
        // The new number may be shorter than the one it replaces, and the blanks cover digits left
        // over from it.
        con_.writeText(std::string(kBlanksAfterEntry, ' '));

        con_.fillRect(kDialogTop, kDialogLeft, kDialogBottom, kDialogRight, console::attr::kBlank);
        return true;
    }

    Session& session_;
    Console& con_;
    int team_;
    int position_;
    // The totals as edited so far. They live as long as this screen object, which enterTotals
    // creates for a single run, so quitting discards them.
    league::TeamStats working_;
};

}  // namespace

// Shifts short names right to centre them roughly on the title strip. A five-letter name padded to
// eight has its first blank at position 6, giving offset 1, column 38 and length 7. A name of
// seven letters or more starts at column 37, one of four at column 39. The same five letters
// without padding hold no blank and so start at 37.
TitlePlacement titlePlacement(std::string_view name) {
    const std::size_t blank = name.substr(0, league::kTeamNameWidth).find(' ');
    // Position of the first blank, counted from 1; no blank counts as position 8.
    const int position =
        blank == std::string_view::npos ? league::kTeamNameWidth : static_cast<int>(blank) + 1;
    int offset = 0;
    if (position >= 8) {
        offset = 0;
    } else if (position >= 6) {
        offset = 1;
    } else {
        // Position 5; a shorter name (not in the team table) is placed as a four-letter one.
        offset = 2;
    }
    // Every column moved to the right takes one off the length, so the text ends at column 44 at
    // the latest, inside the strip that ends at 45. The name's own size limits it too, for names
    // that are not padded.
    const int length = std::min(league::kTeamNameWidth - offset, static_cast<int>(name.size()));
    return TitlePlacement{37 + offset, length};
}

TotalsOutcome enterTotals(Session& session, int team, int position) {
    // Checked before the screen is built, so a wrong number throws before the league file is
    // opened or anything is drawn.
    if (!league::isTeamNumber(team)) {
        throw std::out_of_range("team number outside 1..28: " + std::to_string(team));
    }
    return TotalsScreen(session, team, position).run();
}

}  // namespace linesmith::entry
