/*
 * Checks the sound code without needing to hear it: the square wave is compared sample by sample,
 * and speakers are judged by how often a bell callback runs. A sound lasts from the first
 * startTone to the next stop, and the bell rings once for it however many tones it holds. The Auto
 * speaker gets its device through a callback that the test supplies, so both an opening and a
 * failing device can be tried on any machine.
 */
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/audio_synth.h"

namespace linesmith::platform {
namespace {

TEST(SquareWave, HalfPeriodsHighAndLowWithThePhaseKeptAcrossBlocks) {
    SquareWave wave(8000);
    wave.setFrequency(1000);  // 8 samples a period
    std::vector<std::int16_t> all;
    // Blocks of 5 do not divide the 8-sample period, so each block starts at a different phase.
    // Fifteen samples make one whole period, four high samples and three low ones; a phase reset
    // per block would break that pattern.
    for (int block = 0; block < 3; ++block) {
        std::array<std::int16_t, 5> samples{};
        wave.fill(samples);
        all.insert(all.end(), samples.begin(), samples.end());
    }
    const std::int16_t hi = SquareWave::kAmplitude;
    const std::int16_t lo = -SquareWave::kAmplitude;
    const std::vector<std::int16_t> expected = {hi, hi, hi, hi, lo, lo, lo, lo,
                                                hi, hi, hi, hi, lo, lo, lo};
    EXPECT_EQ(all, expected);
}

TEST(SquareWave, SilenceAtZeroAndAboveTheCarriableRange) {
    // At 8000 samples a second the highest frequency that can be carried is 4000 Hz, so 4001 is
    // the first to fall silent.
    for (int hz : {0, -5, 4001}) {
        SquareWave wave(8000);
        wave.setFrequency(hz);
        std::array<std::int16_t, 16> samples{};
        // Starting from 1 shows that silence is written into the buffer, not merely left there.
        samples.fill(1);
        wave.fill(samples);
        for (std::int16_t s : samples) {
            EXPECT_EQ(s, 0) << hz << " Hz";
        }
    }
}

TEST(SoundMode, ParsedFromTheEnvironmentValue) {
    EXPECT_EQ(parseSoundMode(nullptr), SoundMode::Auto);
    EXPECT_EQ(parseSoundMode(""), SoundMode::Auto);
    EXPECT_EQ(parseSoundMode("audio"), SoundMode::Audio);
    EXPECT_EQ(parseSoundMode("BELL"), SoundMode::Bell);
    EXPECT_EQ(parseSoundMode("off"), SoundMode::Off);
    // An unknown word falls back to Auto, the same as no value.
    EXPECT_EQ(parseSoundMode("loud"), SoundMode::Auto);
}

TEST(Speakers, BellRingsOncePerSoundAndOffIsSilent) {
    int rings = 0;
    auto bell = makeSpeaker(SoundMode::Bell, [&] { ++rings; });
    // The error sound: four tones without a stop between them.
    for (int hz : {659, 523, 659, 523}) {
        bell->startTone(hz);
    }
    bell->stop();
    EXPECT_EQ(rings, 1);
    bell->startTone(110);
    bell->stop();
    EXPECT_EQ(rings, 2);

    auto off = makeSpeaker(SoundMode::Off, [&] { ++rings; });
    off->startTone(440);
    off->stop();
    EXPECT_EQ(rings, 2);
}

TEST(Speakers, AudioModeWithoutADeviceFallsBackToTheBell) {
    if (openAudioSpeaker() != nullptr) {
        GTEST_SKIP() << "an audio device is present; the fallback cannot be shown here";
    }
    int rings = 0;
    auto speaker = makeSpeaker(SoundMode::Audio, [&] { ++rings; });
    speaker->startTone(440);
    speaker->stop();
    EXPECT_EQ(rings, 1);
}

TEST(Speakers, TheAudioDeviceOpensAtTheFirstSound) {
    // A device that opens leaves the bell unused; one that fails gives a ring for each of the two
    // sounds below.
    struct Case {
        bool opens;
        int rings;
    };
    for (const Case c : {Case{true, 0}, Case{false, 2}}) {
        int opened = 0;
        int rings = 0;
        auto speaker = makeSpeaker(
            SoundMode::Auto, [&] { ++rings; },
            [&]() -> std::unique_ptr<console::Speaker> {
                // Counts attempts, not successes: a failed opening must not be tried again at the
                // second sound.
                ++opened;
                return c.opens ? std::make_unique<console::Speaker>() : nullptr;
            });
        speaker->stop();  // nothing sounds yet: no device needed
        EXPECT_EQ(opened, 0);
        for (int hz : {440, 110}) {
            speaker->startTone(hz);
            speaker->stop();
        }
        EXPECT_EQ(opened, 1) << "opened once";
        EXPECT_EQ(rings, c.rings) << "the bell stands in for a device that does not open";
    }
}

}  // namespace
}  // namespace linesmith::platform
