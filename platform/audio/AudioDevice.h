// The sound device with its one mixer. The real backend opens SDL's audio device;
// the fake one is driven by tests, which render the mix themselves.
#pragma once

#include "platform/audio/Mixer.h"

#include <memory>

namespace platform::audio {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Opens the device on first use; false when there is none. Later calls give the
    // first outcome again.
    virtual bool open() = 0;
    // The mixer while the device is open, else null.
    virtual Mixer* mixer() = 0;
    // The same mixer with a share in its ownership; a device that keeps its mixer
    // for its whole life may rely on this default, which shares nothing.
    virtual std::shared_ptr<Mixer> sharedMixer() { return std::shared_ptr<Mixer>(mixer(), [](Mixer*) {}); }
};

// The installed device's mixer, opening the device on first use; null without a
// device (none installed, or it cannot be opened). Shared, for holders that may
// outlive the installed device.
std::shared_ptr<Mixer> openSharedMixer();

} // namespace platform::audio
