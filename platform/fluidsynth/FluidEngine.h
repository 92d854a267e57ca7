// One FluidSynth engine: its settings, its synth and its own copy of the SoundFont,
// owned together and made at one sample rate. Seen only inside this backend.
#pragma once

#include "platform/fluidsynth/SoundFontChoice.h"

#include <fluidsynth.h>

namespace platform::real {

class FluidEngine {
public:
    // Loads the font (slow: up to a few hundred ms); ready() tells whether it worked.
    FluidEngine(const SoundFontChoice& font, int sampleRate);
    ~FluidEngine();
    FluidEngine(const FluidEngine&) = delete;
    FluidEngine& operator=(const FluidEngine&) = delete;

    bool ready() const { return synth != nullptr; }
    int sampleRate() const { return rate; }
    fluid_synth_t* get() const { return synth; }

private:
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int rate = 0;
};

} // namespace platform::real
