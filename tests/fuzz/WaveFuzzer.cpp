// WAV files as sound effects and WAV music load: the reader, the FFmpeg decoder for the
// codecs and channel counts the reader leaves to it, then the conversion to stereo at
// the mixer's rate that every played sound goes through.
#include "platform/Service.h"
#include "platform/audio/Conversion.h"
#include "platform/audio/Loader.h"
#include "platform/audio/SoundLimits.h"
#include "platform/ffmpeg/WaveSoundDecoder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::Service<platform::audio::SoundDecoder>::install(std::make_unique<platform::real::WaveSoundDecoder>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::com::Ref<platform::audio::Loader> loader;
    platform::audio::createLoader(loader);
    platform::com::Ref<platform::audio::Segment> segment;
    if (platform::failed(loader->loadSegmentFromMemory(data, size, segment)))
        return 0;
    const platform::audio::PcmSound& sound = segment->sound();
    if (sound.frames() == 0 || (sound.channels != 1 && sound.channels != 2) ||
        sound.samples.size() % static_cast<std::size_t>(sound.channels) != 0 ||
        sound.sampleRate < platform::audio::MIN_SAMPLE_RATE || sound.sampleRate > platform::audio::MAX_SAMPLE_RATE)
        __builtin_trap();
    for (float sample : sound.samples)
        if (!(std::fabs(sample) <= 1.0f))
            __builtin_trap();
    const std::vector<float> stereo = platform::audio::toStereo(sound, 44100);
    if (stereo.size() % 2 != 0 || stereo.empty())
        __builtin_trap();
    return 0;
}
