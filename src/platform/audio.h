#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "console/backend.h"

namespace linesmith::platform {

// How the speaker sounds, from the environment variable LINESMITH_SOUND:
//   audio  square-wave tones on the machine's audio device (the bell when none opens)
//   bell   the terminal bell, once for each sound
//   off    silence
// Unset or anything else: the audio device when one opens, else the bell.
enum class SoundMode { Auto, Audio, Bell, Off };

inline constexpr const char* kSoundVariable = "LINESMITH_SOUND";

SoundMode parseSoundMode(const char* value);

// Rings the terminal bell; given by the terminal backend.
using BellRinger = std::function<void()>;

// A speaker that rings the bell once when a sound starts (the tones of one sound
// follow each other without a stop in between, so they ring once).
class BellSpeaker : public console::Speaker {
  public:
    explicit BellSpeaker(BellRinger ring) : ring_(std::move(ring)) {}
    void startTone(int hz) override;
    void stop() override { sounding_ = false; }

  private:
    BellRinger ring_;
    bool sounding_ = false;
};

// Tones on the audio device (ALSA, loaded at run time so that the program runs
// without it). Null when no device opens.
std::unique_ptr<console::Speaker> openAudioSpeaker();

using AudioOpener = std::function<std::unique_ptr<console::Speaker>()>;

// The speaker for a mode. Never fails: without a device the bell stands in. The audio
// device is opened when the first sound starts, not before: start-up does not wait for it.
std::unique_ptr<console::Speaker> makeSpeaker(SoundMode mode, BellRinger ring,
                                              AudioOpener openAudio = openAudioSpeaker);

}  // namespace linesmith::platform
