// A filter of the media graph: a source, a transform or a renderer with its pins.
// Filters are reference counted; the graph holds one reference to each it contains.
#pragma once

#include "platform/com/RefCounted.h"
#include "platform/com/Result.h"
#include "platform/media/MediaType.h"
#include "platform/media/Pin.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::media {

class FilterGraph;

enum class FilterState { Stopped, Paused, Running };

// Implemented by sources that know their length and can be repositioned.
class SourceSeeking {
public:
    virtual ~SourceSeeking() = default;
    virtual ReferenceTime duration() const = 0;
    // Moves the source; the graph pauses a running graph around the call and clears
    // the renderers' end of stream after it.
    virtual HResult setPosition(ReferenceTime position) = 0;
    // Where the source should end; the duration unless set.
    virtual void setStopPosition(ReferenceTime) {}
    // The exact position where the source knows it (a source the mixer pulls);
    // false lets the graph count it from its clock.
    virtual bool currentPosition(ReferenceTime&) const { return false; }
};

// Implemented by renderers that play sound: levels in hundredths of a decibel.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // 0 full .. -10000 silent.
    virtual void setVolume(long level) = 0;
    // -10000 (right silent) .. 10000 (left silent).
    virtual void setBalance(long level) = 0;
};

class Filter : public com::RefCounted {
public:
    std::size_t pinCount() const { return pins.size(); }
    Pin* pin(std::size_t index) const { return index < pins.size() ? pins[index].get() : nullptr; }
    // The pin of that name; VFW_E_NOT_FOUND (and null) without one.
    HResult findPin(std::string_view pinName, Pin*& out) const;

    // The name given when the filter joined a graph; its graph, null outside one.
    const std::string& name() const { return filterName; }
    FilterGraph* graph() const { return owningGraph; }

    FilterState state() const { return currentState.load(std::memory_order_acquire); }
    // Reference-clock time of stream time 0 while running.
    ReferenceTime runStartTime() const { return startTime.load(std::memory_order_acquire); }

    // State changes; the graph calls them downstream first (renderers before their
    // sources). A derived filter starts or ends its streaming here and calls the base.
    virtual HResult stop();
    virtual HResult pause();
    virtual HResult run(ReferenceTime streamStart);

    // Renderers count toward the graph's completion: it completes when every renderer
    // has reached the end of its stream.
    virtual bool isRenderer() const { return false; }
    virtual bool endOfStreamReached() const { return false; }
    // After a seek the renderers play again.
    virtual void clearEndOfStream() {}

    virtual SourceSeeking* seeking() { return nullptr; }
    virtual AudioOutput* audioOutput() { return nullptr; }

protected:
    Filter() = default;
    // The pin joins the filter's list, in order.
    Pin& addPin(std::unique_ptr<Pin> newPin);

private:
    friend class FilterGraph;
    void joinGraph(FilterGraph* graphJoined, std::string nameGiven);

    std::vector<std::unique_ptr<Pin>> pins;
    std::string filterName;
    FilterGraph* owningGraph = nullptr;
    std::atomic<FilterState> currentState{FilterState::Stopped};
    std::atomic<ReferenceTime> startTime{0};
};

} // namespace platform::media
