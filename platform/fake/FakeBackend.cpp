/*
 * Puts a new fake into each Service slot used here and fills the media filter registry with the
 * fake video and sound filters. Installing and uninstalling must name the same slots, so a module
 * added to one function needs its line in the other. The filter registry is one shared instance
 * outside the Service slots, which is why both functions clear it themselves.
 */
#include "platform/fake/FakeBackend.h"

#include "platform/Service.h"
#include "platform/fake/FakeAudioDevice.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeCodecs.h"
#include "platform/fake/FakeFileDialog.h"
#include "platform/fake/FakeGraphics.h"
#include "platform/fake/FakeInput.h"
#include "platform/fake/FakeInternet.h"
#include "platform/fake/FakeSynthesizer.h"
#include "platform/fake/FakeVideos.h"
#include "platform/fake/FakeWindowSystem.h"
#include "platform/media/BufferedAudioSource.h"
#include "platform/media/SoundFilters.h"

namespace platform::fake {

void installFakeBackend()
{
    // Each module's fake is installed here, one line per module.
    Service<gfx::ImageCodec>::install(std::make_unique<FakeImageCodec>());
    Service<gfx::MeshCodec>::install(std::make_unique<FakeMeshCodec>());
    Service<gfx::GraphicsSystem>::install(std::make_unique<FakeGraphicsSystem>());
    Service<audio::AudioDevice>::install(std::make_unique<FakeAudioDevice>());
    Service<audio::SoundDecoder>::install(std::make_unique<FakeSoundDecoder>());
    Service<system::Internet>::install(std::make_unique<FakeInternet>());
    Service<audio::SynthesizerFactory>::install(std::make_unique<FakeSynthesizerFactory>());
    // Video files first, as on the real backend; the rest is sound.
    media::FilterRegistry::instance().clear();
    registerFakeVideos();
    media::registerSoundFilters(std::make_shared<media::WaveSourceFactory>());
    Service<window::WindowSystem>::install(std::make_unique<FakeWindowSystem>());
    // fakeClock() casts whatever Clock is installed to FakeClock without a check, so this slot
    // must hold a FakeClock whenever that accessor is used.
    Service<clock::Clock>::install(std::make_unique<FakeClock>());
    Service<input::InputSystem>::install(std::make_unique<FakeInputSystem>());
    Service<dialog::FileDialog>::install(std::make_unique<FakeFileDialog>());
}

void uninstallFakeBackend()
{
    Service<gfx::ImageCodec>::uninstall();
    Service<gfx::MeshCodec>::uninstall();
    Service<gfx::GraphicsSystem>::uninstall();
    Service<audio::AudioDevice>::uninstall();
    Service<audio::SoundDecoder>::uninstall();
    Service<system::Internet>::uninstall();
    Service<audio::SynthesizerFactory>::uninstall();
    // Without this, the factories registered by the install would stay in the shared registry
    // after the fakes are gone.
    media::FilterRegistry::instance().clear();
    Service<window::WindowSystem>::uninstall();
    Service<clock::Clock>::uninstall();
    Service<input::InputSystem>::uninstall();
    Service<dialog::FileDialog>::uninstall();
}

} // namespace platform::fake
