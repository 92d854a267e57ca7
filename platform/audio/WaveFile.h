// Reading RIFF WAVE data: integer PCM of 8, 16, 24 or 32 bits or 32-bit float,
// mono or stereo, any rate, into float samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::audio {

struct PcmSound {
    int sampleRate = 0;
    int channels = 0;
    // Interleaved by channel, -1..1.
    std::vector<float> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// The sound in the bytes, or nothing when they are not a WAVE file of a kind above (at
// a rate the sound limits allow, platform/audio/SoundLimits.h), or hold no whole frame.
// A data chunk that runs past the end of the bytes keeps the whole frames that are there.
std::optional<PcmSound> parseWave(std::span<const std::uint8_t> bytes);

// True when the bytes open as a WAVE file (RIFF, or RF64 and BW64 for files past
// 4 GB), whatever their codec.
bool isWaveContainer(std::span<const std::uint8_t> bytes);

} // namespace platform::audio
