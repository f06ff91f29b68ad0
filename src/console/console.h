// The Console: the one object every screen is given. It owns the screen, the
// clock, the input state, the sounds and the services, and it runs the tick
// handler whenever the program waits.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/clock.h"
#include "console/hotspots.h"
#include "console/input.h"
#include "console/screen.h"
#include "console/services.h"
#include "console/sound.h"

namespace linesmith::console {

// The records of one table that an input loop hit-tests, and how a click turns into a key.
struct HotspotRange {
    HotspotTableId table = HotspotTableId::Main;
    int first = 1;
    int count = 0;
    // Turns a hit code into a key text; keyForCode when empty.
    std::function<std::string(int code)> convert;
    // Click feedback: the hit rectangle recoloured with `highlight` for `ticks`
    // ticks, then with `normal`. No feedback when highlight is unset.
    std::optional<Role> highlight;
    Role normal = attr::kNormal;
    int ticks = 5;
    // A right click that hits nothing becomes Esc after a wait of 6 ticks.
    bool rightClickEsc = false;

    // Records first..first+count-1 of a table, without feedback.
    static HotspotRange over(HotspotTableId table, int first, int count,
                             std::function<std::string(int)> convert = {}) {
        HotspotRange r;
        r.table = table;
        r.first = first;
        r.count = count;
        r.convert = std::move(convert);
        return r;
    }
};

// What an input loop read: the key text (a click already converted) and,
// for a click, the record hit (its number in the table) and the button.
struct KeyPress {
    std::string key;
    int record = 0;  // 0 for a typed key
    int button = 0;
    int row = 0;  // the pointer's cell of the click
    int col = 0;
};

class Console final : public Timing {
  public:
    Console(Terminal& terminal, Speaker& speaker, Printer& printer, SystemServices& system);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    Input& input() { return input_; }
    Sound& sound() { return sound_; }
    Services& services() { return services_; }
    Clock& clock() { return clock_; }
    Terminal& terminal() { return terminal_; }

    // --- the screen ---
    void locate(std::optional<int> row, std::optional<int> col,
                std::optional<int> visible = std::nullopt) {
        screen_.locate(row, col, visible);
    }
    // The colours a role is drawn in, for the writes that follow.
    void setColor(Role role) { screen_.setColor(role); }
    void writeText(std::string_view text) { screen_.writeText(text); }
    // The text at (row, col) in the colours set; the cursor ends behind it.
    void writeAt(int row, int col, std::string_view text) {
        screen_.locate(row, col);
        screen_.writeText(text);
    }
    // The same in the colours of a role, which stay set.
    void writeAt(int row, int col, std::string_view text, Role role) {
        screen_.setColor(role);
        writeAt(row, col, text);
    }
    void writeLine(std::string_view text) { screen_.writeLine(text); }
    void writeNumber(double value) { screen_.writeNumber(value); }
    // A cleared screen is a new one: presses made before it do not act on it.
    void clearScreen() {
        screen_.clearScreen();
        input_.beginScreen();
    }
    int cursorColumn() const { return screen_.cursorColumn(); }
    int cursorRow() const { return screen_.cursorRow(); }
    int readChar(int row, int col) const { return screen_.readChar(row, col); }
    void drawFrame(int row1, int col1, int row2, int col2, int style, Role role) {
        screen_.drawFrame(row1, col1, row2, col2, style, role);
    }
    void fillRect(int row1, int col1, int row2, int col2, Role role) {
        screen_.fillRect(row1, col1, row2, col2, role);
    }
    // Recolours with the pointer hidden meanwhile.
    void recolorRect(int row1, int col1, int row2, int col2, Role role);
    void fastWrite(std::string_view text, Role role) { screen_.fastWrite(text, role); }
    void saveRect(int row1, int col1, int row2, int col2, int offset = kPopupRegion) {
        screen_.saveRect(row1, col1, row2, col2, offset);
    }
    void restoreRect(int row1, int col1, int row2, int col2, int offset = kPopupRegion) {
        screen_.restoreRect(row1, col1, row2, col2, offset);
    }
    // Mode 1 starts (or restarts) the clock from the system time, 0 stops it, others nothing.
    void showClock(int row, int col, Role role, int mode);

