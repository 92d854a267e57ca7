// The video renderer base in a graph on a hand-stepped clock: types tested and set on
// the building thread, samples shown at their time on the streaming thread, late ones
// dropped, the end of the stream reported, and a stop that waits for a frame call and
// lets nothing through after it.
#include "platform/com/Ref.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/VideoRendererBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace platform;
using namespace platform::media;

namespace {

// Times count in units of 100 ns, so a millisecond is 10'000 of them.
constexpr ReferenceTime MS = UNITS_PER_SECOND / 1000;

MediaType rgb24()
{
    MediaType type;
    type.major = MajorType::Video;
    type.sub = SubType::RGB24;
    type.formatType = FormatType::VideoInfo;
    // 4 by 4 pixels of 24 bits give rows of 12 bytes and a frame of 48, the buffer size that
    // push() fills. The 40 ms per frame is what samples without a length of their own are judged
    // by.
    type.video = {4, 4, 24, 12, 40 * MS};
    return type;
}

// A source whose one output pin the test pushes samples through.
class PushSource final : public Filter {
public:
    class Out final : public Pin {
    public:
        explicit Out(Filter& parent) : Pin(parent, "Output", PinDirection::Output) {}
        std::vector<MediaType> mediaTypes() const override { return {rgb24()}; }
        // Accepts everything, so the choice of type rests with the renderer's check.
        HResult checkMediaType(const MediaType&) override { return S_OK; }
    };
    PushSource() { out = &addPin(std::make_unique<Out>(*this)); }

    // Delivers on the calling thread and comes back only when the renderer is done with the
    // sample, so a sample that is not yet due blocks its caller. Times count from the moment the
    // graph ran, not from the clock's zero.
    HResult push(ReferenceTime start, ReferenceTime length)
    {
        MediaSample sample;
        sample.buffer.assign(48, 0);
        sample.setTimes(start, start + length);
        return out->deliver(&sample);
    }
    // Points to the pin handed over to addPin(); it is not owned here.
    Pin* out = nullptr;
};

// Records how the base class calls it: how often, on which threads and in which state. It can also
// hold a frame call open, so that a test can act while one is in progress.
class CountingRenderer final : public VideoRendererBase {
public:
    CountingRenderer() : VideoRendererBase("{00000000-0000-0000-0000-000000000003}") {}

    // Atomic because the test thread reads it while a streaming thread may be writing. The thread
    // ids below are plain and may be read only on the thread that wrote them or after joining it.
    std::atomic<int> calls{0};
    std::atomic<bool> calledWhileStopped{false};
    std::thread::id typeThread, frameThread;
    // While set, the frame call waits until released.
    bool holdFrames = false;
    std::mutex holdLock;
    std::condition_variable holdChanged;
    bool inFrame = false;

    void letFramesGo()
    {
        std::lock_guard<std::mutex> guard(holdLock);
        holdFrames = false;
        holdChanged.notify_all();
    }
    void waitUntilInFrame()
    {
        std::unique_lock<std::mutex> guard(holdLock);
        // The condition is tested before waiting, so a frame call that began earlier is not
        // missed.
        holdChanged.wait(guard, [&] { return inFrame; });
    }

protected:
    HResult CheckMediaType(const MediaType* type) override
    {
        typeThread = std::this_thread::get_id();
        return type->sub == SubType::RGB24 ? S_OK : E_FAIL;
    }
    HResult SetMediaType(const MediaType*) override
    {
        // The type must be set on the same thread that checked it.
        EXPECT_EQ(typeThread, std::this_thread::get_id());
        return S_OK;
    }
    HResult DoRenderSample(MediaSample*) override
    {
        // The state is read on entry, before any hold, so a stop that starts during the call does
        // not count.
        if (state() == FilterState::Stopped)
            calledWhileStopped = true;
        frameThread = std::this_thread::get_id();
        std::unique_lock<std::mutex> guard(holdLock);
        inFrame = true;
        holdChanged.notify_all();
        // Waiting gives up the lock, which letFramesGo() needs to clear the flag.
        holdChanged.wait(guard, [&] { return !holdFrames; });
        inFrame = false;
        // Counted only after the hold, so calls is the number of finished frames.
        ++calls;
        return S_OK;
    }
};

class VideoRendererBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        createFilterGraph(graph);
        clock = std::make_shared<ManualGraphClock>();
        // The clock starts at 1000 ms rather than zero, so a renderer that took sample times for
        // clock times would show everything at once.
        clock->set(1000 * MS);
        graph->setClock(clock);
        source = com::Ref<PushSource>::adopt(new PushSource());
        renderer = com::Ref<CountingRenderer>::adopt(new CountingRenderer());
        graph->addFilter(source.get(), "source");
        graph->addFilter(renderer.get(), "renderer");
        Pin* in = nullptr;
        ASSERT_EQ(renderer->findPin("In", in), S_OK);
        // No type is passed, so the pins settle it between them, and the renderer's type calls
        // happen inside this connection.
        ASSERT_EQ(graph->connectDirect(source->out, in, nullptr), S_OK);
        EXPECT_EQ(renderer->typeThread, std::this_thread::get_id());
    }
    void TearDown() override { graph->stop(); }

    com::Ref<FilterGraph> graph;
    std::shared_ptr<ManualGraphClock> clock;
    com::Ref<PushSource> source;
    com::Ref<CountingRenderer> renderer;
};

