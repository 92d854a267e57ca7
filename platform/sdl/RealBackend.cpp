#include "platform/sdl/RealBackend.h"

#include "platform/Service.h"
#include "platform/clock/Clock.h"
#include "platform/assimp/AssimpMeshCodec.h"
#include "platform/curl/CurlInternet.h"
#include "platform/dialog/ToolFileDialog.h"
#include "platform/ffmpeg/AudioFileDecoder.h"
#include "platform/ffmpeg/VideoFilters.h"
#include "platform/ffmpeg/WaveSoundDecoder.h"
#include "platform/fluidsynth/FluidSynthesizer.h"
#include "platform/gl/GlGraphicsSystem.h"
#include "platform/media/SoundFilters.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlInputSystem.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/stb/StbImageCodec.h"

namespace platform::real {

void installRealBackend()
{
    // Each module's real backend is installed here, one line per module. The model
    // decoder first: it forks its child keeper while the program has no other thread
    // (SDL, the GL driver, audio and video start theirs later).
    Service<gfx::MeshCodec>::install(std::make_unique<AssimpMeshCodec>());
    Service<window::WindowSystem>::install(std::make_unique<SdlWindowSystem>());
    Service<gfx::GraphicsSystem>::install(std::make_unique<GlGraphicsSystem>());
    Service<input::InputSystem>::install(std::make_unique<SdlInputSystem>());
    Service<clock::Clock>::install(std::make_unique<clock::MonotonicClock>());
    Service<gfx::ImageCodec>::install(std::make_unique<StbImageCodec>());
    Service<audio::AudioDevice>::install(std::make_unique<SdlAudioDevice>());
    Service<audio::SoundDecoder>::install(std::make_unique<WaveSoundDecoder>());
    Service<system::Internet>::install(std::make_unique<CurlInternet>());
    Service<audio::SynthesizerFactory>::install(std::make_unique<FluidSynthesizerFactory>());
    Service<dialog::FileDialog>::install(std::make_unique<dialog::ToolFileDialog>());
    // Video files first, as the platform picks their source by kind; the rest is sound.
    registerVideoFilters();
    media::registerSoundFilters(std::make_shared<AudioFileSourceFactory>());
}

} // namespace platform::real
