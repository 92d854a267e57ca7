// The shared loader's lifetime.
#include "framework/sound/AudioLoader.h"

#include "platform/com/Com.h"

AudioLoader* audioLoader = nullptr;

AudioLoader::AudioLoader()
{
    platform::com::initialize();
    platform::audio::createLoader(loader);
}

AudioLoader::~AudioLoader()
{
    // The loader must be released while the object library is still initialised, hence before the
    // uninitialize call.
    loader.reset();
    platform::com::uninitialize();
}
