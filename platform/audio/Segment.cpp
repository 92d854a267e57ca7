// Conversion of a segment's sound at download.
#include "platform/audio/Segment.h"

#include "platform/audio/Conversion.h"

namespace platform::audio {

// Keeps the sound as read beside one stereo copy for the rate last downloaded; a download at
// another rate converts the original again and replaces that copy.
Segment::Segment(PcmSound sound) : original(std::move(sound)) {}

HResult Segment::setRepeats(std::uint32_t count)
{
    repeatCount = count;
    return S_OK;
}

void Segment::download(int rate)
{
    if (data && downloadedRate == rate)
        return;
    auto converted = std::make_shared<SoundData>();
    converted->frames = toStereo(original, rate);
    // Voices already holding the old copy play on from it, since only this pointer changes.
    data = std::move(converted);
    downloadedRate = rate;
}

std::shared_ptr<const SoundData> Segment::downloaded(int rate) const
{
    return downloadedRate == rate ? data : nullptr;
}

} // namespace platform::audio
