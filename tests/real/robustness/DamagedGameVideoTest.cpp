// The game's own background video, cut in half, emptied and overwritten with garbage,
// through the real media graph (FFmpeg): an unreadable file fails the open with the
// "Video Texture" message and leaves no texture; a cut one plays what it holds, with
// a stop time after its start, so the game's loop by position does not restart it
// every tick. Neither crashes nor hangs.
#include "platform/Service.h"
#include "platform/fake/FakeWindowSystem.h"
#include "platform/ffmpeg/VideoFilters.h"
#include "platform/media/FilterRegistry.h"
#include "robustness/DamagedBytes.h"
#include "support/ScratchFolder.h"
#include "tests/support/TextureTestDevice.h"
#include "tests/support/VideoTestSupport.h"
#include "video/VideoTexture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

using namespace platform;

std::string gameVideo()
{
    std::ifstream in(std::string(VALMORET_SOURCE_DIR) + "/data/Media/video2.wmv", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DamagedGameVideo : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto windows = std::make_unique<fake::FakeWindowSystem>();
        windowSystem = windows.get();
        Service<window::WindowSystem>::install(std::move(windows));
        media::FilterRegistry::instance().clear();
        real::registerVideoFilters();
    }
    void TearDown() override
    {
        Service<window::WindowSystem>::uninstall();
        media::FilterRegistry::instance().clear();
    }

    fake::FakeWindowSystem* windowSystem = nullptr;
    testsupport::TextureTestDevice device;
    test::ScratchFolder folder;
};

TEST_F(DamagedGameVideo, AnUnreadableVideoFailsWithItsMessageAndNoTexture)
{
    const std::string whole = gameVideo();
    ASSERT_GT(whole.size(), 1000u);
    for (const std::string& bytes : {std::string(), test::garbageBytes(whole.size())}) {
        folder.write("video2.wmv", bytes);
        VideoTexture video;
        const HResult result = video.open(&device, testsupport::utf16(folder.file("video2.wmv")), false);
        // What the fake-backend damaged-data tests script for such a file.
        EXPECT_EQ(result, VFW_E_INVALID_FILE_FORMAT) << bytes.size();
        gfx::Texture* texture = reinterpret_cast<gfx::Texture*>(1);
        video.getTexture(texture);
        EXPECT_EQ(texture, nullptr);
        ASSERT_FALSE(windowSystem->messageBoxes().empty());
        EXPECT_EQ(windowSystem->messageBoxes().back().caption, "Video Texture");
        // The game's tick goes on asking the position and the stop time.
        EXPECT_EQ(video.currentPosition(), 0.0);
        EXPECT_EQ(video.stopTime(), 0.0);
        video.uploadFrame();
    }
}

TEST_F(DamagedGameVideo, AVideoCutInHalfPlaysWhatItHolds)
{
    const std::string whole = gameVideo();
    folder.write("video2.wmv", whole.substr(0, whole.size() / 2));
    VideoTexture video;
    ASSERT_EQ(video.open(&device, testsupport::utf16(folder.file("video2.wmv")), false), S_OK);
    EXPECT_TRUE(windowSystem->messageBoxes().empty());
    EXPECT_GT(video.stopTime(), 1.0);
    EXPECT_LT(video.stopTime(), 24.0); // the whole file runs 24.1 s
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    video.uploadFrame();
    EXPECT_GT(video.currentPosition(), 0.0);
    EXPECT_LT(video.currentPosition(), video.stopTime());
    // Past the cut: the loop's seek back to the start and the run again.
    video.stop();
    EXPECT_EQ(video.setPosition(0.0), S_OK);
    video.run();
    video.uploadFrame();
    video.cleanup();
}

} // namespace
