/*
 * Drives the in-memory terminal, speaker, printer and system without a real screen or device.
 * Steps are queued on the terminal first and then taken out through waitInput, which is given the
 * tick to wait until and the kind of wait. An Input wait may begin the next step, while a Timer
 * wait gives only what is left of a step already begun. The speaker and the printer share one
 * virtual clock that the test moves on by hand, so tone lengths and readiness come out in exact
 * ticks.
 */
#include "platform/headless.h"

#include <gtest/gtest.h>

#include "console/input.h"

namespace linesmith::platform {
namespace {

using console::InputEvent;
using console::WaitKind;

TEST(HeadlessTest, StepsArriveOnlyWhenTheProgramWaitsForInput) {
    HeadlessTerminal t;
    t.keysAtOnce({"a", "b"});
    t.key("c");
    EXPECT_FALSE(t.waitInput(0, WaitKind::Timer));  // nothing is typed while time passes
    EXPECT_FALSE(t.waitInput(5, WaitKind::Timer));
    EXPECT_EQ(t.tickCount(), 5u);
    auto e = t.waitInput(6, WaitKind::Input);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, "a");
    e = t.waitInput(0, WaitKind::Timer);  // the rest of the step follows at once
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, "b");
    // "c" is a step of its own, so a Timer wait does not begin it even though it is next in the
    // script.
    EXPECT_FALSE(t.waitInput(0, WaitKind::Timer));
    EXPECT_EQ(t.waitInput(6, WaitKind::Input)->key, "c");
    EXPECT_EQ(t.tickCount(), 5u);  // scripted input takes no time
    // With the script used up an Input wait could never be answered, so it throws instead of
    // hanging the test.
    EXPECT_THROW(t.waitInput(6, WaitKind::Input), ScriptExhausted);
}

TEST(HeadlessTest, PausesPassTimeAndTheBudgetStopsRunaways) {
    HeadlessTerminal t;
    t.wait(3);
    t.key("x");
    int waits = 0;
    std::optional<InputEvent> e;
    // Each wait ends one tick on, so the pause of 3 gives three empty waits, at ticks 1, 2 and 3.
    // The fourth brings the key and takes no tick.
    while (!(e = t.waitInput(t.tickCount() + 1, WaitKind::Input))) {
        ++waits;
    }
    EXPECT_EQ(e->key, "x");
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(t.tickCount(), 3u);

    t.setTickBudget(100);
    EXPECT_THROW(t.waitInput(1000, WaitKind::Timer), TickBudgetExceeded);
    EXPECT_THROW(t.sleepMicros(60'000'000), TickBudgetExceeded);
}

TEST(HeadlessTest, ClicksArePressAndRelease) {
    HeadlessTerminal t;
    t.click(5, 7, Button::Both);
    t.press(2, 3, Button::Right);
    t.move(2, 4);
    t.release(2, 4);
    auto press = t.waitInput(1, WaitKind::Input);
    // A click is one step of two events, so its release comes even on a Timer wait.
    auto release = t.waitInput(0, WaitKind::Timer);
    ASSERT_TRUE(press && release);
    EXPECT_TRUE(press->mouse.left && press->mouse.right);
    EXPECT_EQ(press->mouse.row, 5);
    EXPECT_EQ(press->mouse.col, 7);
    EXPECT_FALSE(release->mouse.left || release->mouse.right);
    // press, move and release are separate steps, each needing its own Input wait, and the move
    // still reports the right button as held.
    auto held = t.waitInput(1, WaitKind::Input);
    auto moved = t.waitInput(1, WaitKind::Input);
    EXPECT_TRUE(held->mouse.right && !held->mouse.left);
    EXPECT_TRUE(moved->mouse.right);
    EXPECT_EQ(moved->mouse.col, 4);
    EXPECT_FALSE(t.waitInput(1, WaitKind::Input)->mouse.right);
}

TEST(HeadlessTest, ScreenRowsAsTextAndChangedCells) {
    Headless h;
    h.console.drawFrame(1, 1, 3, 4, 2, console::attr::kNormal);
    h.console.locate(2, 2);
    h.console.writeText("ab");
    h.console.present();
    // A box-drawing character takes three bytes in UTF-8, so 12 bytes are four columns.
    EXPECT_EQ(h.terminal.row(1).substr(0, 12), "╔══╗");
    EXPECT_EQ(h.terminal.text(2, 1, 4), "║ab║");
    // charAt gives the code page 437 code, where 200 is ╚, and not UTF-8.
    EXPECT_EQ(h.terminal.charAt(3, 1), 200);
    EXPECT_EQ(h.terminal.lastChangedCells(), 12);  // ten frame cells and two letters
    h.console.present();
    EXPECT_EQ(h.terminal.lastChangedCells(), 0);
    EXPECT_NE(h.terminal.dump().find(" 2|║ab║"), std::string::npos) << h.terminal.dump();
}

TEST(HeadlessTest, SpeakerPrinterAndSystem) {
    VirtualClock clock;
    HeadlessSpeaker speaker(clock);
    speaker.startTone(440);
    clock.advanceToTick(2);
    speaker.startTone(880);  // replaces the first tone
    clock.advanceToTick(3);
    EXPECT_TRUE(speaker.sounding());
    // The first tone ran from tick 0 to 2 and the second from 2 to 3.
    EXPECT_EQ(speaker.tones().back().ticks(), 1u);
    speaker.stop();
    ASSERT_EQ(speaker.tones().size(), 2u);
    EXPECT_EQ(speaker.tones()[0].ticks(), 2u);

    HeadlessPrinter printer(clock);
    printer.setReady(false);
    printer.setReadyFromTick(10, true);
    // Text sent while the printer is not ready is dropped, not queued: printed() later holds the
    // sheet alone.
    EXPECT_FALSE(printer.print("lost?"));
    clock.advanceToTick(10);
    EXPECT_TRUE(printer.ready());
    EXPECT_TRUE(printer.print("sheet\f"));
    EXPECT_EQ(printer.printed(), "sheet\f");

    HeadlessSystem system;
    system.setTime({1991, 12, 1, 8, 9, 10});
    EXPECT_EQ(system.now().hour, 8);
    // The fixed date replaces the day only; the time of day set before stays.
    system.setFixedDate(console::Date{1991, 6, 18});
    EXPECT_EQ(system.now(), (console::DateTime{1991, 6, 18, 8, 9, 10}));
    EXPECT_TRUE(system.driveWritable("C:"));
    EXPECT_EQ(system.writeTests(), 1);
}

}  // namespace
}  // namespace linesmith::platform