    // --- input ---
    // The next waiting key (events that arrived are taken in first); never waits.
    std::string pollKey();
    void flushKeys();
    // Replaces everything typed so far (also keys not yet taken in) with the text's keys.
    void stuffKeys(std::string_view text) {
        drainEvents();
        input_.stuffKeys(text);
    }
    // The program was told to end (a signal, the terminal gone): from then on
    // every key read is F10, and the exit screen should not wait.
    bool terminateRequested() const { return input_.terminateRequested(); }
    // The store the user gave up on ("The Week's Games Were Not Stored"), so that the line
    // the run ends with says what was not stored as well as why.
    void noteGivenUp(std::string_view title) { givenUp_ = title; }
    const std::string& givenUp() const { return givenUp_; }
    // Resets the mouse; true when one is present.
    bool mouseReset() { return input_.mouseReset(terminal_.mouseAvailable()); }
    void mouseHide() { input_.mouseHide(); }
    void mouseShow() { input_.mouseShow(); }
    void mouseMoveTo(int x, int y) { input_.mouseMoveTo(x, y); }
    void mouseTextPointer(int fg, int bg) { input_.mouseTextPointer(fg, bg); }
    void hitTest(HotspotTableId table, int first, int count, int& row, int& col, int& button,
                 int& code);
    void loadHotspots(HotspotTableId table, std::span<const Hotspot> records, int count) {
        input_.loadHotspots(table, records, count);
    }
    void loadHotspots(HotspotTableId table, std::span<const Hotspot> records) {
        input_.loadHotspots(table, records);
    }

    // Sleeps until input arrives or the next tick, running the tick handler:
    // what a screen that also watches something else (the printer) does when pollKey
    // found nothing.
    void idle();
    // Sleeps until input arrives or the clock has a new second to show: what a screen
    // that only waits for the user does when pollKey found nothing.
    void waitForInput();
    // The input loop: waits for a key or a click on the range (hit-tested
    // only with `mouse`), gives the click feedback and returns what came. F10 and
    // keys the screen does not offer are the caller's to handle.
    KeyPress waitKey(const HotspotRange& range, bool mouse);
    // Keyboard only.
    KeyPress waitKey() { return waitKey(HotspotRange{}, false); }

    // --- sound ---
    void playEffect(int number) { sound_.playEffect(number); }
    // The error sound for a key refused. When more keys already wait (typed ahead or
    // pasted), the beep is left to the last of them: a run of refused keys sounds once and
    // the keys behind it, F10 too, are not held up a beep's length each.
    void errorBeep();
    void tone(int hz, int ticks) { sound_.tone(hz, ticks); }
    void playMusic(std::string_view text) { sound_.playMusic(text); }
    // Returns after n changes of the tick count, running the tick handler and
    // taking in input meanwhile; n <= 0 returns at once.
    void waitTicks(int n) override;
    void pauseMicros(std::uint64_t micros) override;

    // --- services ---
    bool fileExists(std::string_view name) { return services_.fileExists(name); }
    int currentDrive() { return services_.currentDrive(); }
    bool driveWritable(std::string_view drive) { return services_.driveWritable(drive); }
    bool printerReady(int printerNumber = 1) { return services_.printerReady(printerNumber); }
    DateTime now() { return services_.now(); }

    // Sends the screen to the terminal (only changed cells go out).
    void present();
    // Runs the tick handler for the ticks that passed since the last call.
    void serviceTicks();
    std::uint64_t tickCount() { return terminal_.tickCount(); }

  private:
    // Takes in every event that is waiting, without waiting.
    void drainEvents();
    void sleepUntil(std::uint64_t tick);

    Terminal& terminal_;
    Screen screen_;
    Clock clock_;
    Input input_;
    Sound sound_;
    Services services_;
    std::uint64_t lastTick_ = 0;
    std::string givenUp_;
};

}  // namespace linesmith::console
