// A video source for tests without FFmpeg: one pin "Output" of 24-bit RGB frames
// of the scripted size, seeking, a stop position and the end of the stream. It
// has no streaming thread: on the thread that asks for the position (and when it
// starts running or time is moved on) it catches up with its time, delivering
// the frame now due and, at the stop position, the end of the stream.
#pragma once

#include "platform/media/Filter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::fake {

class FakeVideos;

// What a scripted video file holds.
struct FakeVideoSpec {
    double durationSeconds = 10.0;
    int width = 64;
    int height = 48;
    double framesPerSecond = 30.0;
    // Every pixel's red; the frame number is in blue (low byte) and green.
    std::uint8_t red = 0x80;
    // Not S_OK: the file is of this kind but cannot be read, and opening it fails so.
    HResult openResult = S_OK;
};

class FakeVideoSource final : public media::Filter, public media::SourceSeeking {
public:
    FakeVideoSource(std::shared_ptr<FakeVideos> library, std::string filePath, FakeVideoSpec videoSpec);

    // The texel a frame's pixels become in an X8R8G8B8 texture.
    static std::uint32_t texelOf(const FakeVideoSpec& spec, int frame);

    media::SourceSeeking* seeking() override { return this; }
    HResult stop() override;
    HResult pause() override;
    HResult run(media::ReferenceTime streamStart) override;

    // SourceSeeking
    media::ReferenceTime duration() const override;
    HResult setPosition(media::ReferenceTime position) override;
    void setStopPosition(media::ReferenceTime position) override;
    bool currentPosition(media::ReferenceTime& position) const override;

    // Delivers what is due now when running (what time moving on calls).
    void catchUp() const;

    // --- inspection ---
    const std::string& path() const { return filePath; }
    const FakeVideoSpec& spec() const { return videoSpec; }
    // The position in 100 ns units, without catching up.
    media::ReferenceTime position() const;
    // The last frame delivered (-1 for none since the last seek) and how many were.
    int lastFrame() const { return deliveredFrame; }
    int framesDelivered() const { return deliveries; }
    bool endOfStreamDelivered() const { return ended; }

private:
    ~FakeVideoSource() override;

    media::ReferenceTime endPosition() const;
    int frameAt(media::ReferenceTime at) const;
    void deliverFrame(int frame) const;

    std::shared_ptr<FakeVideos> library;
    std::string filePath;
    FakeVideoSpec videoSpec;
    media::Pin* output = nullptr;
    // While running the position is anchorPosition plus the time since anchorTime.
    media::ReferenceTime anchorPosition = 0;
    media::ReferenceTime anchorTime = 0;
    media::ReferenceTime stopAt = -1; // -1: the duration
    // What has been delivered since the last seek; catching up changes only these.
    mutable int deliveredFrame = -1;
    mutable int deliveries = 0;
    mutable bool ended = false;
};

} // namespace platform::fake
