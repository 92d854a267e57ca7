// WAV files as sound effects and WAV music load: the reader, then the conversion to
// stereo at the mixer's rate that every played sound goes through.
#include "platform/audio/Conversion.h"
#include "platform/audio/WaveFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto sound = platform::audio::parseWave({data, size});
    if (!sound)
        return 0;
    if (sound->frames() == 0 || sound->samples.size() % static_cast<std::size_t>(sound->channels) != 0)
        __builtin_trap();
    for (float sample : sound->samples)
        if (!(std::fabs(sample) <= 1.0f))
            __builtin_trap();
    const std::vector<float> stereo = platform::audio::toStereo(*sound, 44100);
    if (stereo.size() % 2 != 0 || stereo.empty())
        __builtin_trap();
    return 0;
}
