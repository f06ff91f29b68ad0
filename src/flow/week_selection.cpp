// Week and date selection: the date screen with its week table, the week entry and its
// confirmation, the vig and the previous-season question.
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/number_format.h"
#include "console/widgets.h"
#include "console/window.h"
#include "flow/flow.h"
#include "flow/week_rules.h"
#include "league/dates.h"
#include "league/money.h"
#include "league/schedule_file.h"
#include "league/season_changes.h"
#include "league/season_files.h"

namespace linesmith::flow {

namespace {

using console::Console;
namespace attr = console::attr;
namespace glyph = console::glyph;
namespace color = console::color;

inline constexpr std::string_view kDatePrompt = "Please Enter This Sunday's Date ";
// The four table pieces share one layout, 17 columns wide: frame, 4 for the week, divider, 10 for
// the date, frame. The head's " WK#" and "   Date   " fill the same 4 and 10, and so must the data
// lines that drawDateScreen writes; a change of width has to be made in all of them.
const std::string kTableTop =
    glyph::boxLine(glyph::kDoubleTopLeft, {{glyph::kDoubleHorizontal, 4, glyph::kDoubleTeeDown},
                                           {glyph::kDoubleHorizontal, 10, glyph::kDoubleTopRight}});
const std::string kTableHead = glyph::kDoubleVertical + std::string(" WK#") + glyph::kVertical +
                               "   Date   " + glyph::kDoubleVertical;
const std::string kTableRule = glyph::boxLine(
    glyph::kDoubleEdgeRight,
    {{glyph::kHorizontal, 4, glyph::kCross}, {glyph::kHorizontal, 10, glyph::kDoubleEdgeLeft}});
const std::string kTableBottom = glyph::boxLine(
    glyph::kDoubleBottomLeft, {{glyph::kDoubleHorizontal, 4, glyph::kDoubleTeeUp},
                               {glyph::kDoubleHorizontal, 10, glyph::kDoubleBottomRight}});
// Ten characters from column 32 end at column 41, so the default week written right after them
// starts at column 42, where kWeekShownCol also puts a picked week.
inline constexpr std::string_view kWeekLabel = "Week #    ";
inline constexpr std::string_view kImportant = "The Correct Date & Week Are VERY Important";
// The closing 0 is the 20th character; from column 25 it lands on column 44, the second of the two
// cells that showVig overwrites from column 43.
inline constexpr std::string_view kVigPrompt = " Enter Vig % :     0";
inline constexpr std::string_view kVigChange = "Use (Esc) To Change  0% / 10%";
inline constexpr std::string_view kAlreadyRun = " You Have Already Run Week #";
inline constexpr std::string_view kPriorSeasonFile = " File \"1990FOOT.DAT\"";
inline constexpr std::string_view kCutShort = " Is Cut Short";

// The date screen: the prompt, the date field in its box (row 9, columns 36 to 43;
// characters 2 and 5 are the slashes), the week field in its box below it with its label,
// the confirmation's two lines, and the area blanked to go back to the date.
inline constexpr int kPromptRow = 6;
inline constexpr int kPromptCol = 24;
inline constexpr console::Box kDateBox{8, 32, 10, 47};
inline constexpr int kDateRow = 9;
inline constexpr int kDateCol = 36;
inline constexpr int kDateLength = 8;
inline constexpr console::Box kWeekBox{11, 40, 13, 47};
inline constexpr int kWeekRow = 12;
inline constexpr int kWeekLabelCol = 32;
inline constexpr int kWeekShownCol = 42;  // a week picked from the table, as a number
inline constexpr int kWeekEntryCol = 43;
inline constexpr int kImportantRow = 15;
inline constexpr int kImportantCol = 19;
inline constexpr int kQuestionRow = 16;
inline constexpr int kQuestionCol = 23;
// Takes in the date box, the week box and the confirmation's lines. It starts below the prompt on
// row 6 and ends at column 60, short of the table at column 63, so neither has to be drawn again
// after a No.
inline constexpr console::Box kConfirmationArea{8, 19, 25, 60};
// The fatal errors' line, over the confirmation's area when a week is already run.
inline constexpr console::Box kErrorArea{15, 19, 25, 60};
inline constexpr int kErrorRow = 16;
inline constexpr int kErrorCol = 20;
// The week table's first data line and the distance between data lines.
inline constexpr int kTableCol = 63;
// Data lines stand on rows 9, 11, 13 and 15, each with a rule above it; the table's top is then
// row 6, its head row 7 and its bottom row 16.
inline constexpr int kTableFirstDataRow = 9;
inline constexpr int kTableWeeks = 4;
// A data line's date cell, " MM/DD/YY " after "║ WK│": a click on it takes that line's week
// (the click reports the line, 1-4).
inline constexpr int kTableDateCol = kTableCol + 6;
inline constexpr int kTableDateWidth = 10;
// The order of the records carries the meaning: enterDate works out the week from the record's
// number, not from its code, so they must run from the top line down.
constexpr std::array<console::Hotspot, kTableWeeks> weekListHotspots() {
    std::array<console::Hotspot, kTableWeeks> records{};
    for (int i = 0; i < kTableWeeks; ++i) {
        const int row = kTableFirstDataRow + 2 * i;
        records[static_cast<std::size_t>(i)] =
            console::hotspotOf({row, kTableDateCol, row, kTableDateCol + kTableDateWidth - 1}, -1);
    }
    return records;
}

// The vig screen: the vig's box, and the help line whose " 0%" and "10%" are clickable
// (codes 1 and 2); a click inside the box is Esc (code 3).
inline constexpr console::Box kVigBox{9, 40, 11, 47};
inline constexpr int kVigRow = kVigBox.top + 1;
inline constexpr int kVigPromptCol = 25;
inline constexpr int kVigValueCol = 43;
inline constexpr int kVigHelpRow = 24;
inline constexpr int kVigHelpCol = 24;
// Finds the columns from the help text itself, so the boxes follow a change of wording. " 0%" is
// at offset 20, giving columns 44 to 46, and "10%" at offset 26, giving 50 to 52. The choice must
// occur in kVigChange.
constexpr console::Box vigChoiceBox(std::string_view choice) {
    const int col = kVigHelpCol + static_cast<int>(kVigChange.find(choice));
    return {kVigHelpRow, col, kVigHelpRow, col + static_cast<int>(choice.size()) - 1};
}
// chooseVig looks a box up as element code - 1, so the codes must stay 1, 2, 3 in this order.
inline constexpr std::array<console::ClickBox, 3> kVigChoices{
    {{vigChoiceBox(" 0%"), 1}, {vigChoiceBox("10%"), 2}, {kVigBox.inside(), 3}}};

inline constexpr int kWeekListFlashTicks = 4;
inline constexpr int kVigFlashTicks = 5;
// The previous-season question's three lines over the blanked vig box; where the pointer
// goes for it: row 18, column 40.
inline constexpr console::Box kPriorSeasonArea{9, 25, 11, 80};
inline constexpr int kIncludeRow = 8;
inline constexpr int kIncludeCol = 36;
inline constexpr int kPreviousYearsRow = 11;
inline constexpr int kPreviousYearsCol = 32;
inline constexpr int kDataRow = 14;
inline constexpr int kDataCol = 37;
// Pointer positions count 8 to a character cell from 0: (40 - 1) * 8 = 312 across and (18 - 1) * 8
// = 136 down.
inline constexpr int kPriorPointerX = 312;
inline constexpr int kPriorPointerY = 136;

// The length test comes first, so an empty key is never indexed and a key of several characters is
// not taken for a digit.
bool isDigitKey(const std::string& key) {
    return key.size() == 1 && key[0] >= '0' && key[0] <= '9';
}

// One pass through the week selection. The steps hand their results on through dateText_,
// pickedWeek_ and week_; apart from the proposed default week, the context receives the choice
// only after the confirmation. The session and the start-up state are held by reference and must
// outlive the object.
class WeekSelection {
  public:
    WeekSelection(Session& s, StartUpState& state)
        : s_(s), con_(s.console), ctx_(s.model.context), state_(state) {}

