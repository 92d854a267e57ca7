// Reaching the mixer through the installed device.
#include "platform/audio/AudioDevice.h"

#include "platform/Service.h"

namespace platform::audio {

Mixer* openMixer()
{
    if (!Service<AudioDevice>::installed())
        return nullptr;
    AudioDevice& device = Service<AudioDevice>::get();
    return device.open() ? device.mixer() : nullptr;
}

} // namespace platform::audio
