// Plays segments on the mixer: each play is a new voice over whatever sounds (a
// secondary segment), on the performance's default audio path or another.
#pragma once

#include "platform/audio/AudioPath.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Segment.h"
#include "platform/com/Ref.h"
#include "platform/com/RefCounted.h"
#include "platform/com/Result.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::audio {

enum class AudioPathType { Stereo, Stereo3D };

class Performance final : public com::RefCounted {
public:
    // Opens the sound device and makes the default path; E_FAIL without a device.
    HResult initAudio(AudioPathType defaultPath, std::uint32_t channelCount);
    // E_FAIL before a successful initAudio.
    HResult getDefaultAudioPath(com::Ref<AudioPath>& out);
    // Converts the segment for the mixer; a segment plays only after it.
    HResult download(Segment* segment);
    // A new voice of the segment on the path (the default one when null); E_FAIL when
    // the segment was not downloaded to this performance.
    HResult playSegment(Segment* segment, AudioPath* path);
    // Ends every voice of the segment, or of every segment when null.
    HResult stop(Segment* segment);
    // S_OK while a voice of the segment sounds, S_FALSE otherwise.
    HResult isPlaying(Segment* segment);
    // Ends every voice and lets go of the device.
    HResult closeDown();

private:
    std::shared_ptr<Mixer> mixer;
    com::Ref<AudioPath> defaultPath;
    std::vector<std::shared_ptr<SegmentActivity>> played;
};

// A new performance, not yet initialised.
HResult createPerformance(com::Ref<Performance>& out);

} // namespace platform::audio