    // Date, week and confirmation repeat until the answer is Y; only then is the week stored, the
    // vig asked and, for a regular week, the previous-season question put. F10 in the date, week
    // or vig entry gives Quit, while the errors that set the fatal message give Abort.
    Next run() {
        proposal_ = proposeDate(ctx_.todayNumber, s_.model.weekDates, state_.lastConfirmedDate);
        ctx_.defaultWeek = proposal_.defaultWeek;
        // Worked out once, before drawing: enterDate later uses the same value to turn a clicked
        // line into a week, so it must not change while the table is on the screen.
        firstWeek_ = firstTableWeek(ctx_.defaultWeek);
        drawDateScreen();
        while (true) {
            drawDateField();
            if (!enterDate()) {
                return Next::Quit;
            }
            if (!enterWeek()) {
                return Next::Quit;
            }
            const std::optional<char> answer = confirm();
            if (!answer) {
                return Next::Quit;
            }
            if (*answer == 'Y') {
                break;
            }
            // Back to the date field with the first proposal; the table stays.
            con_.mouseHide();
            con_.fillRect(kConfirmationArea.top, kConfirmationArea.left, kConfirmationArea.bottom,
                          kConfirmationArea.right, attr::kBlank);
            // Without this reset enterWeek would take the week clicked in the previous round again
            // and never ask for one.
            pickedWeek_ = 0;
        }
        if (!storeConfirmedWeek()) {
            return Next::Abort;
        }
        if (!chooseVig()) {
            return Next::Quit;
        }
        // For other weeks the previous-season settings in the context are left as they were.
        if (!league::isRegularWeek(ctx_.week)) {
            return Next::MainMenu;
        }
        return askPriorSeason();
    }

