// Reaching the mixer through the installed device.
#include "platform/audio/AudioDevice.h"

#include "platform/Service.h"

namespace platform::audio {

std::shared_ptr<Mixer> openSharedMixer()
{
    if (!Service<AudioDevice>::installed())
        return nullptr;
    AudioDevice& device = Service<AudioDevice>::get();
    return device.open() ? device.sharedMixer() : nullptr;
}

} // namespace platform::audio
