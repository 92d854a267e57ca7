// The video's sound through the graph into a mixer that the test itself pulls: the
// four ways a video can be built (by pin with or without sound, the whole file at
// full volume or silenced) and what the mixer hears.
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
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

using namespace platform;
using testsupport::PulledAudioDevice;
using namespace platform::media;

namespace {

// Gives the graph an end for its pictures and throws them away, so that only the sound matters.
// Despite its name it takes 24-bit RGB alone.
class AnyRgbRenderer final : public VideoRendererBase {
public:
    AnyRgbRenderer() : VideoRendererBase("{00000000-0000-0000-0000-000000000002}") {}

protected:
    HResult SetMediaType(const MediaType*) override { return S_OK; }
    HResult DoRenderSample(MediaSample*) override { return S_OK; }
    HResult CheckMediaType(const MediaType* type) override
    {
        return type->formatType == FormatType::VideoInfo && type->sub == SubType::RGB24 ? S_OK : E_FAIL;
    }
};

// RenderPin lets the graph complete everything behind the source's pin, sound included;
// ConnectVideo leads that pin to the picture renderer only, so no sound is rendered. The two
// whole-file ways differ only in the volume set afterwards.
enum class Build { RenderPin, ConnectVideo, WholeFileLoud, WholeFileSilent };

// Plays the file for about half a second while pulling the mixer; the loudest sample.
float loudestWhilePlaying(const std::string& name, Build build, HResult& buildResult)
{
    auto device = std::make_unique<PulledAudioDevice>();
    // Stays usable after the move, but only until the device is uninstalled at the end.
    audio::Mixer& mixer = device->mixing;
    Service<audio::AudioDevice>::install(std::move(device));
    real::registerVideoFilters();

    com::Ref<FilterGraph> graph;
    createFilterGraph(graph);
    auto renderer = com::Ref<AnyRgbRenderer>::adopt(new AnyRgbRenderer());
    graph->addFilter(renderer.get(), "TextureRenderer");
    const std::string path = testsupport::testVideo(name);
    // Widens byte by byte, which gives the right name for ASCII paths.
    const std::u16string wide(path.begin(), path.end());
    com::Ref<Filter> source;
    EXPECT_EQ(graph->addSourceFilter(wide, "SOURCE", source), S_OK);
    Pin* output = nullptr;
    // The WMV sources have no pin of this name, so output serves only RenderPin and ConnectVideo,
    // which the cases pair with AVI and MPG files.
    source->findPin("Output", output);
    Pin* input = nullptr;
    renderer->findPin("In", input);
    switch (build) {
    case Build::RenderPin:
        buildResult = graph->render(output);
        break;
    case Build::ConnectVideo:
        buildResult = graph->connect(output, input);
        break;
    case Build::WholeFileLoud:
    case Build::WholeFileSilent:
        buildResult = graph->renderFile(wide);
        // 0 is full volume and -10000 silence.
        graph->putVolume(build == Build::WholeFileLoud ? 0 : -10000);
        break;
    }
    graph->run();
    float loudest = 0.0f;
    std::vector<float> block(2 * 441);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < end) {
        // 441 frames about every 10 ms come to nearly 44,100 a second, in at most some 60 pulls
        // over the 600 ms.
        mixer.render(block.data(), 441);
        // The absolute value counts, so a negative peak is as loud as a positive one.
        for (float value : block)
            loudest = std::max(loudest, std::fabs(value));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    graph->stop();
    // The graph and its filters go while the device is still installed, so the last pull below can
    // find their stream finished.
    graph.reset();
    renderer.reset();
    source.reset();
    mixer.render(block.data(), 441); // lets the mixer drop the finished stream
    Service<audio::AudioDevice>::uninstall();
    return loudest;
}

TEST(VideoSound, FourWaysOfBuildingGiveSoundOrSilence)
{
    struct Case {
        const char* name;
        Build build;
        bool heard;
    };
    const Case cases[] = {
        {"avi_sound.avi", Build::RenderPin, true},      {"avi_sound.avi", Build::ConnectVideo, false},
        {"mpg_sound.mpg", Build::RenderPin, true},      {"mpg_sound.mpg", Build::ConnectVideo, false},
        {"asf_sound.wmv", Build::WholeFileLoud, true}, {"asf_sound.wmv", Build::WholeFileSilent, false},
    };
    for (const Case& c : cases) {
        // Starts as a failure, so a build that never sets it does not pass.
        HResult result = E_FAIL;
        const float loudest = loudestWhilePlaying(c.name, c.build, result);
        EXPECT_TRUE(succeeded(result)) << c.name << " " << static_cast<int>(c.build);
        // Sound needs a clear peak above 0.05, while silence must be exactly zero: a volume that
        // only turned the sound far down would fail.
        if (c.heard)
            EXPECT_GT(loudest, 0.05f) << c.name << " " << static_cast<int>(c.build);
        else
            EXPECT_EQ(loudest, 0.0f) << c.name << " " << static_cast<int>(c.build);
    }
}

} // namespace
