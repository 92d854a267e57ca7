// Making a FluidSynth engine with the game's settings.
#include "platform/fluidsynth/FluidEngine.h"

namespace platform::real {

FluidEngine::FluidEngine(const SoundFontChoice& font, int sampleRate) : rate(sampleRate)
{
    settings = new_fluid_settings();
    if (!settings)
        return;
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    fluid_settings_setnum(settings, "synth.gain", font.gain);
    // The sequencer calls the synth from the mixer's thread only.
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    synth = new_fluid_synth(settings);
    if (synth && fluid_synth_sfload(synth, font.path.c_str(), 1) == FLUID_FAILED) {
        delete_fluid_synth(synth);
        synth = nullptr;
    }
}

FluidEngine::~FluidEngine()
{
    if (synth)
        delete_fluid_synth(synth);
    if (settings)
        delete_fluid_settings(settings);
}

} // namespace platform::real
