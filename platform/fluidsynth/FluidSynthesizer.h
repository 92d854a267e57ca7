// FluidSynth with a General MIDI SoundFont as the music synthesizer. Loading a font
// takes long, so a synthesizer is kept ready: one at the usual device rate is made
// in the background from the start, and another each time the last ready one is
// lent. Lent synthesizers come back when their tune ends.
#pragma once

#include "platform/audio/Synthesizer.h"
#include "platform/fluidsynth/SoundFontChoice.h"

#include <memory>
#include <string>
#include <thread>

namespace platform::real {

class FluidEngine;

class FluidSynthesizerFactory final : public audio::SynthesizerFactory {
public:
    // On the preferred installed font (preferredSoundFont()).
    FluidSynthesizerFactory();
    explicit FluidSynthesizerFactory(SoundFontChoice font);
    ~FluidSynthesizerFactory() override;
    FluidSynthesizerFactory(const FluidSynthesizerFactory&) = delete;
    FluidSynthesizerFactory& operator=(const FluidSynthesizerFactory&) = delete;

    // Waits only when a synthesizer at that rate is being made in the background.
    std::unique_ptr<audio::Synthesizer> create(int sampleRate) override;

    // The SoundFont in use; "" without one.
    const std::string& soundFont() const { return font.path; }

private:
    struct Pool;
    class Lease;

    void makeSpares();
    std::unique_ptr<FluidEngine> makeEngine(int sampleRate);

    SoundFontChoice font;
    std::shared_ptr<Pool> pool;
    std::thread maker;
};

} // namespace platform::real
