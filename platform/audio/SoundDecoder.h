// The decoder of WAV files in codecs the WAV reader leaves to a library (ADPCM,
// A-law, mu-law, 64-bit float, RF64, more than two channels): the real one sits on
// FFmpeg, the fake one is scripted.
#pragma once

#include "platform/audio/WaveFile.h"

#include <cstdint>
#include <optional>
#include <span>

namespace platform::audio {

class SoundDecoder {
public:
    virtual ~SoundDecoder() = default;

    // The WAV file's sound in stereo -1..1 (mono on both sides, more channels mixed
    // down) at its own rate, or a lower one for a very fast file, within the sound
    // limits (platform/audio/SoundLimits.h); nothing when the decoder reads no sound.
    virtual std::optional<PcmSound> decodeWave(std::span<const std::uint8_t> bytes) = 0;
};

} // namespace platform::audio
