// The FFmpeg video sources and filters in a real graph: the shapes of the sources,
// the types a renderer is offered, frames on time, seeking and stopping.
#include "platform/Service.h"
#include "platform/audio/AudioDevice.h"
#include "platform/com/Ref.h"
#include "platform/ffmpeg/VideoFilters.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/VideoRendererBase.h"
#include "tests/support/TestVideos.h"
#include "tests/support/VideoTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace platform;
using testsupport::eventually;
using testsupport::utf16;
using namespace platform::media;

namespace {

// Takes 24-bit RGB only and remembers what it was offered and shown.
class RecordingRenderer final : public VideoRendererBase {
public:
    // The fixed id only has to be a valid string for the base class; the second renderer of these
    // tests ends in 2.
    RecordingRenderer() : VideoRendererBase("{00000000-0000-0000-0000-000000000001}") {}

    // Hands out a copy made under the lock, so a test can walk the list while the graph goes on
    // calling the renderer.
    std::vector<SubType> offered() const
    {
        std::lock_guard<std::mutex> guard(lock);
        return offers;
    }
    int frames() const { return shown.load(); }
    // Stays true once a single sample has come in while the filter was stopped; nothing resets it.
    bool renderingAfterStop() const { return lateCall.load(); }
    // Written without the lock, so read it only after the connection has been made, as the type
    // test does.
    MediaType agreed;
    std::vector<std::uint8_t> lastFrame() const
    {
        std::lock_guard<std::mutex> guard(lock);
        return last;
    }
    std::vector<ReferenceTime> starts() const
    {
        std::lock_guard<std::mutex> guard(lock);
        return times;
    }

protected:
    HResult SetMediaType(const MediaType* type) override
    {
        agreed = *type;
        return S_OK;
    }
    HResult DoRenderSample(MediaSample* sample) override
    {
        // Looked at before the lock is taken, so waiting for a test that is copying a list does
        // not delay the check.
        if (state() == FilterState::Stopped)
            lateCall = true;
        std::lock_guard<std::mutex> guard(lock);
        // Copies the bytes, since the sample belongs to the caller and its buffer may be filled
        // again after this returns.
        last.assign(sample->pointer(), sample->pointer() + sample->size());
        times.push_back(sample->startTime());
        // Counted after the time is stored: whoever sees frames() reach n finds at least n entries
        // in starts(). The seeking test relies on this when it indexes starts() by an earlier
        // count.
        ++shown;
        return S_OK;
    }
    HResult CheckMediaType(const MediaType* type) override
    {
        // Types without a video format are turned away before the list is touched, so they never
        // show up in offered().
        if (type->formatType != FormatType::VideoInfo)
            return E_INVALIDARG;
        std::lock_guard<std::mutex> guard(lock);
        // Recorded before the verdict, so refused types are kept too, in the order in which they
        // were tried.
        offers.push_back(type->sub);
        return type->major == MajorType::Video && type->sub == SubType::RGB24 ? S_OK : E_FAIL;
    }

private:
    mutable std::mutex lock;
    std::vector<SubType> offers;
    std::vector<std::uint8_t> last;
    std::vector<ReferenceTime> times;
    // Atomic so that eventually() can poll the count without taking the lock.
    std::atomic<int> shown{0};
    std::atomic<bool> lateCall{false};
};

// A graph holding the recording renderer and the source for one test video, not yet connected;
// each test connects or renders it in its own way. The destructor body stops the graph before the
// members go, and these are released in reverse order: source, renderer, graph.
struct Graph {
    com::Ref<FilterGraph> graph;
    com::Ref<RecordingRenderer> renderer;
    com::Ref<Filter> source;

    explicit Graph(const std::string& name)
    {
        real::registerVideoFilters();
        createFilterGraph(graph);
        renderer = com::Ref<RecordingRenderer>::adopt(new RecordingRenderer());
        graph->addFilter(renderer.get(), "Renderer");
        path = testsupport::testVideo(name);
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor. The outcome of adding the source is kept in addResult
        // for the test to judge.
        EXPECT_FALSE(path.empty()) << name;
        addResult = graph->addSourceFilter(utf16(path), "SOURCE", source);
    }
    ~Graph()
    {
        // The graph is null here when a test has released it itself.
        if (graph)
            graph->stop();
    }

