// Opening SDL's audio device and feeding it from the mixer.
#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

namespace platform::real {

namespace {
constexpr int WANTED_RATE = 48000;
// About 21 ms at 48 kHz: short enough for effects to start promptly.
constexpr Uint16 BLOCK_FRAMES = 1024;
} // namespace

SdlAudioDevice::~SdlAudioDevice()
{
    // Closing waits for a running callback, so the mixer outlives every mix.
    if (device != 0)
        SDL_CloseAudioDevice(device);
    if (subsystemStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::open()
{
    if (tried)
        return mixing != nullptr;
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    subsystemStarted = true;
    SDL_AudioSpec wanted{};
    wanted.freq = WANTED_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = BLOCK_FRAMES;
    wanted.callback = &SdlAudioDevice::callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // The mixer follows the device's rate; format and channels stay ours (SDL converts).
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0)
        return false;
    mixing = std::make_shared<audio::Mixer>(obtained.freq);
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlAudioDevice::callback(void* self, std::uint8_t* stream, int length)
{
    auto* owner = static_cast<SdlAudioDevice*>(self);
    const auto frames = static_cast<std::size_t>(length) / (2 * sizeof(float));
    if (owner->mixing)
        owner->mixing->render(reinterpret_cast<float*>(stream), frames);
    else
        SDL_memset(stream, 0, static_cast<std::size_t>(length));
}

} // namespace platform::real
