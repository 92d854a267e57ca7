// A loaded sound: its samples as read, the stereo copy made at download for the
// mixer, the repeat count, and the count of its voices now sounding.
#pragma once

#include "platform/audio/Mixer.h"
#include "platform/audio/WaveFile.h"
#include "platform/com/RefCounted.h"
#include "platform/com/Result.h"

#include <cstdint>
#include <memory>

namespace platform::audio {

class Segment final : public com::RefCounted {
public:
    explicit Segment(PcmSound sound);

    // How many more times the sound plays after the first; REPEAT_FOREVER for no end.
    HResult setRepeats(std::uint32_t count);
    std::uint32_t repeats() const { return repeatCount; }

    const PcmSound& sound() const { return original; }
    // The stereo data for a mixer at `rate`, made on the first call for that rate.
    void download(int rate);
    // The downloaded data for `rate`, or null before a download at that rate.
    std::shared_ptr<const SoundData> downloaded(int rate) const;
    const std::shared_ptr<SegmentActivity>& activity() const { return voices; }

private:
    PcmSound original;
    std::uint32_t repeatCount = 0;
    int downloadedRate = 0;
    std::shared_ptr<const SoundData> data;
    std::shared_ptr<SegmentActivity> voices = std::make_shared<SegmentActivity>();
};

} // namespace platform::audio