  private:
    void drawDateScreen() {
        con_.setColor(attr::kNormal);
        con_.clearScreen();
        con_.writeAt(kPromptRow, kPromptCol, kDatePrompt);
        con_.setColor(attr::kPanel);
        con_.writeAt(kTableFirstDataRow - 3, kTableCol, kTableTop);
        con_.writeAt(kTableFirstDataRow - 2, kTableCol, kTableHead);
        for (int i = 0; i < kTableWeeks; ++i) {
            const int w = firstWeek_ + i;
            con_.locate(kTableFirstDataRow - 1 + 2 * i, kTableCol);
            con_.writeText(kTableRule);
            con_.locate(kTableFirstDataRow + 2 * i, kTableCol);
            // A week below 10 gets one more blank, which keeps the divider after it in the same
            // column on every line.
            con_.writeText(glyph::kDoubleVertical + std::string(w >= 10 ? "" : " "));
            con_.writeNumber(w);
            con_.writeText(std::string{glyph::kVertical, ' '});
            con_.writeText(weekDateText(w));
            con_.writeText(std::string{' ', glyph::kDoubleVertical});
        }
        con_.writeAt(kTableFirstDataRow + 2 * kTableWeeks - 1, kTableCol, kTableBottom);
        con_.setColor(attr::kNormal);
    }

    std::string weekDateText(int week) const {
        return league::dateText(s_.model.weekDates[static_cast<size_t>(week)]);
    }

    // The frame, the proposal in the field and the block cursor on its first character.
    void drawDateField() {
        // Runs again after each No, so the entry starts over from the first proposal and not from
        // the text typed before.
        console::Window(kDateBox, attr::kNormal).withoutShadow().draw(con_);
        con_.locate(kDateRow, kDateCol);
        con_.fastWrite(proposal_.dateText, attr::kNormal);
        position_ = 0;
        con_.locate(kDateRow, kDateCol, 1);
        // enterDate waits on this same table with a count of four, so the records have to be in
        // place before it starts.
        if (s_.mouse) {
            con_.loadHotspots(console::HotspotTableId::Main, weekListHotspots());
        }
    }

