// The filter graph: builds chains of filters from a file or a pin, runs, pauses and
// stops them together against one clock, reports positions and completion, and sets
// the volume of its sound. One object with several counted faces.
#pragma once

#include "platform/com/Ref.h"
#include "platform/com/RefCounted.h"
#include "platform/com/Result.h"
#include "platform/media/Filter.h"
#include "platform/media/GraphClock.h"
#include "platform/media/MediaInterfaces.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::media {

class FilterGraph final : public com::RefCounted,
                          public MediaControl,
                          public MediaEvent,
                          public MediaSeeking,
                          public MediaPosition,
                          public BasicAudio {
public:
    FilterGraph();

    std::uint32_t addRef() override { return RefCounted::addRef(); }
    std::uint32_t release() override { return RefCounted::release(); }

    // The graph's faces; each takes a reference on the graph.
    HResult queryInterface(com::Ref<MediaControl>& out);
    HResult queryInterface(com::Ref<MediaEvent>& out);
    HResult queryInterface(com::Ref<MediaSeeking>& out);
    HResult queryInterface(com::Ref<MediaPosition>& out);
    HResult queryInterface(com::Ref<BasicAudio>& out);

    // Building (game thread). A name already taken gets a number appended and
    // VFW_S_DUPLICATE_NAME.
    HResult addFilter(Filter* filter, std::string_view name);
    HResult removeFilter(Filter* filter);
    HResult findFilterByName(std::string_view name, com::Ref<Filter>& out) const;
    std::vector<Filter*> filters() const;
    // A source for the file (UTF-16 path): VFW_E_NOT_FOUND when there is no such file,
    // VFW_E_UNKNOWN_FILE_TYPE when no source knows it.
    HResult addSourceFilter(const std::u16string& path, std::string_view name, com::Ref<Filter>& out);
    // Adds a source and renders each of its output pins: S_OK, VFW_S_PARTIAL_RENDER
    // when some streams found no renderer, VFW_E_CANNOT_RENDER when none did.
    HResult renderFile(const std::u16string& path);
    // Builds the chain behind an output pin up to renderers, using filters already in
    // the graph where they fit, then the registered ones.
    HResult render(Pin* output);
    // Connects two pins, directly or through registered filters in between.
    HResult connect(Pin* output, Pin* input);
    // Connects two pins with no filter between, with the type given or one of theirs.
    HResult connectDirect(Pin* output, Pin* input, const MediaType* type);
    HResult disconnect(Pin* pin);

    // The reference clock (the system's unless a test sets another).
    void setClock(std::shared_ptr<GraphClock> newClock);
    const GraphClock& clock() const { return *referenceClock; }
    // Stream time now: 0 stopped, frozen paused, running since the last start.
    ReferenceTime streamTime() const;
    FilterState state() const { return graphState; }

    // Posts an event from any thread (EC_ERRORABORT from a failing stream ...).
    void notifyEvent(long code, std::intptr_t param1, std::intptr_t param2);

    // MediaControl
    HResult run() override;
    HResult pause() override;
    HResult stop() override;
    HResult getState(long timeoutMs, FilterState& state) override;

    // MediaEvent
    HResult waitForCompletion(long timeoutMs, long& eventCode) override;
    HResult getEvent(long& eventCode, std::intptr_t& param1, std::intptr_t& param2, long timeoutMs) override;
    HResult freeEventParams(long eventCode, std::intptr_t param1, std::intptr_t param2) override;

    // MediaSeeking
    HResult setPositions(ReferenceTime* current, Positioning currentFlags, ReferenceTime* stop,
                         Positioning stopFlags) override;
    HResult getPositions(ReferenceTime* current, ReferenceTime* stop) override;
    HResult getCurrentPosition(ReferenceTime& current) override;
    HResult getStopPosition(ReferenceTime& stop) override;
    HResult getDuration(ReferenceTime& duration) override;

    // MediaPosition
    HResult getDurationSeconds(double& seconds) override;
    HResult putCurrentSeconds(double seconds) override;
    HResult getCurrentSeconds(double& seconds) override;
    HResult getStopSeconds(double& seconds) override;
    HResult putStopSeconds(double seconds) override;

    // BasicAudio
    HResult putVolume(long level) override;
    HResult getVolume(long& level) override;
    HResult putBalance(long level) override;
    HResult getBalance(long& level) override;

private:
    struct Event {
        long code = 0;
        std::intptr_t param1 = 0;
        std::intptr_t param2 = 0;
    };

    ~FilterGraph() override;

    std::string uniqueName(std::string_view wanted) const;
    bool tryMediaType(Pin* output, Pin* input, const MediaType& type, HResult& lastFailure);
    // Tries each registered filter that takes one of the output's types: joins it,
    // connects the output to it, and keeps it when `onward` succeeds from it.
    bool throughNewFilter(Pin* output, const std::function<bool(Filter&)>& onward);
    HResult connectThrough(Pin* output, Pin* input, int depth);
    HResult renderPin(Pin* output, int depth);
    // Renders each free output of a filter just connected; true when it has none
    // (a renderer) or at least one of them rendered.
    bool renderOutputsOf(Filter& filter, int depth);
    bool renderThroughExisting(Pin* output, int depth);
    bool renderThroughNew(Pin* output, int depth);
    void removeFiltersFrom(std::size_t firstIndex);
    void disconnectAll(Filter* filter);

    std::vector<Filter*> downstreamFirst() const;
    HResult changeState(FilterState target, ReferenceTime streamStart);
    SourceSeeking* firstSeekingSource() const;
    std::vector<SourceSeeking*> seekingSources() const;
    ReferenceTime clockPosition() const;
    void moveTo(ReferenceTime position);
    void collectCompletion();
    bool allRenderersEnded() const;
    void pushEvent(const Event& event);
    // Calls `apply` on every sound renderer; false when the graph has none.
    template <class Apply>
    bool forEachAudioOutput(Apply apply);
    void clearAbort();

    std::vector<com::Ref<Filter>> members;
    std::shared_ptr<GraphClock> referenceClock;
    FilterState graphState = FilterState::Stopped;
    // Position = basePosition + stream time elapsed since it was set.
    ReferenceTime basePosition = 0;
    ReferenceTime runStart = 0;
    ReferenceTime pausedElapsed = 0;
    // -1: the duration.
    ReferenceTime stopPosition = -1;
    bool completed = false;
    long volume = 0;
    long balance = 0;

    mutable std::mutex eventLock;
    std::deque<Event> events;
    long abortCode = 0;
};

// A new, empty graph whose only reference the caller holds.
HResult createFilterGraph(com::Ref<FilterGraph>& out);

} // namespace platform::media
