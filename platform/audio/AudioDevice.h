// The sound device with its one mixer. The real backend opens SDL's audio device;
// the fake one is driven by tests, which render the mix themselves.
#pragma once

#include "platform/audio/Mixer.h"

namespace platform::audio {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Opens the device on first use; false when there is none. Later calls give the
    // first outcome again.
    virtual bool open() = 0;
    // The mixer while the device is open, else null.
    virtual Mixer* mixer() = 0;
};

// The installed device's mixer, opening the device on first use; null without a
// device (none installed, or it cannot be opened).
Mixer* openMixer();

} // namespace platform::audio