TEST_F(VideoRendererBaseTest, ShowsASampleWhenTheClockReachesItsTime)
{
    ASSERT_EQ(graph->run(), S_OK);
    std::atomic<HResult> result{E_FAIL};
    // push() blocks until the sample is due, so it needs a thread of its own while this one moves
    // the clock.
    std::thread streaming([&] { result = source->push(100 * MS, 40 * MS); });
    clock->advance(99 * MS);
    // The real pause only gives a premature frame the chance to appear. The sample is due at 1100
    // on the clock, which stands at 1099.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(renderer->calls, 0); // not due yet
    clock->advance(1 * MS);
    // After the join, result, calls and frameThread are final.
    streaming.join();
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(renderer->calls, 1);
    EXPECT_NE(renderer->frameThread, std::this_thread::get_id());
}

TEST_F(VideoRendererBaseTest, DropsSamplesLateByMoreThanAFrame)
{
    ASSERT_EQ(graph->run(), S_OK);
    // All the samples start at or before 200 ms, so none has to wait and they can be pushed from
    // this thread. A wait would never end, as nothing else moves the clock.
    clock->advance(200 * MS);
    struct Case {
        ReferenceTime start, length;
        bool shown;
    };
    const Case cases[] = {
        {50 * MS, 40 * MS, false},  // 150 ms late
        {150 * MS, 40 * MS, false}, // 50 ms late, frame 40 ms
        {170 * MS, 40 * MS, true},  // 30 ms late
        {200 * MS, 40 * MS, true},  // on time
        {100 * MS, 0, false},       // no length: the type's 40 ms a frame
        {180 * MS, 0, true},
    };
    int shown = 0;
    for (const Case& c : cases) {
        // A dropped sample still reports success to the source; only the counts tell the
        // difference.
        EXPECT_EQ(source->push(c.start, c.length), S_OK);
        shown += c.shown;
        EXPECT_EQ(renderer->calls, shown) << c.start / MS;
    }
    EXPECT_EQ(renderer->droppedFrames(), 3);
    EXPECT_EQ(renderer->renderedFrames(), 3);
}

TEST_F(VideoRendererBaseTest, StopReleasesAWaitingSampleAndRefusesLaterOnes)
{
    ASSERT_EQ(graph->run(), S_OK);
    std::atomic<HResult> result{E_FAIL};
    std::thread streaming([&] { result = source->push(5000 * MS, 40 * MS); });
    // Gives the streaming thread time to reach its wait. The clock never gets to 5000 ms, so only
    // the stop can release it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    graph->stop();
    streaming.join();
    EXPECT_EQ(renderer->calls, 0);
    EXPECT_EQ(source->push(0, 40 * MS), VFW_E_WRONG_STATE);
    EXPECT_EQ(renderer->calls, 0);
}

TEST_F(VideoRendererBaseTest, StopWaitsForTheFrameCallInProgress)
{
    ASSERT_EQ(graph->run(), S_OK);
    // Set without the lock, which is fine only because the streaming thread does not exist yet.
    renderer->holdFrames = true;
    std::thread streaming([&] { source->push(0, 40 * MS); });
    renderer->waitUntilInFrame();
    std::atomic<bool> stopped{false};
    // The stop is expected to block, so it runs on its own thread and leaves this one free to
    // release the frame.
    std::thread stopping([&] {
        graph->stop();
        stopped = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(stopped); // still inside the frame call
    // The frame must be let go before either join: the stop waits for the frame call, and the
    // frame call waits for this.
    renderer->letFramesGo();
    stopping.join();
    streaming.join();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(renderer->calls, 1);
    EXPECT_FALSE(renderer->calledWhileStopped);
}

TEST_F(VideoRendererBaseTest, ReportsTheEndOfTheStream)
{
    ASSERT_EQ(graph->run(), S_OK);
    EXPECT_FALSE(renderer->endOfStreamReached());
    source->out->deliverEndOfStream();
    EXPECT_TRUE(renderer->endOfStreamReached());
    long code = 0;
    EXPECT_EQ(graph->waitForCompletion(0, code), S_OK);
    // The renderer's end of stream is what completes the graph, with no sample ever shown.
    EXPECT_EQ(code, EC_COMPLETE);
    // A flush forgets it; so does a stop.
    source->out->deliverBeginFlush();
    // The beginning of the flush is enough to forget the end; after the flush it can be reported
    // anew.
    EXPECT_FALSE(renderer->endOfStreamReached());
    source->out->deliverEndFlush();
    source->out->deliverEndOfStream();
    EXPECT_TRUE(renderer->endOfStreamReached());
    graph->stop();
    EXPECT_FALSE(renderer->endOfStreamReached());
}

TEST_F(VideoRendererBaseTest, AFlushReleasesAWaitingSample)
{
    ASSERT_EQ(graph->run(), S_OK);
    std::thread streaming([&] { source->push(5000 * MS, 40 * MS); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    source->out->deliverBeginFlush();
    // Joined between the two halves of the flush, so the old sample is gone before new ones are
    // accepted.
    streaming.join();
    source->out->deliverEndFlush();
    EXPECT_EQ(renderer->calls, 0);
    // Unlike a stop, a flush leaves the graph running, so the next sample is shown and not
    // refused.
    EXPECT_EQ(source->push(0, 40 * MS), S_OK);
    EXPECT_EQ(renderer->calls, 1);
}

} // namespace
