// WAV bytes through the sound file decoder, into the effects' stereo samples.
#include "platform/ffmpeg/WaveSoundDecoder.h"

#include "platform/ffmpeg/AudioFileDecoder.h"

#include <algorithm>
#include <cmath>

namespace platform::real {

std::optional<audio::PcmSound> WaveSoundDecoder::decodeWave(std::span<const std::uint8_t> bytes)
{
    audio::SoundData decoded;
    int rate = 0;
    if (decodeWaveBytes(bytes, decoded, rate) != AudioDecodeResult::Decoded || decoded.frames.empty())
        return std::nullopt;
    audio::PcmSound sound;
    sound.sampleRate = rate;
    sound.channels = 2;
    sound.samples = std::move(decoded.frames);
    // Float files and mixed-down channels may pass full scale; what plays is the full scale.
    for (float& sample : sound.samples)
        sample = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    return sound;
}

} // namespace platform::real