    void placeCursor() { con_.locate(kDateRow, kDateCol + position_); }

    // Date entry, key by key. False on F10.
    bool enterDate() {
        console::HotspotRange range;
        range.table = console::HotspotTableId::Main;
        range.count = kTableWeeks;
        range.convert = [](int code) { return std::string(1, static_cast<char>(code)); };
        range.highlight = attr::kNameStrip;
        range.normal = attr::kPanel;
        range.ticks = kWeekListFlashTicks;
        while (true) {
            const console::KeyPress press = con_.waitKey(range, s_.mouse);
            const std::string& key = press.key;
            if (press.record >= 1 && press.record <= kTableWeeks) {
                pickedWeek_ = firstWeek_ + press.record - 1;
                con_.locate(kDateRow, kDateCol);
                con_.fastWrite(weekDateText(pickedWeek_), attr::kNormal);
                takeDateText();
                return true;
            }
            if (key == console::kF10) {
                return false;
            }
            if (key == console::kEnter) {
                // The text is read before it is checked. If the check fails, the field and the
                // cursor stay as they are, so the user can correct single digits.
                takeDateText();
                // A date not of the calendar is a wrong entry; the "MM/DD/YY" offered after
                // the season's last week is taken as it stands.
                if (league::dateNumber(dateText_) || dateText_ == kNoDateText) {
                    return true;
                }
                con_.errorBeep();
                continue;
            }
            if (isDigitKey(key)) {
                typeDigit(key[0]);
            } else if (key == console::kRight) {
                moveRight();
            } else if (key == console::kLeft) {
                moveLeft(false);
            } else if (key == console::kBackspace) {
                moveLeft(true);
            } else {
                con_.errorBeep();
            }
        }
    }

    // position_ is advanced before the digit is written at the cursor. Typing the second month
    // digit takes it from 1 to 2, which is a slash, and on to 3, so the next digit goes to the
    // day. A value of 8 means that the field is full.
    void typeDigit(char digit) {
        ++position_;
        // A ninth digit is refused: the count goes back to 8 and the cursor to the last character,
        // which keeps its value.
        if (position_ == kDateLength + 1) {
            con_.errorBeep();
            position_ = kDateLength;
            con_.locate(kDateRow, kDateCol + kDateLength - 1);
            return;
        }
        con_.writeText(std::string(1, digit));
        if (position_ == 2 || position_ == 5) {
            ++position_;
        }
        // With the field full the cursor rests on the last digit instead of the cell after it,
        // although position_ is already 8.
        if (position_ == kDateLength) {
            con_.locate(kDateRow, kDateCol + kDateLength - 1);
        } else {
            placeCursor();
        }
    }

    // Steps over the slashes, from 1 to 3 and from 4 to 6. The furthest it reaches is 7; position
    // 8 comes only from typing the last digit.
    void moveRight() {
        ++position_;
        if (position_ >= kDateLength) {
            con_.errorBeep();
            position_ = kDateLength - 1;
            return;
        }
        if (position_ == 2 || position_ == 5) {
            ++position_;
        }
        placeCursor();
    }

    // Steps back over a slash as well: from 3 first to 2, then to 1. From 8 it goes to 7, the
    // digit just typed, so Backspace after a full entry takes back that last digit.
    void moveLeft(bool restoreProposal) {
        if (position_ == 0) {
            con_.errorBeep();
            return;
        }
        if (position_ == 3 || position_ == 6) {
            --position_;
        }
        --position_;
        placeCursor();
        if (restoreProposal) {
            // Written at the cursor, which placeCursor has just moved, so this has to come after
            // it. Backspace thus puts the proposal's own character back instead of a blank, and
            // the field keeps its eight characters and its slashes.
            con_.fastWrite(proposal_.dateText.substr(static_cast<size_t>(position_), 1),
                           attr::kKeep);
        }
    }

