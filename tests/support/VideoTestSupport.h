// Helpers the video tests share: paths as the graph takes them, a mixer that the test
// itself pulls, and waiting for what a streaming thread does.
#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"

#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

// The test paths are ASCII, so each byte is one UTF-16 unit.
inline std::u16string utf16(const std::string& path) { return std::u16string(path.begin(), path.end()); }

// A sound device whose mixer only the test pulls.
class PulledAudioDevice final : public platform::audio::AudioDevice {
public:
    bool open() override { return true; }
    platform::audio::Mixer* mixer() override { return &mixing; }
    platform::audio::Mixer mixing{44100};
};

// Waits (without asserting on time) until the condition holds or a generous limit passes.
template <class Condition>
bool eventually(Condition condition)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace testsupport
