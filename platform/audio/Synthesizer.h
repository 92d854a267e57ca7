// A General MIDI synthesizer that the music sequencer plays: channel messages in,
// stereo float out. The real one is FluidSynth with a SoundFont; the fake one is a
// plain tone per held note that tests can measure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::audio {

class Synthesizer {
public:
    virtual ~Synthesizer() = default;

    // One channel message (note on and off, controllers, programs, pressure, pitch bend).
    virtual void send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
    // Every sound off and every channel back to its power-on state.
    virtual void reset() = 0;
    // Writes `frames` interleaved stereo frames.
    virtual void render(float* out, std::size_t frames) = 0;
};

class SynthesizerFactory {
public:
    virtual ~SynthesizerFactory() = default;
    // A synthesizer at that rate, or null when none can be made (no SoundFont).
    virtual std::unique_ptr<Synthesizer> create(int sampleRate) = 0;
};

} // namespace platform::audio
