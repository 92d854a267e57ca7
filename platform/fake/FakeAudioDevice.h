// The test sound device: no thread and no sound card; a test renders the mix into a
// buffer itself and can make the device missing.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace platform::fake {

class FakeAudioDevice final : public audio::AudioDevice {
public:
    // The rate of the mixer made at the first open.
    static constexpr int DEFAULT_RATE = 44100;

    bool open() override;
    audio::Mixer* mixer() override { return mixing.get(); }
    std::shared_ptr<audio::Mixer> sharedMixer() override { return mixing; }

    // Scripting, before the first open: no device at all, or another rate.
    void setAvailable(bool available) { present = available; }
    void setSampleRate(int rate) { wantedRate = rate; }
    int openAttempts() const { return attempts; }

    // Mixes `frames` stereo frames as the audio thread would; silence while closed.
    std::vector<float> render(std::size_t frames);

private:
    bool present = true;
    int wantedRate = DEFAULT_RATE;
    int attempts = 0;
    bool tried = false;
    std::shared_ptr<audio::Mixer> mixing;
};

// The installed fake device.
FakeAudioDevice& fakeAudioDevice();

} // namespace platform::fake
