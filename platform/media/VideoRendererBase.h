// The base of video renderers: one input pin "In", the derived class's type test and
// type setting during connection (on the building thread), and each sample handed to
// the derived class on the upstream streaming thread at its time on the graph clock.
// Samples late by more than a frame are dropped; the end of the stream is reported to
// the graph; stopping waits for a frame call in progress and lets none through after.
#pragma once

#include "platform/media/Filter.h"

#include <condition_variable>
#include <mutex>
#include <string>

namespace platform::media {

class VideoRendererBase : public Filter {
public:
    // The class identifier the filter reports, as text ("{...}").
    const std::string& classId() const { return filterClassId; }

    bool isRenderer() const override { return true; }
    bool endOfStreamReached() const override;
    void clearEndOfStream() override;

    HResult stop() override;
    HResult pause() override;
    HResult run(ReferenceTime streamStart) override;

    // How many samples were dropped as late and how many shown since the last run.
    int droppedFrames() const;
    int renderedFrames() const;

protected:
    explicit VideoRendererBase(std::string classIdentifier);
    ~VideoRendererBase() override;

    // The derived class's part. Type test and type setting run on the thread that
    // builds the graph; the frame call on the upstream streaming thread.
    virtual HResult CheckMediaType(const MediaType* type) = 0;
    virtual HResult SetMediaType(const MediaType* type) = 0;
    virtual HResult DoRenderSample(MediaSample* sample) = 0;

private:
    class InputPin;
    friend class InputPin;

    HResult receive(MediaSample* sample);
    // Waits until the sample is due; false when it must not be shown (stopped,
    // flushing, or too late).
    bool waitUntilDue(std::unique_lock<std::mutex>& guard, const MediaSample& sample);
    ReferenceTime frameLength(const MediaSample& sample) const;
    void endOfStream();
    void beginFlush();
    void endFlush();

    std::string filterClassId;
    InputPin* input = nullptr;
    // Guards the state below; the frame call itself runs under renderLock only.
    mutable std::mutex stateLock;
    std::condition_variable stateChanged;
    std::mutex renderLock;
    FilterState rendererState = FilterState::Stopped;
    ReferenceTime streamStartTime = 0;
    bool flushing = false;
    bool streamEnded = false;
    int dropped = 0;
    int rendered = 0;
};

} // namespace platform::media
