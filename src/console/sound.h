// Speaker sounds: the ten sound effects, plain tones and the music language.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "console/backend.h"

namespace linesmith::console {

// The error beep every screen sounds for a key it does not accept.
inline constexpr int kErrorSound = 6;

// One step of a sound effect: a frequency held for a number of ticks.
struct TonePair {
    int hz;
    int ticks;
};
// The pairs of effect 1-10; empty for any other number.
std::span<const TonePair> soundEffect(int number);

// Tones below this frequency are not sounded.
inline constexpr int kLowestTone = 37;

// The music language's state, kept from one text to the next.
struct MusicState {
    int tempo = 120;
    int length = 4;        // default note length (4 = a quarter note)
    int octave = 4;        // 0-6
    int articulation = 7;  // eighths of a note that sound: 8 legato, 7 normal, 6 staccato
};

// A delay unit of the music language is 1/54 of a timer tick.
inline constexpr int kUnitsPerTick = 54;

// One note or rest as the music language produces it: hz 0 is silence.
// The tone sounds for soundUnits and is followed by silentUnits of silence;
// with silentUnits 0 the speaker stays on into the next note.
struct MusicNote {
    int hz = 0;
    int soundUnits = 0;
    int silentUnits = 0;
    friend bool operator==(const MusicNote&, const MusicNote&) = default;
};

// Reads a music text and returns what it plays, updating the state.
std::vector<MusicNote> parseMusic(std::string_view text, MusicState& state);
// The frequency of note number 1-84 (1 is C of octave 0).
int noteNumberFrequency(int n);

// The waits the sounds need; the Console provides them.
class Timing {
  public:
    virtual ~Timing() = default;
    // Returns after n changes of the tick count; n <= 0 returns at once.
    virtual void waitTicks(int n) = 0;
    // Blocks for a time shorter than a few ticks.
    virtual void pauseMicros(std::uint64_t micros) = 0;
};

class Sound {
  public:
    Sound(Speaker& speaker, Timing& timing) : speaker_(speaker), timing_(timing) {}

    // Waits for the next tick, then plays the effect's pairs (1-10; other numbers play nothing).
    void playEffect(int number);
    // A tone for the duration in ticks; below 37 Hz nothing at all happens.
    void tone(int hz, int ticks);
    // Plays a text of the music language and leaves the speaker off.
    void playMusic(std::string_view text);
    const MusicState& musicState() const { return music_; }
    // With the sound off the sounds take no time (the music's state still changes).
    bool silent() const { return speaker_.silent(); }

  private:
    Speaker& speaker_;
    Timing& timing_;
    MusicState music_;
};

}  // namespace linesmith::console
