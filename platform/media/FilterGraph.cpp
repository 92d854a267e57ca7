// Running a filter graph: state changes in downstream-first order, positions from
// the sources or the clock, completion from the renderers, and the sound levels.
#include "platform/media/FilterGraph.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>

namespace platform::media {

FilterGraph::FilterGraph() : referenceClock(std::make_shared<SystemGraphClock>()) {}

FilterGraph::~FilterGraph()
{
    // Streams end before the connections go, so no thread delivers into a freed pin.
    changeState(FilterState::Stopped, 0);
    // Disconnecting reads the pins at both ends, so every connection goes while all members still
    // hold their references.
    for (const auto& member : members)
        disconnectAll(member.get());
    // A filter may outlive the graph through someone else's reference, so its back pointer is
    // cleared here.
    for (const auto& member : members)
        member->joinGraph(nullptr, {});
}

HResult createFilterGraph(com::Ref<FilterGraph>& out)
{
    out = com::Ref<FilterGraph>::adopt(new FilterGraph());
    return S_OK;
}

// Hands out one face of the graph. The count belongs to the whole object: the reference is added
// through the graph, then adopted by the Ref, which gives it back when it goes. Any one face
// therefore keeps the entire graph alive.
template <class Face>
static HResult share(FilterGraph* graph, Face* face, com::Ref<Face>& out)
{
    graph->addRef();
    out = com::Ref<Face>::adopt(face);
    return S_OK;
}

HResult FilterGraph::queryInterface(com::Ref<MediaControl>& out) { return share<MediaControl>(this, this, out); }
HResult FilterGraph::queryInterface(com::Ref<MediaEvent>& out) { return share<MediaEvent>(this, this, out); }
HResult FilterGraph::queryInterface(com::Ref<MediaSeeking>& out) { return share<MediaSeeking>(this, this, out); }
HResult FilterGraph::queryInterface(com::Ref<MediaPosition>& out) { return share<MediaPosition>(this, this, out); }
HResult FilterGraph::queryInterface(com::Ref<BasicAudio>& out) { return share<BasicAudio>(this, this, out); }

void FilterGraph::setClock(std::shared_ptr<GraphClock> newClock)
{
    // A null clock is ignored, so referenceClock is never empty and can be used without a check.
    if (newClock)
        referenceClock = std::move(newClock);
}

ReferenceTime FilterGraph::streamTime() const
{
    // Running time is measured from runStart, which run() shifts back by the time already played;
    // paused time is the value frozen by pause(). With runStart at 300 and the clock at 500, the
    // stream time is 200.
    switch (graphState) {
    case FilterState::Running:
        return referenceClock->now() - runStart;
    case FilterState::Paused:
        return pausedElapsed;
    case FilterState::Stopped:
        break;
    }
    return 0;
}

// Renderers first, then each filter after everything downstream of it.
std::vector<Filter*> FilterGraph::downstreamFirst() const
{
    // Level is the longest distance to the end of a chain: in source, decoder, renderer the
    // renderer gets 0, the decoder 1 and the source 2. The map also caches results, so a filter
    // reached by several paths is worked out once.
    std::map<Filter*, int> level;
    auto depthOf = [&](auto& self, Filter* filter, int guard) -> int {
        if (auto known = level.find(filter); known != level.end())
            return known->second;
        int deepest = -1;
        // The guard ends the recursion after 64 steps, so connections that form a loop cannot
        // recurse forever.
        for (std::size_t i = 0; guard < 64 && i < filter->pinCount(); ++i) {
            Pin* pin = filter->pin(i);
            if (pin->direction() == PinDirection::Output && pin->connectedTo())
                deepest = std::max(deepest, self(self, &pin->connectedTo()->filter(), guard + 1));
        }
        level[filter] = deepest + 1;
        return deepest + 1;
    };
    std::vector<Filter*> order = filters();
    for (Filter* filter : order)
        depthOf(depthOf, filter, 0);
    // Filters of equal level keep the order in which they joined the graph.
    std::stable_sort(order.begin(), order.end(), [&](Filter* a, Filter* b) { return level[a] < level[b]; });
    return order;
}

HResult FilterGraph::changeState(FilterState target, ReferenceTime streamStart)
{
    // A failing filter does not stop the loop: the remaining ones still change state, and the last
    // failure is what the caller gets.
    HResult outcome = S_OK;
    for (Filter* filter : downstreamFirst()) {
        HResult result = S_OK;
        switch (target) {
        case FilterState::Stopped:
            result = filter->stop();
            break;
        case FilterState::Paused:
            result = filter->pause();
            break;
        case FilterState::Running:
            result = filter->run(streamStart);
            break;
        }
        if (failed(result))
            outcome = result;
    }
    return outcome;
}

HResult FilterGraph::run()
{
    if (graphState == FilterState::Running)
        return S_OK;
    // A stopped graph passes through Paused first, so every filter sees pause() before run().
    if (graphState == FilterState::Stopped) {
        pausedElapsed = 0;
        changeState(FilterState::Paused, 0);
    }
    // Backdating the start by the time already played makes stream time continue where it froze.
    // Paused at 200 and resumed at clock 500, the start becomes 300, and 500 - 300 gives 200
    // again.
    runStart = referenceClock->now() - pausedElapsed;
    graphState = FilterState::Running;
    return changeState(FilterState::Running, runStart);
}

HResult FilterGraph::pause()
{
    // Pausing a graph that is already paused matches neither branch, so the frozen time is kept.
    if (graphState == FilterState::Running)
        pausedElapsed = referenceClock->now() - runStart;
    else if (graphState == FilterState::Stopped)
        pausedElapsed = 0;
    graphState = FilterState::Paused;
    return changeState(FilterState::Paused, 0);
}

HResult FilterGraph::stop()
{
    // The position must be taken before the state changes, because stream time reads 0 once
    // stopped. With a base of 1000 and 300 elapsed, the base becomes 1300 and the position does
    // not jump back.
    basePosition = clockPosition();
    pausedElapsed = 0;
    graphState = FilterState::Stopped;
    // Resetting the flag lets the next run report completion again.
    completed = false;
    clearAbort();
    return changeState(FilterState::Stopped, 0);
}

HResult FilterGraph::getState(long, FilterState& state)
{
    // The timeout is not used: the answer is the graph's own state, which run(), pause() and
    // stop() set before they return.
    state = graphState;
    return S_OK;
}

std::vector<SourceSeeking*> FilterGraph::seekingSources() const
{
    std::vector<SourceSeeking*> sources;
    for (const auto& member : members)
        if (SourceSeeking* seeking = member->seeking())
            sources.push_back(seeking);
    return sources;
}

// The position queries run every tick: they walk the members without building a list.
SourceSeeking* FilterGraph::firstSeekingSource() const
{
    for (const auto& member : members)
        if (SourceSeeking* seeking = member->seeking())
            return seeking;
    return nullptr;
}

ReferenceTime FilterGraph::clockPosition() const
{
    return basePosition + streamTime();
}

HResult FilterGraph::getDuration(ReferenceTime& duration)
{
    // The longest source decides: with sources of 4 and 10 seconds the graph lasts 10. Without a
    // seekable source the duration is 0 and the result E_NOTIMPL.
    duration = 0;
    bool seekable = false;
    for (const auto& member : members) {
        if (SourceSeeking* seeking = member->seeking()) {
            seekable = true;
            duration = std::max(duration, seeking->duration());
        }
    }
    return seekable ? S_OK : E_NOTIMPL;
}

HResult FilterGraph::getStopPosition(ReferenceTime& stop)
{
    ReferenceTime duration = 0;
    const HResult result = getDuration(duration);
    // A negative stopPosition means none was set, so the end follows the duration as it is now.
    stop = stopPosition >= 0 ? stopPosition : duration;
    return result;
}

HResult FilterGraph::getCurrentPosition(ReferenceTime& current)
{
    current = 0;
    SourceSeeking* first = firstSeekingSource();
    if (first == nullptr)
        return E_NOTIMPL;
    // A source that knows its exact position wins over the clock; only the first seekable source
    // is asked.
    if (first->currentPosition(current))
        return S_OK;
    ReferenceTime stop = 0;
    getStopPosition(stop);
    // The clock runs on past the end, so the counted position is held between 0 and the stop
    // position: 12 seconds counted with a stop at 10 gives 10. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp requires.
    current = std::clamp<ReferenceTime>(clockPosition(), 0, std::max<ReferenceTime>(stop, 0));
    return S_OK;
}

HResult FilterGraph::getPositions(ReferenceTime* current, ReferenceTime* stop)
{
    // Either pointer may be null to skip that value. A failure from the first query survives a
    // success of the second.
    HResult result = S_OK;
    if (current)
        result = getCurrentPosition(*current);
    if (stop) {
        const HResult stopResult = getStopPosition(*stop);
        if (failed(stopResult))
            result = stopResult;
    }
    return result;
}

// Repositions the sources and restarts the position count from there. The state before the call is
// restored: a running graph is paused around the move and runs again, while a paused or stopped
// one stays as it was.
void FilterGraph::moveTo(ReferenceTime position)
{
    const bool wasRunning = graphState == FilterState::Running;
    if (wasRunning)
        changeState(FilterState::Paused, 0);
    for (SourceSeeking* source : seekingSources())
        source->setPosition(position);
    // Renderers still marked as ended would make the next completion check succeed at once, so the
    // marks go before the graph runs again.
    for (const auto& member : members)
        member->clearEndOfStream();
    completed = false;
    clearAbort();
    // The new base replaces all time counted so far, so the elapsed part has to restart at 0 with
    // it or it would be added twice.
    basePosition = position;
    pausedElapsed = 0;
    if (wasRunning) {
        // The clock is read after the sources have moved, so time spent seeking is not counted.
        // Moved to 5 seconds at clock 100, the position at clock 102 is 5 + 2 = 7.
        runStart = referenceClock->now();
        changeState(FilterState::Running, runStart);
    }
}

HResult FilterGraph::setPositions(ReferenceTime* current, Positioning currentFlags, ReferenceTime* stop,
                                  Positioning stopFlags)
{
    const auto sources = seekingSources();
    if (sources.empty())
        return E_NOTIMPL;
    // The stop position is handled first, so a relative move below already sees the new limit when
    // the position is counted from the clock.
    if (stop && stopFlags != Positioning::None) {
        ReferenceTime oldStop = 0;
        getStopPosition(oldStop);
        // A relative stop counts from the old one, or from the duration if none was set: 10
        // seconds with -3 gives 7. The floor at 0 also keeps the result apart from -1, which
        // stands for unset.
        stopPosition = std::max<ReferenceTime>(0, stopFlags == Positioning::Relative ? oldStop + *stop : *stop);
        for (SourceSeeking* source : sources)
            source->setStopPosition(stopPosition);
    }
    if (current && currentFlags != Positioning::None) {
        ReferenceTime now = 0;
        getCurrentPosition(now);
        moveTo(std::max<ReferenceTime>(0, currentFlags == Positioning::Relative ? now + *current : *current));
    }
    return S_OK;
}

namespace {
ReferenceTime toReferenceTime(double seconds)
{
    // Rounding to the nearest unit keeps a fraction that a double cannot hold exactly from landing
    // one unit short.
    return static_cast<ReferenceTime>(std::llround(seconds * static_cast<double>(UNITS_PER_SECOND)));
}
double toSeconds(ReferenceTime time)
{
    return static_cast<double>(time) / static_cast<double>(UNITS_PER_SECOND);
}
} // namespace

HResult FilterGraph::getDurationSeconds(double& seconds)
{
    ReferenceTime duration = 0;
    const HResult result = getDuration(duration);
    seconds = toSeconds(duration);
    return result;
}

HResult FilterGraph::putCurrentSeconds(double seconds)
{
    ReferenceTime position = toReferenceTime(seconds);
    // The seconds calls go through setPositions, so negative values are raised to 0 and a graph
    // without a seekable source gives E_NOTIMPL.
    return setPositions(&position, Positioning::Absolute, nullptr, Positioning::None);
}

HResult FilterGraph::getCurrentSeconds(double& seconds)
{
    ReferenceTime position = 0;
    const HResult result = getCurrentPosition(position);
    seconds = toSeconds(position);
    return result;
}

HResult FilterGraph::getStopSeconds(double& seconds)
{
    ReferenceTime stop = 0;
    const HResult result = getStopPosition(stop);
    seconds = toSeconds(stop);
    return result;
}

HResult FilterGraph::putStopSeconds(double seconds)
{
    ReferenceTime stop = toReferenceTime(seconds);
    return setPositions(nullptr, Positioning::None, &stop, Positioning::Absolute);
}

bool FilterGraph::allRenderersEnded() const
{
    // Filters that are not renderers do not count, so a graph with no renderer at all passes this
    // test.
    return std::all_of(members.begin(), members.end(), [](const com::Ref<Filter>& member) {
        return !member->isRenderer() || member->endOfStreamReached();
    });
}

void FilterGraph::pushEvent(const Event& event)
{
    std::lock_guard<std::mutex> guard(eventLock);
    events.push_back(event);
}

// Turns the renderers' state into one EC_COMPLETE event. No thread watches for the end: the check
// is made when waitForCompletion or getEvent polls. The completed flag holds back a second event
// until stop() or a seek clears it.
void FilterGraph::collectCompletion()
{
    if (graphState != FilterState::Running || completed || !allRenderersEnded())
        return;
    completed = true;
    pushEvent({EC_COMPLETE, S_OK, 0});
}

void FilterGraph::clearAbort()
{
    // Only the remembered code is cleared; abort events already queued can still be read through
    // getEvent.
    std::lock_guard<std::mutex> guard(eventLock);
    abortCode = 0;
}

void FilterGraph::notifyEvent(long code, std::intptr_t param1, std::intptr_t param2)
{
    std::lock_guard<std::mutex> guard(eventLock);
    events.push_back({code, param1, param2});
    // The abort code is kept apart from the queue, so waitForCompletion still sees the abort after
    // getEvent has taken the event out.
    if (code == EC_ERRORABORT || code == EC_USERABORT)
        abortCode = code;
}

// Polls about once a millisecond until the graph aborts, completes or leaves Running. It takes
// nothing from the event queue, so the same events remain for getEvent.
HResult FilterGraph::waitForCompletion(long timeoutMs, long& eventCode)
{
    eventCode = 0;
    // A negative timeout waits without limit. The deadline is then computed from 0, but the test
    // in the loop ignores it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0L));
    for (;;) {
        if (graphState != FilterState::Running)
            return VFW_E_WRONG_STATE;
        collectCompletion();
        {
            // An abort is looked at before completion, so it is the code reported when both have
            // happened.
            std::lock_guard<std::mutex> guard(eventLock);
            if (abortCode != 0) {
                eventCode = abortCode;
                return S_OK;
            }
        }
        if (completed) {
            eventCode = EC_COMPLETE;
            return S_OK;
        }
        // The timeout is tested after the checks, so a timeout of 0 still looks once before giving
        // E_ABORT.
        if (timeoutMs == 0 || (timeoutMs > 0 && std::chrono::steady_clock::now() >= deadline))
            return E_ABORT;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Takes the oldest event off the queue, waiting as in waitForCompletion: 0 looks once, a negative
// timeout waits without limit. It works in any graph state, so events posted before a stop can
// still be collected.
HResult FilterGraph::getEvent(long& eventCode, std::intptr_t& param1, std::intptr_t& param2, long timeoutMs)
{
    eventCode = 0;
    param1 = 0;
    param2 = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0L));
    for (;;) {
        // Completion is collected before the queue is locked, because pushEvent takes the same
        // lock, which is not recursive.
        collectCompletion();
        {
            std::lock_guard<std::mutex> guard(eventLock);
            if (!events.empty()) {
                eventCode = events.front().code;
                param1 = events.front().param1;
                param2 = events.front().param2;
                events.pop_front();
                return S_OK;
            }
        }
        if (timeoutMs == 0 || (timeoutMs > 0 && std::chrono::steady_clock::now() >= deadline))
            return E_ABORT;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

HResult FilterGraph::freeEventParams(long, std::intptr_t, std::intptr_t)
{
    // The parameters are stored as plain integers and the graph allocates nothing for them, so
    // there is nothing to free.
    return S_OK;
}

template <class Apply>
bool FilterGraph::forEachAudioOutput(Apply apply)
{
    bool any = false;
    for (const auto& member : members) {
        if (AudioOutput* output = member->audioOutput()) {
            apply(*output);
            any = true;
        }
    }
    return any;
}

HResult FilterGraph::putVolume(long level)
{
    if (level < -10000 || level > 0)
        return E_INVALIDARG;
    // The level is remembered only when at least one output received it; without one, getVolume
    // keeps returning the earlier value.
    if (!forEachAudioOutput([level](AudioOutput& output) { output.setVolume(level); }))
        return E_NOTIMPL;
    volume = level;
    return S_OK;
}

HResult FilterGraph::getVolume(long& level)
{
    level = volume;
    return S_OK;
}

HResult FilterGraph::putBalance(long level)
{
    // Balance runs both ways from 0, unlike the volume, which only goes down from 0.
    if (level < -10000 || level > 10000)
        return E_INVALIDARG;
    if (!forEachAudioOutput([level](AudioOutput& output) { output.setBalance(level); }))
        return E_NOTIMPL;
    balance = level;
    return S_OK;
}

HResult FilterGraph::getBalance(long& level)
{
    level = balance;
    return S_OK;
}

} // namespace platform::media