    // The screen cells are the only store of what was typed, so the text is collected from them.
    // This must happen while the field is still shown; the confirmation and the storing work from
    // dateText_ alone.
    void takeDateText() {
        dateText_.clear();
        for (int c = kDateCol; c < kDateCol + kDateLength; ++c) {
            dateText_ += static_cast<char>(con_.readChar(kDateRow, c));
        }
    }

    // Week entry. False on F10.
    bool enterWeek() {
        while (true) {
            con_.setColor(attr::kNormal);
            con_.writeAt(kWeekRow, kWeekLabelCol, kWeekLabel);
            con_.writeNumber(ctx_.defaultWeek);
            console::Window(kWeekBox, attr::kNormal).withoutShadow().draw(con_);
            // A week clicked in the table is written over the default week just shown, and no
            // entry takes place.
            if (pickedWeek_ != 0) {
                week_ = pickedWeek_;
                con_.locate(kWeekRow, kWeekShownCol);
                con_.writeNumber(week_);
                return true;
            }
            con_.locate(kWeekRow, kWeekEntryCol);
            const std::optional<std::string> typed = console::numberEntry(
                con_, kWeekRow, kWeekEntryCol, 3, attr::kNormal, attr::kBlank, false, false);
            if (!typed) {
                return false;
            }
            // An empty entry and a typed 0 both become 0, which stands for the default week until
            // storeConfirmedWeek replaces it.
            week_ = typed->empty() ? 0 : std::stoi(*typed);
            // The limit itself is refused, so the week after the last one cannot be typed; it is
            // taken only as the default, by leaving the entry empty. A refused number draws the
            // default again and asks anew.
            if (week_ < league::kAfterLastWeek) {
                return true;
            }
            con_.errorBeep();
        }
    }

    // Date and week can be typed independently of each other, so both are shown side by side for
    // one answer. No value makes run quit, Y ends its loop, and another answer starts the date
    // entry again.
    std::optional<char> confirm() {
        con_.setColor(attr::kNormal);
        con_.locate(kImportantRow, kImportantCol, 0);
        con_.writeText(kImportant);
        con_.writeAt(kQuestionRow, kQuestionCol, "Are ");
        con_.writeText(dateText_);
        con_.writeText(" & Week #");
        // A week_ of 0 is not resolved yet; the default is shown here because storeConfirmedWeek
        // will take that same week.
        con_.writeNumber(week_ != 0 ? week_ : ctx_.defaultWeek);
        con_.writeText(" Correct ?");
        return console::yesNo(con_, s_.mouse);
    }

    // Settles the week's values and stores the confirmed date. False after the already-run
    // error, which stores nothing: the next run proposes what this one did.
    bool storeConfirmedWeek() {
        ctx_.sundayDate = dateText_;
        // From here on week_, the default week and the context's week are the same number.
        if (week_ != 0) {
            ctx_.defaultWeek = week_;
        } else {
            week_ = ctx_.defaultWeek;
        }
        ctx_.week = week_;
        ctx_.reviewState = confirmedReviewState(ctx_.reviewState, ctx_.week, ctx_.storedWeek);
        ctx_.teamsThisWeek = league::teamsInWeek(ctx_.week);
        // Only an earlier week is an error: with week 7 stored, 6 ends here while 7 may be chosen
        // again.
        if (ctx_.week < ctx_.storedWeek) {
            con_.fillRect(kErrorArea.top, kErrorArea.left, kErrorArea.bottom, kErrorArea.right,
                          attr::kBlank);
            con_.locate(kErrorRow, kErrorCol);
            con_.setColor(attr::kErrorLabel);
            con_.writeText("ERROR:");
            con_.setColor(attr::kNormal);
            con_.writeText(kAlreadyRun);
            con_.writeNumber(ctx_.storedWeek);
            con_.writeText("!");
            // The fatal message repeats the line on the screen, with the number formatted as text,
            // so that it is still at hand after this screen is gone.
            s_.fatalMessage =
                "ERROR:" + std::string(kAlreadyRun) + console::screenNumber(ctx_.storedWeek) + "!";
            // The league file that start-up holds is let go on both paths: here before giving up,
            // and below before the change that replaces the file.
            state_.leagueFile.reset();
            return false;
        }
        // Through a copy that replaces the file whole, with the offer to try again. The Sunday
        // already confirmed changes nothing, so nothing is written (and nothing can fail).
        state_.leagueFile.reset();
        // The change is built inside the function passed in, so a further try prepares it afresh
        // from the same dateText_.
        console::runChangeOrGiveUp<league::ChangeFailed>(
            con_, "The Date Was Not Stored", "The Date Was Stored", [this] {
                return league::prepareLeagueChange(
                    s_.files(), "date " + dateText_ + " confirmed",
                    [this](league::LeagueFile& f) { f.writeDate(dateText_); });
            });
        // The game counts follow from the confirmed week and are set only once the date's storing
        // is behind.
        ctx_.gamesBeforeWeek = league::gamesBeforeWeek(ctx_.week);
        ctx_.gamesThisWeek = league::gamesInWeek(ctx_.week);
        return true;
    }

