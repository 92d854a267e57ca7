// The fake backend's share of the audio thread for programs that run a Game tick by
// tick: on the fake device nothing takes the mixer's queued work unless asked, and the
// queue then grows (allocating) and holds every sound and tune it was handed.
#pragma once

#include "platform/fake/FakeAudioDevice.h"

#include <cstddef>

namespace bench {

// Mixes one tick's sixtieth of a second of sound, as the audio thread would.
inline void mixOneTick()
{
    auto& device = platform::fake::fakeAudioDevice();
    if (const platform::audio::Mixer* mixer = device.mixer()) {
        device.render(static_cast<std::size_t>(mixer->sampleRate() / 60));
    }
}

} // namespace bench
