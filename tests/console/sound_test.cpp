/*
 * Checks how music text becomes notes, and how effects, tones and music spend time on the speaker
 * and the tick clock. The parser tests call parseMusic directly and compare frequency, sounding
 * units and silent units; a MusicState passed in again carries octave, tempo, length and
 * articulation into the next text. The console tests play through a headless console, then read
 * back the recorded tones and the ticks used. Each test builds its own console, so its clock
 * starts at zero and its tone list empty.
 */
#include "console/sound.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/services.h"
#include "platform/headless.h"

namespace linesmith::console {
namespace {

// A fresh state for each text keeps one case's octave out of the next; -1 stands for anything but
// exactly one note.
int noteHz(std::string_view text) {
    MusicState s;
    const auto notes = parseMusic(text, s);
    return notes.size() == 1 ? notes[0].hz : -1;
}

TEST(MusicTest, NoteFrequencies) {
    struct Case {
        std::string_view text;
        // Fractions of a hertz are dropped: E in octave 2 is 329.63 Hz and gives 329. N numbers
        // count semitones from N1, the C of octave 0, so N46 is 45 steps up, three octaves and
        // nine semitones: the A of octave 3, 110 x 8 = 880. B# and C- may step past the ends of
        // the N range.
        int hz;
    } cases[] = {
        {"O0A", 110},  {"o0c", 65},   {"O4A", 1760},    {"O6B#", 8372}, {"O0C-", 61},
        {"O3C#", 554}, {"O3D-", 554}, {"O3C+", 554},    {"N1", 65},     {"N84", 7902},
        {"N46", 880},  {"O6B", 7902}, {" O 2 e ", 329},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(noteHz(c.text), c.hz) << c.text;
    }
}

TEST(MusicTest, DurationsAndArticulation) {
    MusicState s;
    // Tempo 250: a whole note is (30720 / 250) x 8 = 976 units; length 64 is 15.
    auto notes = parseMusic("MFT250L64o0A", s);
    ASSERT_EQ(notes.size(), 1u);
    // Seven eighths of the 15 units sound, 15 x 7 / 8 = 13 with the fraction dropped, and the
    // remaining 2 are silent.
    EXPECT_EQ(notes[0], (MusicNote{110, 13, 2}));
    EXPECT_EQ(s.tempo, 250);
    EXPECT_EQ(s.length, 64);
    EXPECT_EQ(s.octave, 0);
    EXPECT_EQ(parseMusic("MFT250L64o0A", s), notes);  // the same sound again

    MusicState d;  // defaults: tempo 120, quarter notes: 2048 / 4 = 512
    EXPECT_EQ(parseMusic("A", d)[0], (MusicNote{1760, 448, 64}));
    EXPECT_EQ(parseMusic("MLA", d)[0], (MusicNote{1760, 512, 0}));
    // MS sounds three quarters of the note: 2048 / 8 = 256 units split into 192 and 64. It
    // replaces the ML that d still held from the call before.
    EXPECT_EQ(parseMusic("MSA8", d)[0], (MusicNote{1760, 192, 64}));
    // A pause is all silence, 2048 / 2 = 1024 units, even with MS still in force.
    EXPECT_EQ(parseMusic("P2", d)[0], (MusicNote{0, 0, 1024}));
    EXPECT_EQ(parseMusic("N0N90", d).size(), 2u);
}

TEST(MusicTest, IgnoredCommandsKeepTheState) {
    MusicState s;
    // Each command here is unknown or has its value missing or out of range, so no note comes out
    // and the defaults checked below survive.
    EXPECT_TRUE(parseMusic("O7T31L0L65P0PN100N255MXZ!", s).empty());
    EXPECT_EQ(s.octave, 4);
    EXPECT_EQ(s.tempo, 120);
    EXPECT_EQ(s.length, 4);
    EXPECT_EQ(s.articulation, 7);
    // Steps past either end stop at octave 6 or 0 and do not wrap round.
    parseMusic("O6>>>", s);
    EXPECT_EQ(s.octave, 6);
    parseMusic("O0<", s);
    EXPECT_EQ(s.octave, 0);
    EXPECT_EQ(parseMusic("A99", s)[0].soundUnits, 448);  // a bad length uses the default
}

class SoundTest : public ::testing::Test {
  protected:
    platform::Headless h;
};

TEST_F(SoundTest, EffectsPlayTheirPairsAfterATick) {
    h.console.playEffect(6);
    const auto tones = h.speaker.tones();
    ASSERT_EQ(tones.size(), 4u);
    EXPECT_EQ(h.speaker.frequencies(), (std::vector<int>{659, 523, 659, 523}));
    // The wait for a tick comes before the first tone, so nothing may start at tick 0.
    EXPECT_GE(tones[0].startTick, 1u);
    for (const auto& t : tones) {
        EXPECT_EQ(t.ticks(), 1u);
    }
    EXPECT_FALSE(h.speaker.sounding());
    EXPECT_EQ(soundEffect(7).size(), 10u);
    EXPECT_EQ(soundEffect(7).back().hz, 750);
    EXPECT_EQ(soundEffect(10)[5].hz, 1319);
}

TEST_F(SoundTest, OutOfRangeEffectsAreSilentButWaitATick) {
    for (int n : {0, 11, -1}) {
        const auto before = h.terminal.tickCount();
        h.console.playEffect(n);
        EXPECT_TRUE(h.speaker.tones().empty()) << n;
        EXPECT_EQ(h.terminal.tickCount() - before, 1u) << n;
    }
}

TEST_F(SoundTest, ToneAndWaits) {
    // A 20 Hz tone is dropped whole: its 50 ticks are not waited for either.
    h.console.tone(20, 50);
    EXPECT_EQ(h.terminal.tickCount(), 0u);
    EXPECT_TRUE(h.speaker.tones().empty());
    h.console.tone(440, 3);
    ASSERT_EQ(h.speaker.tones().size(), 1u);
    EXPECT_EQ(h.speaker.tones()[0].ticks(), 3u);
    const auto before = h.terminal.tickCount();
    h.console.waitTicks(0);
    h.console.waitTicks(-5);
    EXPECT_EQ(h.terminal.tickCount(), before);
}

TEST_F(SoundTest, MusicSoundsForItsUnits) {
    h.console.playMusic("MFT250L64o0A");
    h.console.playMusic("MFT250L64o0A");
    const auto tones = h.speaker.tones();
    ASSERT_EQ(tones.size(), 2u);
    for (const auto& t : tones) {
        EXPECT_EQ(t.hz, 110);
        EXPECT_NEAR(static_cast<double>(t.micros()), 13 * 1017.6, 20);  // 13 units
    }
    // The first text's 2 silent units must pass before the second text's note, although the two
    // come from separate calls.
    EXPECT_NEAR(static_cast<double>(tones[1].startMicros - tones[0].endMicros), 2 * 1017.6, 10);
    EXPECT_FALSE(h.speaker.sounding());
    h.console.playMusic("MLABO0A");  // legato runs on without switching off between notes
    EXPECT_EQ(h.speaker.tones().size(), 5u);
    EXPECT_EQ(h.speaker.tones()[2].endMicros, h.speaker.tones()[3].startMicros);
    EXPECT_EQ(h.speaker.tones()[4].hz, 110);
}

// With the sound off no sound takes any time; the music's state still follows the texts.
TEST(SoundOff, SoundsTakeNoTime) {
    platform::HeadlessTerminal terminal;
    SilentSpeaker speaker;
    // The printer takes the terminal's clock, so the terminal has to be declared before it.
    platform::HeadlessPrinter printer{terminal.clock()};
    platform::HeadlessSystem system;
    Console console{terminal, speaker, printer, system};
    console.errorBeep();
    console.playEffect(7);
    console.tone(440, 30);
    console.playMusic("MFT250L64o0A");
    EXPECT_EQ(terminal.clock().micros(), 0u);
    EXPECT_EQ(console.sound().musicState().tempo, 250);
}

// Refused keys typed ahead sound one beep, the last one's, and cost no more time than it.
TEST_F(SoundTest, ErrorBeepsOfKeysAlreadyWaitingMergeIntoOne) {
    h.terminal.keysAtOnce({"x", "x", "x", "x"});
    h.terminal.key("y");
    int refused = 0;
    // Four separate beeps would record sixteen tones. The merged one records four, and one waited
    // tick plus four tones of one tick each give the limit of 5 below.
    while (h.console.waitKey().key == "x") {
        h.console.errorBeep();
        ++refused;
    }
    EXPECT_EQ(refused, 4);
    EXPECT_EQ(h.speaker.frequencies(), (std::vector<int>{659, 523, 659, 523}));
    EXPECT_LE(h.terminal.tickCount(), 5u);
}

TEST(ServicesTest, CaseChangesOnlyLetters) {
    std::string t = "ab 12 Cd-z";
    toUpper(t);
    EXPECT_EQ(t, "AB 12 CD-Z");
    toLower(t);
    EXPECT_EQ(t, "ab 12 cd-z");
}

TEST(ServicesTest, FilesDriveAndPrinter) {
    platform::Headless h;
    h.system.addFile("FOOTBALL.DAT");
    EXPECT_TRUE(h.console.fileExists("FOOTBALL.DAT"));
    EXPECT_FALSE(h.console.fileExists(""));
    EXPECT_FALSE(h.console.fileExists(std::string(65, 'A')));
    EXPECT_FALSE(h.console.fileExists("SCHEDULE.91"));
    h.system.setDrive('A');
    EXPECT_EQ(h.console.currentDrive(), 65);
    h.system.setWritable(false);
    EXPECT_FALSE(h.console.driveWritable("A:"));
    h.printer.setReady(false);
    EXPECT_FALSE(h.console.printerReady(1));
    h.printer.setReady(true);
    EXPECT_TRUE(h.console.printerReady(1));
    // The ready state set above counts for printer 1 only.
    EXPECT_FALSE(h.console.printerReady(2));

    h.system.setTime({2026, 3, 4, 5, 6, 7});
    // The fixed date replaces the date given to setTime, while the time of day still comes from
    // setTime.
    h.system.setFixedDate(Date{1991, 6, 18});
    EXPECT_EQ(h.console.services().dateText(), "06-18-1991");
    EXPECT_EQ(h.console.services().timeText(), "05:06:07");
}

}  // namespace
}  // namespace linesmith::console
