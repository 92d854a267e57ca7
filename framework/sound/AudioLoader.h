// The one process-wide sound loader, shared by every effect; it lives while effects
// do and initialises the object library for them.
#pragma once

#include "platform/audio/Loader.h"
#include "platform/com/Ref.h"

#include <cstdint>

class AudioLoader {
public:
    // Initialises the object library and makes the loader; without one it stays null.
    AudioLoader();
    ~AudioLoader();
    AudioLoader(const AudioLoader&) = delete;
    AudioLoader& operator=(const AudioLoader&) = delete;

    platform::audio::Loader* getLoader() const { return loader.get(); }

    // Number of SoundEffect objects alive.
    std::int32_t refCount = 0;

private:
    platform::com::Ref<platform::audio::Loader> loader;
};

// Null until the first SoundPlayer or SoundEffect is made, and again after the last
// effect is destroyed.
extern AudioLoader* audioLoader;
