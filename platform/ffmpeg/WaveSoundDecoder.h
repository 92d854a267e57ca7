// The sound effects' decoder for WAV files in codecs the WAV reader leaves alone,
// on FFmpeg.
#pragma once

#include "platform/audio/SoundDecoder.h"

namespace platform::real {

class WaveSoundDecoder final : public audio::SoundDecoder {
public:
    std::optional<audio::PcmSound> decodeWave(std::span<const std::uint8_t> bytes) override;
};

} // namespace platform::real
