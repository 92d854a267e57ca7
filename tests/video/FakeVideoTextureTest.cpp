// The video texture on the fake backend's scripted videos: open, run, the frames
// reaching the texture, the position by the fake clock and by hand, the stop time
// and the loop back to 0, stop and run, a swap to a second video, an earlier
// stop position, and a file that fails to open.
#include "platform/fake/FakeBackend.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeVideos.h"
#include "platform/fake/FakeWindowSystem.h"
#include "platform/media/MediaInterfaces.h"
#include "support/ScratchFolder.h"
#include "tests/support/TextureTestDevice.h"
#include "tests/support/VideoTestSupport.h"
#include "video/TextureRenderer.h"
#include "video/VideoTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace platform;
using fake::FakeVideoSource;
using fake::FakeVideoSpec;
using fake::fakeVideos;
using testsupport::utf16;

namespace {

class FakeVideoTextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake::installFakeBackend();
        fakeVideos().add("loop.wmv", loop);
        fakeVideos().add("second.avi", second);
        for (const char* name : {"loop.wmv", "second.avi", "broken.mpg", "unknown.wmv"}) {
            folder.write(name, "not read");
        }
    }
    void TearDown() override { fake::uninstallFakeBackend(); }

    // The first texel of the newest texture.
    std::uint32_t shownTexel() const
    {
        std::uint32_t texel = 0;
        std::memcpy(&texel, device.made.back().texture->texels(0).data(), sizeof texel);
        return texel;
    }
    std::u16string path(const char* name) const { return utf16(folder.file(name)); }

    const FakeVideoSpec loop{2.0, 16, 8, 10.0, 0x40};
    const FakeVideoSpec second{5.0, 32, 4, 25.0, 0xC0};
    test::ScratchFolder folder;
    testsupport::TextureTestDevice device;
};

TEST_F(FakeVideoTextureTest, RunsToTheStopTimeAndLoopsBackToTheStart)
{
    VideoTexture video;
    ASSERT_EQ(video.open(&device, path("loop.wmv"), false), S_OK);
    EXPECT_TRUE(fake::fakeWindows().messageBoxes().empty());
    ASSERT_EQ(device.made.size(), 1u);
    EXPECT_EQ(device.made[0].width, 16u);
    EXPECT_EQ(device.made[0].height, 8u);
    EXPECT_EQ(video.stopTime(), 2.0);
    EXPECT_EQ(video.currentPosition(), 0.0);
    video.uploadFrame();
    EXPECT_EQ(shownTexel(), FakeVideoSource::texelOf(loop, 0));

    // By hand and by the fake clock alike; frames reach the texture at the upload.
    fakeVideos().advance(0.55);
    EXPECT_EQ(shownTexel(), FakeVideoSource::texelOf(loop, 0));
    video.uploadFrame();
    EXPECT_EQ(shownTexel(), FakeVideoSource::texelOf(loop, 5));
    EXPECT_DOUBLE_EQ(video.currentPosition(), 0.55);
    fake::fakeClock().advance(1.0);
    EXPECT_DOUBLE_EQ(video.currentPosition(), 1.55);

    // The end: the position stays at the stop time and the graph completes.
    long code = 0;
    std::intptr_t one = 0, two = 0;
    EXPECT_EQ(video.getEvent(code, one, two, 0), E_ABORT);
    fake::fakeClock().advance(1.0);
    EXPECT_EQ(video.currentPosition(), video.stopTime());
    video.uploadFrame();
    EXPECT_EQ(shownTexel(), FakeVideoSource::texelOf(loop, 19)); // the last frame
    EXPECT_EQ(video.getEvent(code, one, two, 0), S_OK);
    EXPECT_EQ(code, media::EC_COMPLETE);

    // As the game loops it: stop, back to 0, run.
    EXPECT_EQ(video.stop(), S_OK);
    EXPECT_EQ(video.setPosition(0.0), S_OK);
    EXPECT_EQ(video.run(), S_OK);
    EXPECT_EQ(video.currentPosition(), 0.0);
    video.uploadFrame();
    EXPECT_EQ(shownTexel(), FakeVideoSource::texelOf(loop, 0));
    fakeVideos().advance(1.0);
    EXPECT_DOUBLE_EQ(video.currentPosition(), 1.0);
    EXPECT_EQ(video.getEvent(code, one, two, 0), E_ABORT); // not at the end again yet
}

