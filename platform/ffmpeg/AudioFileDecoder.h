// Decodes a whole sound file (WAV, OGG, MP3 and whatever else FFmpeg reads) into
// stereo float at the mixer's rate, for the music graph's buffered source.
#pragma once

#include "platform/audio/Mixer.h"
#include "platform/media/FilterRegistry.h"

#include <memory>
#include <string>

namespace platform::real {

enum class AudioDecodeResult { Decoded, NotSound, Damaged };

// Files with a video stream are not sound files: the video sources take them. Sound at
// a rate outside the sound limits is damaged, and decoding stops after
// MAX_SOUND_SECONDS (platform/audio/SoundLimits.h), so a huge file cannot take all memory.
AudioDecodeResult decodeAudioFile(const std::string& path, int sampleRate, audio::SoundData& out);

// The source factory for sound files through FFmpeg.
class AudioFileSourceFactory final : public media::SourceFactory {
public:
    HResult createSource(const std::string& path, com::Ref<media::Filter>& out) override;
};

} // namespace platform::real
