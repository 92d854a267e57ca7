// The real sound device: SDL's default output, stereo float, with the mixer run in
// SDL's audio callback.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <memory>

namespace platform::real {

class SdlAudioDevice final : public audio::AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool open() override;
    audio::Mixer* mixer() override { return mixing.get(); }
    std::shared_ptr<audio::Mixer> sharedMixer() override { return mixing; }

private:
    static void callback(void* self, std::uint8_t* stream, int length);

    bool tried = false;
    bool subsystemStarted = false;
    std::uint32_t device = 0;
    std::shared_ptr<audio::Mixer> mixing;
};

} // namespace platform::real