    // Kept because renderFile() needs the same path again.
    std::string path;
    HResult addResult = E_FAIL;
};

TEST(VideoGraph, SourcesHaveTheirPlatformShapes)
{
    struct Case {
        const char* name;
        bool outputPin;
        int pins;
    };
    const Case cases[] = {
        {"avi_sound.avi", true, 1}, {"mpg_sound.mpg", true, 1}, {"asf_sound.wmv", false, 2},
        {"asf_silent.wmv", false, 1}, {"sound_only.avi", true, 1},
    };
    for (const Case& c : cases) {
        Graph g(c.name);
        ASSERT_EQ(g.addResult, S_OK) << c.name;
        Pin* output = nullptr;
        // Compares two truths, so it also fails when a pin called "Output" turns up where none
        // belongs: asf_sound.wmv must have two pins, neither of that name.
        EXPECT_EQ(g.source->findPin("Output", output) == S_OK, c.outputPin) << c.name;
        EXPECT_EQ(static_cast<int>(g.source->pinCount()), c.pins) << c.name;
    }
}

TEST(VideoGraph, MissingAndDamagedFilesFailToAdd)
{
    Graph missing("avi_silent.avi");
    com::Ref<Filter> source;
    const std::string folder = std::string(VALMORET_BINARY_DIR) + "/test-videos";
    EXPECT_EQ(missing.graph->addSourceFilter(utf16(folder + "/no_such_file.wmv"), "X", source), VFW_E_NOT_FOUND);
    std::FILE* file = std::fopen((folder + "/damaged.wmv").c_str(), "wb");
    std::fputs("not a video at all, just text", file);
    std::fclose(file);
    const HResult damaged = missing.graph->addSourceFilter(utf16(folder + "/damaged.wmv"), "Y", source);
    EXPECT_TRUE(failed(damaged));
    // The exact code is left open; it only must differ from the one for a file that does not
    // exist.
    EXPECT_NE(damaged, VFW_E_NOT_FOUND);
}

TEST(VideoGraph, RendererIsOfferedTheDecodersTypeThen32ThenTwentyFourBitRgb)
{
    for (const char* name : {"avi_silent.avi", "mpg_silent.mpg"}) {
        Graph g(name);
        Pin* output = nullptr;
        Pin* input = nullptr;
        ASSERT_EQ(g.source->findPin("Output", output), S_OK);
        ASSERT_EQ(g.renderer->findPin("In", input), S_OK);
        // Connects through whatever filters are needed in between; the renderer's answers to the
        // types offered on the way decide where this ends.
        ASSERT_EQ(g.graph->connect(output, input), S_OK) << name;
        // The splitter's coded type, the decoder's own, then the converter's two.
        const std::vector<SubType> expected = {SubType::Compressed, SubType::I420, SubType::RGB32, SubType::RGB24};
        // The whole list is compared, so a type offered twice or in another order fails. The first
        // three are refused and RGB24, the fourth, is taken, which ends the search.
        EXPECT_EQ(g.renderer->offered(), expected) << name;
        EXPECT_EQ(g.renderer->agreed.video.width, 64);
        EXPECT_EQ(g.renderer->agreed.video.height, 48); // positive: bottom-up
        // 64 pixels of 3 bytes make 192, already a multiple of 4, so the rows need no padding.
        EXPECT_EQ(g.renderer->agreed.video.stride, 192);
    }
}

TEST(VideoGraph, FramesArriveInOrderAndStopEndsThem)
{
    for (const char* name : {"avi_silent.avi", "mpg_silent.mpg", "asf_silent.wmv"}) {
        Graph g(name);
        ASSERT_TRUE(succeeded(g.graph->renderFile(utf16(g.path)))) << name;
        ASSERT_EQ(g.graph->run(), S_OK);
        ASSERT_TRUE(eventually([&] { return g.renderer->frames() >= 5; })) << name;
        g.graph->stop();
        const int atStop = g.renderer->frames();
        // Gives a streaming thread that was missed by stop() time to deliver one more frame and be
        // caught.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(g.renderer->frames(), atStop) << name;
        EXPECT_FALSE(g.renderer->renderingAfterStop()) << name;
        const std::vector<ReferenceTime> starts = g.renderer->starts();
        // Strictly greater, so a frame delivered twice with the same time fails as well.
        for (size_t i = 1; i < starts.size(); ++i)
            EXPECT_GT(starts[i], starts[i - 1]) << name << " frame " << i;
    }
}

TEST(VideoGraph, ReleasingARunningGraphEndsItsStreamsFirst)
{
    // The sound goes to a mixer that a thread of the test pulls, as the audio thread does.
    auto device = std::make_unique<testsupport::PulledAudioDevice>();
    // Taken before the move, which hands over the pointer and leaves the device where it is.
    audio::Mixer& mixer = device->mixing;
    Service<audio::AudioDevice>::install(std::move(device));
    std::atomic<bool> pulling{true};
    std::thread audioThread([&] {
        // Two floats for each of the 256 frames asked for.
        std::vector<float> block(2 * 256);
        while (pulling) {
            mixer.render(block.data(), 256);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    for (const char* name : {"avi_sound.avi", "asf_sound.wmv"}) {
        Graph g(name);
        ASSERT_TRUE(succeeded(g.graph->renderFile(utf16(g.path)))) << name;
        const auto filters = g.graph->filters();
        EXPECT_TRUE(std::any_of(filters.begin(), filters.end(), [](Filter* f) { return f->audioOutput() != nullptr; }))
            << name << ": the sound is rendered too";
        ASSERT_EQ(g.graph->run(), S_OK);
        ASSERT_TRUE(eventually([&] { return g.renderer->frames() >= 3; })) << name;
        // The last reference goes while the streaming threads deliver; the renderer
        // outlives the graph, as the video texture's does.
        g.source.reset();
        // No stop() comes first: releasing the graph must itself end the streams and detach the
        // renderer, which g.renderer keeps alive for the checks below.
        g.graph.reset();
        const int atRelease = g.renderer->frames();
        EXPECT_EQ(g.renderer->graph(), nullptr) << name;
        EXPECT_EQ(g.renderer->state(), FilterState::Stopped) << name;
        Pin* input = nullptr;
        ASSERT_EQ(g.renderer->findPin("In", input), S_OK);
        EXPECT_FALSE(input->isConnected()) << name;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(g.renderer->frames(), atRelease) << name;
        EXPECT_FALSE(g.renderer->renderingAfterStop()) << name;
    }
    pulling = false;
    // The thread renders through a reference into the installed device, so it has to end before
    // the device is uninstalled.
    audioThread.join();
    Service<audio::AudioDevice>::uninstall();
}

TEST(VideoGraph, PlaysToTheEndAndCompletes)
{
    Graph g("asf_silent.wmv");
    ASSERT_TRUE(succeeded(g.graph->renderFile(utf16(g.path))));
    double stop = 0.0;
    g.graph->getStopSeconds(stop);
    EXPECT_NEAR(stop, 1.0, 0.1);
    ASSERT_EQ(g.graph->run(), S_OK);
    long code = 0;
    EXPECT_EQ(g.graph->waitForCompletion(10000, code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    EXPECT_GE(g.renderer->frames(), 1);
    double position = 0.0;
    g.graph->getCurrentSeconds(position);
    // A loose bound: the position must stay near the end of the one-second clip after completion
    // and not fall back to zero.
    EXPECT_GT(position, 0.5);
}

TEST(VideoGraph, SeekingToTheStartPlaysTheFramesAgain)
{
    Graph g("avi_silent.avi");
    ASSERT_TRUE(succeeded(g.graph->renderFile(utf16(g.path))));
    ASSERT_EQ(g.graph->run(), S_OK);
    ASSERT_TRUE(eventually([&] { return g.renderer->frames() >= 10; }));
    g.graph->stop();
    g.graph->putCurrentSeconds(0.0);
    // Starts at 1.0 so that a call that leaves it untouched fails the check for 0.0.
    double position = 1.0;
    g.graph->getCurrentSeconds(position);
    EXPECT_EQ(position, 0.0);
    // Read while the graph is stopped, so it is also the index of the first frame after the
    // rewind: with 12 frames shown, starts[12] is the thirteenth.
    const int before = g.renderer->frames();
    ASSERT_EQ(g.graph->run(), S_OK);
    ASSERT_TRUE(eventually([&] { return g.renderer->frames() >= before + 3; }));
    // The frame after the rewind is stamped from the start again.
    const std::vector<ReferenceTime> starts = g.renderer->starts();
    // Within a tenth of a second of the start; a graph that had merely gone on would stamp this
    // frame later than the ten or more before it.
    EXPECT_LT(starts[before], UNITS_PER_SECOND / 10);
}

} // namespace
