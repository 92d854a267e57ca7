// Scheduling of video samples against the graph clock, and the renderer's state.
#include "platform/media/VideoRendererBase.h"

#include "platform/media/FilterGraph.h"

#include <chrono>

namespace platform::media {

// Paces video samples against the graph clock. The input pin forwards its calls to the renderer,
// where receive() blocks the streaming thread in waitUntilDue() and then calls DoRenderSample().
// State changes and flushes set their flags under stateLock and notify stateChanged, so a waiting
// sample reacts at once. Where both locks are held, renderLock is taken first and stateLock inside
// it.
class VideoRendererBase::InputPin final : public Pin {
public:
    explicit InputPin(VideoRendererBase& renderer) : Pin(renderer, "In", PinDirection::Input), target(renderer) {}

    HResult checkMediaType(const MediaType& type) override { return target.CheckMediaType(&type); }
    HResult setMediaType(const MediaType& type) override { return target.SetMediaType(&type); }
    HResult receive(MediaSample* sample) override { return target.receive(sample); }
    void endOfStream() override { target.endOfStream(); }
    void beginFlush() override { target.beginFlush(); }
    void endFlush() override { target.endFlush(); }

private:
    VideoRendererBase& target;
};

VideoRendererBase::VideoRendererBase(std::string classIdentifier) : filterClassId(std::move(classIdentifier))
{
    // The cast holds because the pin added here is the InputPin made in the same expression.
    input = static_cast<InputPin*>(&addPin(std::make_unique<InputPin>(*this)));
}

VideoRendererBase::~VideoRendererBase() = default;

bool VideoRendererBase::endOfStreamReached() const
{
    std::lock_guard<std::mutex> guard(stateLock);
    return streamEnded;
}

void VideoRendererBase::clearEndOfStream()
{
    std::lock_guard<std::mutex> guard(stateLock);
    streamEnded = false;
}

int VideoRendererBase::droppedFrames() const
{
    std::lock_guard<std::mutex> guard(stateLock);
    return dropped;
}

int VideoRendererBase::renderedFrames() const
{
    std::lock_guard<std::mutex> guard(stateLock);
    return rendered;
}

HResult VideoRendererBase::stop()
{
    {
        std::lock_guard<std::mutex> guard(stateLock);
        // The state must change before renderLock is taken below: a sample still waiting for its
        // time then gives up, and one about to render sees the stop in its second check.
        rendererState = FilterState::Stopped;
        streamEnded = false;
    }
    stateChanged.notify_all();
    // A frame call in progress finishes before the stop returns; later samples see
    // the stopped state and are refused.
    std::lock_guard<std::mutex> wait(renderLock);
    return Filter::stop();
}

HResult VideoRendererBase::pause()
{
    {
        std::lock_guard<std::mutex> guard(stateLock);
        rendererState = FilterState::Paused;
    }
    stateChanged.notify_all();
    return Filter::pause();
}

HResult VideoRendererBase::run(ReferenceTime streamStart)
{
    {
        std::lock_guard<std::mutex> guard(stateLock);
        // Only a start from Stopped resets the counts; resuming after a pause carries them on.
        if (rendererState == FilterState::Stopped)
            dropped = rendered = 0;
        rendererState = FilterState::Running;
        streamStartTime = streamStart;
    }
    stateChanged.notify_all();
    return Filter::run(streamStart);
}

ReferenceTime VideoRendererBase::frameLength(const MediaSample& sample) const
{
    // The sample's own times win, then the connection's frame time. With neither, 25 frames per
    // second is assumed, which is 40 ms.
    if (sample.stopTime() > sample.startTime())
        return sample.stopTime() - sample.startTime();
    const ReferenceTime perFrame = input->connectionMediaType().video.averageTimePerFrame;
    return perFrame > 0 ? perFrame : UNITS_PER_SECOND / 25;
}

bool VideoRendererBase::waitUntilDue(std::unique_lock<std::mutex>& guard, const MediaSample& sample)
{
    for (;;) {
        // The caller holds stateLock through `guard`. Each wait releases it and takes it back, so
        // state and flush are tested again on every pass.
        if (rendererState == FilterState::Stopped || flushing)
            return false;
        if (rendererState == FilterState::Paused) {
            stateChanged.wait(guard);
            continue;
        }
        // Outside a graph, or for untimed samples, there is no clock to wait for.
        if (!graph() || !sample.hasTimes())
            return true;
        const ReferenceTime due = streamStartTime + sample.startTime();
        const ReferenceTime now = graph()->clock().now();
        if (now >= due) {
            // Lateness of exactly one frame is still shown: with 40 ms frames, a sample due at 100
            // ms is rendered at 140 ms and dropped at 141 ms.
            if (now - due > frameLength(sample)) {
                ++dropped;
                return false;
            }
            return true;
        }
        // Wait in short steps, so a clock that tests step by hand is followed too.
        const ReferenceTime left = due - now;
        // Ten time units make a microsecond. The added one keeps the step above zero and 5000 caps
        // it at 5 ms: 30000 units left wait 3001 microseconds, 200000 wait 5000.
        const auto step = std::chrono::microseconds(std::min<ReferenceTime>(left / 10 + 1, 5000));
        stateChanged.wait_for(guard, step);
    }
}

HResult VideoRendererBase::receive(MediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    std::unique_lock<std::mutex> guard(stateLock);
    if (rendererState == FilterState::Stopped)
        return VFW_E_WRONG_STATE;
    if (streamEnded)
        return E_UNEXPECTED;
    // A late, flushed or stopped wait still reports success; only samples arriving after the stop
    // get VFW_E_WRONG_STATE.
    if (!waitUntilDue(guard, *sample))
        return S_OK;
    // stateLock must be free before renderLock is requested, or this thread could deadlock with
    // one that holds renderLock and wants stateLock for the check below.
    guard.unlock();

    std::lock_guard<std::mutex> rendering(renderLock);
    {
        // The stop may have come while this thread waited for the render lock.
        std::lock_guard<std::mutex> check(stateLock);
        if (rendererState == FilterState::Stopped || flushing)
            return S_OK;
        // Counted before the frame call, whatever result that returns.
        ++rendered;
    }
    return DoRenderSample(sample);
}

void VideoRendererBase::endOfStream()
{
    std::lock_guard<std::mutex> guard(stateLock);
    if (rendererState != FilterState::Stopped && !flushing)
        streamEnded = true;
}

void VideoRendererBase::beginFlush()
{
    {
        std::lock_guard<std::mutex> guard(stateLock);
        flushing = true;
        streamEnded = false;
    }
    stateChanged.notify_all();
}

void VideoRendererBase::endFlush()
{
    // No wake-up is needed, since samples return during a flush instead of waiting for its end.
    std::lock_guard<std::mutex> guard(stateLock);
    flushing = false;
}

} // namespace platform::media
