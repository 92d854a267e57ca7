// FluidSynth with a General MIDI SoundFont as the music synthesizer. The SoundFont
// is loaded once per synthesizer; idle synthesizers are kept for the next tune.
#pragma once

#include "platform/audio/Synthesizer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::real {

class FluidSynthesizerFactory final : public audio::SynthesizerFactory {
public:
    FluidSynthesizerFactory();
    ~FluidSynthesizerFactory() override;
    FluidSynthesizerFactory(const FluidSynthesizerFactory&) = delete;
    FluidSynthesizerFactory& operator=(const FluidSynthesizerFactory&) = delete;

    std::unique_ptr<audio::Synthesizer> create(int sampleRate) override;

    // The SoundFont in use: FluidR3_GM when installed, else TimGM6mb; "" without one.
    const std::string& soundFont() const { return fontPath; }

private:
    class Engine;
    class Lease;
    friend class Lease;

    std::string fontPath;
    std::shared_ptr<std::mutex> idleLock = std::make_shared<std::mutex>();
    std::vector<std::unique_ptr<Engine>> idle;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace platform::real