    void showVig(int vig) {
        // Both texts are two characters wide, so " 0" fully covers a "10" shown before it.
        con_.locate(kVigRow, kVigValueCol);
        con_.writeText(vig == 0 ? " 0" : "10");
    }

    // The vig screen. False on F10.
    bool chooseVig() {
        con_.mouseHide();
        con_.setColor(attr::kNormal);
        con_.clearScreen();
        con_.locate(kVigRow, kVigPromptCol, 0);
        con_.writeText(kVigPrompt);
        // Drawn after the prompt because the prompt runs through the box: the frame's left side,
        // column 40, falls on one of the blanks before the value.
        console::Window(kVigBox, attr::kNormal).withoutShadow().draw(con_);
        con_.writeAt(kVigHelpRow, kVigHelpCol, kVigChange, attr::kHelpText);
        con_.locate(kVigHelpRow + 1, kVigHelpCol);
        con_.writeText("      ( ");
        con_.writeText(glyph::kEnterKey);
        con_.writeText(" ) To Select");
        con_.setColor(attr::kNormal);

        // Must start at 0, the value the prompt already shows; the single Esc put in below for a
        // stored 10 per cent then turns it to 10 and shows it.
        int vig = 0;
        if (league::Vig::fromFraction(ctx_.storedVig) == league::Vig::tenPercent()) {
            // Last week's 10 per cent: an Esc turns the value to 10 at once.
            con_.stuffKeys(console::kEsc);
        }
        const bool mouse = s_.mouse;
        if (mouse) {
            con_.loadHotspots(console::HotspotTableId::Main, console::hotspotsOf(kVigChoices));
        }
        while (true) {
            // Keys and mouse are both looked at in each round, and the loop waits for input only
            // when neither has brought anything.
            std::string key = con_.pollKey();
            if (mouse) {
                int row = 0;
                int col = 0;
                int button = 0;
                int code = 0;
                con_.hitTest(console::HotspotTableId::Main, 1, static_cast<int>(kVigChoices.size()),
                             row, col, button, code);
                // A click is translated into a key and handled by the same branches as typing.
                // Either percentage sets the value and becomes Enter, so it also ends the screen;
                // a click in the box becomes Esc and only switches the value.
                if (button != 0) {
                    if (!key.empty()) {
                        con_.input().unread(key);  // a key typed with the click comes next
                    }
                    if (code >= 1 && code <= 3) {
                        const console::Box& b = kVigChoices[static_cast<size_t>(code - 1)].box;
                        con_.recolorRect(b.top, b.left, b.bottom, b.right, attr::kNameStrip);
                        con_.waitTicks(kVigFlashTicks);
                        con_.recolorRect(b.top, b.left, b.bottom, b.right, attr::kNormal);
                    }
                    if (code == 1 || code == 2) {
                        vig = code == 1 ? 0 : 10;
                        showVig(vig);
                        key = std::string(console::kEnter);
                    } else if (code == 3) {
                        key = std::string(console::kEsc);
                    } else {
                        // A click that hits none of the three boxes counts as Enter and accepts
                        // the value shown.
                        key = std::string(console::kEnter);
                    }
                }
            }
            if (key.empty()) {
                con_.waitForInput();
                continue;
            }
            if (key == console::kF10) {
                return false;
            }
            if (key == console::kEsc) {
                // Switches between the two values: |0 - 10| = 10 and |10 - 10| = 0.
                vig = std::abs(vig - 10);
                showVig(vig);
            } else if (key == console::kEnter) {
                break;
            } else {
                con_.errorBeep();
            }
        }
        // The screen works in whole per cent, while the context keeps the vig as a fraction.
        ctx_.vig = league::Vig::fromPercent(vig).fraction();
        // Outside week 1, or with a vig of 0, the stored vig is left alone.
        if (ctx_.week == 1 && vig != 0) {
            ctx_.storedVig = ctx_.vig;
        }
        return true;
    }

