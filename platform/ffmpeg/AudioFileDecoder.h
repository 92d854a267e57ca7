// Decodes a whole sound file (WAV, OGG, MP3 and whatever else FFmpeg reads) into
// stereo float at the mixer's rate, for the music graph's buffered source; and WAV
// bytes at their own rate, for sound effects.
#pragma once

#include "platform/audio/Mixer.h"
#include "platform/media/FilterRegistry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform::real {

enum class AudioDecodeResult { Decoded, NotSound, Damaged };

// Files with a video stream are not sound files: the video sources take them. Sound at
// a rate outside the sound limits is damaged, and decoding stops after
// MAX_SOUND_SECONDS (platform/audio/SoundLimits.h), so a huge file cannot take all memory.
AudioDecodeResult decodeAudioFile(const std::string& path, int sampleRate, audio::SoundData& out);

// The same for WAV bytes in memory (RIFF, RF64 or BW64, in any codec the library
// reads), in stereo at the sound's own rate up to 48 kHz, which `rate` gives back.
AudioDecodeResult decodeWaveBytes(std::span<const std::uint8_t> bytes, audio::SoundData& out, int& rate);

// The source factory for sound files through FFmpeg.
class AudioFileSourceFactory final : public media::SourceFactory {
public:
    HResult createSource(const std::string& path, com::Ref<media::Filter>& out) override;
};

} // namespace platform::real
