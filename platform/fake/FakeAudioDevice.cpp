// The fake sound device and its test-driven mixing.
#include "platform/fake/FakeAudioDevice.h"

#include "platform/Service.h"

namespace platform::fake {

bool FakeAudioDevice::open()
{
    ++attempts;
    // The first open settles the outcome; later calls only raise the attempt count and repeat it.
    if (!tried) {
        tried = true;
        if (present)
            mixing = std::make_shared<audio::Mixer>(wantedRate);
    }
    return mixing != nullptr;
}

std::vector<float> FakeAudioDevice::render(std::size_t frames)
{
    // Two floats a frame, so 256 frames give 512 samples, which stay zero when no mixer exists.
    std::vector<float> out(frames * 2, 0.0f);
    if (mixing)
        mixing->render(out.data(), frames);
    return out;
}

FakeAudioDevice& fakeAudioDevice()
{
    return static_cast<FakeAudioDevice&>(Service<audio::AudioDevice>::get());
}

} // namespace platform::fake
