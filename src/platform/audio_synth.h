#pragma once

#include <cstdint>
#include <span>

namespace linesmith::platform {

// The speaker's sound as samples: a square wave at the frequency set, or silence
// at frequency 0. The wave keeps its phase across calls and frequency changes,
// so that a tone written in many small blocks has no seams.
class SquareWave {
  public:
    static constexpr std::int16_t kAmplitude = 6000;  // about a fifth of full scale

    explicit SquareWave(int sampleRate) : sampleRate_(sampleRate) {}

    void setFrequency(int hz) { hz_ = hz > 0 ? hz : 0; }
    int frequency() const { return hz_; }

    // Writes the next samples (signed 16-bit, one channel).
    void fill(std::span<std::int16_t> out);

  private:
    int sampleRate_;
    int hz_ = 0;
    // Phase in units of 1/sampleRate of a period: a cycle is sampleRate units long,
    // so each sample advances it by hz (exact for whole-number frequencies).
    std::int64_t phase_ = 0;
};

}  // namespace linesmith::platform
