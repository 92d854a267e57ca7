// The fake video source's pin, position and deliveries.
#include "platform/fake/FakeVideoSource.h"

#include "platform/fake/FakeVideos.h"
#include "platform/media/MediaSample.h"

#include <algorithm>
#include <cmath>

namespace platform::fake {

namespace {

// Rounds to the nearest unit: a frame at 30 per second lasts 333333 units of 100 ns.
media::ReferenceTime secondsToTime(double seconds)
{
    return std::llround(seconds * static_cast<double>(media::UNITS_PER_SECOND));
}

media::MediaType frameType(const FakeVideoSpec& spec)
{
    media::MediaType type;
    type.major = media::MajorType::Video;
    type.sub = media::SubType::RGB24;
    type.formatType = media::FormatType::VideoInfo;
    type.video.width = spec.width;
    type.video.height = spec.height; // positive: bottom-up, as RGB comes
    type.video.bitCount = 24;
    type.video.stride = media::alignedStride(spec.width, 24);
    type.video.averageTimePerFrame = secondsToTime(1.0 / spec.framesPerSecond);
    return type;
}

class FramePin final : public media::Pin {
public:
    FramePin(media::Filter& parent, media::MediaType offered)
        : Pin(parent, "Output", media::PinDirection::Output), type(std::move(offered))
    {
    }