    Next askPriorSeason() {
        // The second line of the question is on row 11, inside this area, so the blanking has to
        // come before the texts.
        con_.fillRect(kPriorSeasonArea.top, kPriorSeasonArea.left, kPriorSeasonArea.bottom,
                      kPriorSeasonArea.right, attr::kBlank);
        con_.setColor(attr::kNormal);
        con_.writeAt(kIncludeRow, kIncludeCol, "Include");
        con_.writeAt(kPreviousYearsRow, kPreviousYearsCol, "Previous Year's");
        con_.writeAt(kDataRow, kDataCol, "Data ?");
        if (s_.mouse) {
            con_.mouseMoveTo(kPriorPointerX, kPriorPointerY);
        }
        const std::optional<char> answer = console::yesNo(con_, s_.mouse);
        if (!answer) {
            return Next::Quit;
        }
        if (*answer != 'Y') {
            ctx_.includePriorSeason = false;
            // A No also sets the count of previous games to 0, so it agrees with the switch above.
            ctx_.priorSeasonGames = 0;
            return Next::MainMenu;
        }
        ctx_.includePriorSeason = true;
        ctx_.priorSeasonGames = 30;
        const league::SeasonFileEntry entry = s_.files().describe(league::kPriorSeasonFileName);
        // Starts as the message for a name that is not a regular file. For a regular file it is
        // replaced below, unless the file is complete and the method has already returned.
        std::string fault = std::string(kPriorSeasonFile) + std::string(notAFile(entry.kind));
        if (entry.kind == league::SeasonFileEntry::Kind::RegularFile) {
            // Short totals would be added as zeros to every analysis of the run.
            if (s_.files().openPriorSeason().isComplete()) {
                return Next::MainMenu;
            }
            fault = std::string(kPriorSeasonFile) + std::string(kCutShort);
        }
        con_.setColor(attr::kNormal);
        con_.clearScreen();
        // Both faults end here, on a cleared screen, with the same text on the screen and in the
        // fatal message.
        con_.locate(kErrorRow, kErrorCol);
        con_.setColor(attr::kErrorLabel);
        con_.writeText("ERROR:");
        con_.setColor(attr::kNormal);
        con_.writeText(fault);
        s_.fatalMessage = "ERROR:" + std::string(fault);
        return Next::Abort;
    }

    Session& s_;
    Console& con_;
    league::WeekContext& ctx_;
    StartUpState& state_;
    // Kept unchanged for the whole run: each return to the date field shows it again, and
    // Backspace takes its characters from it.
    Proposal proposal_;
    int firstWeek_ = 1;
    int position_ = 0;    // entry position 0..8 in the date field
    int pickedWeek_ = 0;  // the week of a clicked table line, 0 when typed
    int week_ = 0;        // the week typed or picked; 0 takes the default week
    // The eight characters of the date field as last taken by a click or Enter.
    std::string dateText_;
};

}  // namespace

// The object lives only for this call; what was chosen remains in the session's context and the
// start-up state.
Next selectWeek(Session& session, StartUpState& state) {
    return WeekSelection(session, state).run();
}

}  // namespace linesmith::flow