TEST_F(FakeVideoTextureTest, StoppedItHoldsItsPlaceUntilTheNextRun)
{
    VideoTexture video;
    ASSERT_EQ(video.open(&device, path("loop.wmv"), true), S_OK); // sound on takes the same source
    fakeVideos().advance(0.3);
    EXPECT_EQ(video.stop(), S_OK);
    fakeVideos().advance(1.0);
    EXPECT_DOUBLE_EQ(video.currentPosition(), 0.3);
    // Set while stopped, as the title's video change leaves it.
    EXPECT_EQ(video.setPosition(0.0), S_OK);
    fakeVideos().advance(1.0);
    EXPECT_EQ(video.currentPosition(), 0.0);
    EXPECT_EQ(video.run(), S_OK);
    fakeVideos().advance(0.2);
    EXPECT_DOUBLE_EQ(video.currentPosition(), 0.2);
    const FakeVideoSource* source = fakeVideos().newestFor(folder.file("loop.wmv"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->state(), media::FilterState::Running);
    EXPECT_EQ(source->lastFrame(), 2);
}

TEST_F(FakeVideoTextureTest, SwapsToASecondVideo)
{
    auto first = std::make_unique<VideoTexture>();
    ASSERT_EQ(first->open(&device, path("loop.wmv"), false), S_OK);
    gfx::Texture* shown = nullptr;
    first->getTexture(shown);
    ASSERT_NE(shown, nullptr);
    fakeVideos().advance(1.0);

    // The title's change: the old one goes with its graph, the new one waits at 0.
    first.reset();
    EXPECT_TRUE(fakeVideos().sources().empty());
    auto next = std::make_unique<VideoTexture>();
    ASSERT_EQ(next->open(&device, path("second.avi"), false), S_OK);
    EXPECT_EQ(next->stop(), S_OK);
    EXPECT_EQ(next->setPosition(0.0), S_OK);
    shown->release();
    next->getTexture(shown);
    ASSERT_EQ(device.made.size(), 2u);
    EXPECT_EQ(shown, device.made[1].texture.get());
    EXPECT_EQ(device.made[1].width, 32u);
    EXPECT_EQ(next->stopTime(), 5.0);
    fakeVideos().advance(3.0);
    EXPECT_EQ(next->currentPosition(), 0.0);
    EXPECT_EQ(next->run(), S_OK);
    fakeVideos().advance(0.5);
    next->uploadFrame();
    EXPECT_EQ(shownTexel(), FakeVideoSource::texelOf(second, 12));
    const std::vector<std::string> opened = {folder.file("loop.wmv"), folder.file("second.avi")};
    EXPECT_EQ(fakeVideos().openedPaths(), opened);
    ASSERT_EQ(fakeVideos().sources().size(), 1u);
    EXPECT_EQ(fakeVideos().sources()[0]->path(), folder.file("second.avi"));
    shown->release();
}

TEST_F(FakeVideoTextureTest, AScriptedFailureAndAnUnscriptedFile)
{
    FakeVideoSpec broken;
    broken.openResult = VFW_E_INVALID_FILE_FORMAT;
    fakeVideos().add("broken.mpg", broken);
    struct Case {
        const char* name;
        HResult result;
        std::string text;
    };
    const Case cases[] = {
        {"broken.mpg", VFW_E_INVALID_FILE_FORMAT, "Could not add source filter to graph!  hr=0x8004022f"},
        {"unknown.wmv", VFW_E_UNKNOWN_FILE_TYPE, "Could not add source filter to graph!  hr=0x80040240"},
    };
    for (const Case& c : cases) {
        VideoTexture video;
        EXPECT_EQ(video.open(&device, path(c.name), false), c.result) << c.name;
        ASSERT_FALSE(fake::fakeWindows().messageBoxes().empty());
        EXPECT_EQ(fake::fakeWindows().messageBoxes().back().text, c.text);
        EXPECT_EQ(video.stopTime(), 0.0);
        EXPECT_EQ(video.currentPosition(), 0.0);
    }
    EXPECT_EQ(fakeVideos().openedPaths().back(), folder.file("broken.mpg")); // only scripted files are noted
    EXPECT_TRUE(fakeVideos().sources().empty());
}

TEST_F(FakeVideoTextureTest, ANameMatchesWholeFileNamesOnly)
{
    folder.write("xloop.wmv", "");
    VideoTexture other;
    EXPECT_EQ(other.open(&device, path("xloop.wmv"), false), VFW_E_UNKNOWN_FILE_TYPE);
    // A relative path, as the game opens its default video.
    fakeVideos().add("Media/video2.wmv", loop);
    VideoTexture bundled;
    EXPECT_EQ(bundled.open(&device, utf16("Media/video2.wmv"), false), S_OK);
    EXPECT_EQ(fakeVideos().openedPaths().back(), "Media/video2.wmv");
}

TEST_F(FakeVideoTextureTest, AnEarlierStopPositionEndsTheVideoThere)
{
    com::Ref<media::FilterGraph> graph;
    ASSERT_EQ(media::createFilterGraph(graph), S_OK);
    HResult made = E_FAIL;
    auto renderer = com::Ref<TextureRenderer>::adopt(new TextureRenderer(&made));
    renderer->setDevice(&device);
    ASSERT_EQ(graph->addFilter(renderer.get(), "TextureRenderer"), S_OK);
    com::Ref<media::Filter> source;
    ASSERT_EQ(graph->addSourceFilter(path("second.avi"), "SOURCE", source), S_OK);
    media::Pin* output = nullptr;
    media::Pin* input = nullptr;
    ASSERT_EQ(source->findPin("Output", output), S_OK);
    ASSERT_EQ(renderer->findPin("In", input), S_OK);
    ASSERT_EQ(graph->connect(output, input), S_OK);
    ASSERT_EQ(graph->putStopSeconds(1.0), S_OK);
    ASSERT_EQ(graph->run(), S_OK);

    fakeVideos().advance(1.5);
    double seconds = 0.0;
    EXPECT_EQ(graph->getCurrentSeconds(seconds), S_OK);
    EXPECT_EQ(seconds, 1.0);
    EXPECT_EQ(graph->getStopSeconds(seconds), S_OK);
    EXPECT_EQ(seconds, 1.0);
    EXPECT_EQ(graph->getDurationSeconds(seconds), S_OK);
    EXPECT_EQ(seconds, 5.0);
    long code = 0;
    EXPECT_EQ(graph->waitForCompletion(0, code), S_OK);
    EXPECT_EQ(code, media::EC_COMPLETE);
    renderer->uploadFrame();
    EXPECT_EQ(shownTexel(), FakeVideoSource::texelOf(second, 24)); // the frame before the stop
    graph->stop();
}

} // namespace
