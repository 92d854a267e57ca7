// Sound files through FFmpeg as the music graph reads them (WAV, OGG, MP3 and the rest):
// the whole file decoded and resampled to stereo float at the mixer's rate.
#include "platform/audio/SoundLimits.h"
#include "platform/ffmpeg/AudioFileDecoder.h"
#include "tests/fuzz/FuzzScratch.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr int RATE = 44100;
    const std::string path = fuzz::writeScratch(data, size, "sound");
    platform::audio::SoundData sound;
    const platform::real::AudioDecodeResult result = platform::real::decodeAudioFile(path, RATE, sound);
    if (result == platform::real::AudioDecodeResult::Decoded &&
        (sound.frames.empty() || sound.frames.size() % 2 != 0 ||
         sound.frameCount() > static_cast<std::size_t>(RATE) * (platform::audio::MAX_SOUND_SECONDS + 1)))
        __builtin_trap();
    return 0;
}
