// The source for sound files decoded whole when opened (WAV, OGG, MP3 ...): the
// mixer pulls the decoded frames.
#pragma once

#include "platform/audio/Mixer.h"
#include "platform/media/FilterRegistry.h"
#include "platform/media/PulledSource.h"

#include <memory>

namespace platform::media {

class BufferedAudioSource final : public PulledSource {
public:
    static constexpr const char* OUTPUT_PIN = "Audio Out";

    // Stereo frames at the mixer's rate.
    static com::Ref<Filter> create(std::shared_ptr<const audio::SoundData> sound, int sampleRate);

    ReferenceTime duration() const override;
    HResult setPosition(ReferenceTime position) override;
    void setStopPosition(ReferenceTime stop) override;
    bool currentPosition(ReferenceTime& out) const override;

private:
    class Stream;
    BufferedAudioSource(std::shared_ptr<Stream> frames, int sampleRate);
    std::shared_ptr<Stream> stream;
};

// WAV files read by the layer itself, for the fake backend (the real one decodes
// through FFmpeg).
class WaveSourceFactory final : public SourceFactory {
public:
    HResult createSource(const std::string& path, com::Ref<Filter>& out) override;
};

} // namespace platform::media
