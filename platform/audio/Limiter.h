// The last stage of the mix: keeps every sample under full scale without clipping.
// A mix whose peaks stay under the threshold passes through untouched; a louder one
// is turned down at once, as far as its loudest sample needs, and comes back up
// smoothly, so that a crowded moment is quieter instead of distorted.
#pragma once

#include <cstddef>

namespace platform::audio {

class Limiter {
public:
    // 1 dB under full scale.
    static constexpr float THRESHOLD = 0.891f;

    explicit Limiter(int sampleRate);

    // Audio thread: limits `frames` interleaved stereo frames in place. Neither
    // allocates nor waits.
    void process(float* frames, std::size_t count);

    // The gain now applied (1: none).
    float gain() const { return current; }

private:
    float current = 1.0f;
    // The share of the gain's distance under unity that is left after each frame.
    float keep;
};

} // namespace platform::audio
