#include "platform/audio_synth.h"

namespace linesmith::platform {

void SquareWave::fill(std::span<std::int16_t> out) {
    for (std::int16_t& sample : out) {
        if (hz_ == 0 || hz_ * 2 > sampleRate_) {
            // Silence, and tones above what the sample rate can carry.
            sample = 0;
            continue;
        }
        sample = phase_ * 2 < sampleRate_ ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
        phase_ += hz_;
        if (phase_ >= sampleRate_) {
            phase_ -= sampleRate_;
        }
    }
}

}  // namespace linesmith::platform