    std::vector<media::MediaType> mediaTypes() const override { return {type}; }
    // Compares only the kind of video and the frame size. Other fields, such as the stride, may
    // differ from the offer, which is why deliverFrame takes the stride from the connected type.
    HResult checkMediaType(const media::MediaType& proposed) override
    {
        const bool same = proposed.major == type.major && proposed.sub == type.sub &&
                          proposed.video.width == type.video.width && proposed.video.height == type.video.height;
        return same ? S_OK : E_FAIL;
    }

private:
    const media::MediaType type;
};

} // namespace

// The specification is copied, so scripting the same name again does not change a source already
// made. The filter owns the pin; output only points to it.
FakeVideoSource::FakeVideoSource(std::shared_ptr<FakeVideos> videos, std::string pathOpened, FakeVideoSpec scripted)
    : library(std::move(videos)), filePath(std::move(pathOpened)), videoSpec(scripted)
{
    output = &addPin(std::make_unique<FramePin>(*this, frameType(videoSpec)));
}

// The library lists its sources by raw pointer, so each must take itself off. The shared pointer
// held here keeps the library alive until that is done.
FakeVideoSource::~FakeVideoSource() { library->forget(this); }

// With red 0x80, frame 300 (0x012C) gives 0xFF80012C. The number has 16 bits, so it repeats after
// 65536 frames.
std::uint32_t FakeVideoSource::texelOf(const FakeVideoSpec& spec, int frame)
{
    const auto number = static_cast<std::uint32_t>(frame);
    return 0xFF000000u | std::uint32_t{spec.red} << 16 | (number >> 8 & 0xFF) << 8 | (number & 0xFF);
}

media::ReferenceTime FakeVideoSource::duration() const { return secondsToTime(videoSpec.durationSeconds); }

media::ReferenceTime FakeVideoSource::endPosition() const { return stopAt >= 0 ? std::min(stopAt, duration()) : duration(); }

// Running with anchorPosition 0 and anchorTime 5000000, a time of 15000000 gives 10000000, one
// second in. When not running, the anchor is returned as it is.
media::ReferenceTime FakeVideoSource::position() const
{
    if (state() != media::FilterState::Running) {
        return anchorPosition;
    }
    return std::clamp<media::ReferenceTime>(anchorPosition + library->now() - anchorTime, 0, endPosition());
}

// Catching up comes first, so the frame due is delivered before its position is reported. Polling
// the position is thus what drives playback.
bool FakeVideoSource::currentPosition(media::ReferenceTime& at) const
{
    catchUp();
    at = position();
    return true;
}

HResult FakeVideoSource::run(media::ReferenceTime streamStart)
{
    // Taken afresh so that the time spent paused or stopped does not count as played.
    anchorTime = library->now();
    const HResult result = Filter::run(streamStart);
    // Has to follow Filter::run, as catchUp does nothing until the state is Running.
    catchUp();
    return result;
}

HResult FakeVideoSource::pause()
{
    // Read before the state changes: once no longer Running, position() would return the old
    // anchor and lose the time played. The delivered frame is kept, so resuming within it does not
    // deliver it twice.
    anchorPosition = position();
    return Filter::pause();
}

HResult FakeVideoSource::stop()
{
    // Stopped, it stays where it was; the next run goes on from there and delivers
    // that frame (and, at the stop position, the end) again, as after a flush.
    anchorPosition = position();
    deliveredFrame = -1;
    ended = false;
    return Filter::stop();
}

// Both anchors move together, so a running video plays on from the new place. Nothing is delivered
// here; the next catchUp delivers the frame, even one with the same number as before, because -1
// matches no frame.
HResult FakeVideoSource::setPosition(media::ReferenceTime at)
{
    anchorPosition = std::clamp<media::ReferenceTime>(at, 0, duration());
    anchorTime = library->now();
    deliveredFrame = -1;
    ended = false;
    return S_OK;
}

void FakeVideoSource::setStopPosition(media::ReferenceTime at) { stopAt = std::max<media::ReferenceTime>(at, 0); }

// At 30 frames per second, 5000000 units (half a second) is frame 15. A video of 10 seconds has
// frames 0 to 299, and even the shortest has frame 0.
int FakeVideoSource::frameAt(media::ReferenceTime at) const
{
    const double frames = std::max(1.0, std::ceil(videoSpec.durationSeconds * videoSpec.framesPerSecond));
    const double index = std::floor(static_cast<double>(at) * videoSpec.framesPerSecond / media::UNITS_PER_SECOND);
    return static_cast<int>(std::clamp(index, 0.0, frames - 1.0));
}

void FakeVideoSource::catchUp() const
{
    if (state() != media::FilterState::Running || !output->isConnected()) {
        return;
    }
    const media::ReferenceTime at = position();
    // With a stop position of 10000000 at 30 frames per second, the position reaches frame 30, but
    // end - 1 gives frame 29. The lower bound of 0 covers a stop position of 0.
    const media::ReferenceTime end = endPosition();
    // The frame on screen at the stop position is the one before it.
    const int frame = frameAt(std::max<media::ReferenceTime>(std::min(at, end - 1), 0));
    // Only the frame due now is delivered; frames passed over since the last call are skipped.
    if (frame != deliveredFrame && !ended) {
        deliverFrame(frame);
    }
    if (at >= end && !ended) {
        // Set before the call out, so that asking for the position from within it does not deliver
        // the end again. deliverFrame sets deliveredFrame first for the same reason.
        ended = true;
        output->deliverEndOfStream();
    }
}

void FakeVideoSource::deliverFrame(int frame) const
{
    const media::MediaType& type = output->connectionMediaType();
    media::MediaSample sample;
    // The buffer is zeroed, so bytes between the end of a row's pixels and the stride are 0.
    sample.buffer.assign(static_cast<std::size_t>(type.video.stride) * static_cast<std::size_t>(videoSpec.height), 0);
    const std::uint32_t texel = texelOf(videoSpec, frame);
    for (int y = 0; y < videoSpec.height; ++y) {
        std::uint8_t* row = sample.buffer.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(type.video.stride);
        for (int x = 0; x < videoSpec.width; ++x) {
            // RGB24 is stored blue first: 0xFF80012C becomes the bytes 2C, 01, 80. The top byte is
            // dropped.
            row[x * 3] = static_cast<std::uint8_t>(texel & 0xFF);
            row[x * 3 + 1] = static_cast<std::uint8_t>(texel >> 8 & 0xFF);
            row[x * 3 + 2] = static_cast<std::uint8_t>(texel >> 16 & 0xFF);
        }
    }
    // Untimed: the renderer shows it at once, on this thread.
    deliveredFrame = frame;
    ++deliveries;
    output->deliver(&sample);
}

} // namespace platform::fake
