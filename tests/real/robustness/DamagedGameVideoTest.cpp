// The game's own background video, cut in half, emptied, overwritten with garbage, a
// giant or no regular file, through the real media graph (FFmpeg): an unreadable file
// fails the open with the "Video Texture" message and leaves no texture; a cut one
// plays what it holds, with a stop time after its start, so the game's loop by
// position does not restart it every tick. Neither crashes nor hangs. Outside videos of sizes that are no multiple of
// the scaler's blocks, in the game video's place, play at their own size.
#include "platform/Service.h"
#include "platform/fake/FakeWindowSystem.h"
#include "platform/ffmpeg/VideoFilters.h"
#include "platform/media/FilterRegistry.h"
#include "robustness/DamagedBytes.h"
#include "support/ScratchFolder.h"
#include "tests/support/TestVideos.h"
#include "tests/support/TextureTestDevice.h"
#include "tests/support/VideoTestSupport.h"
#include "video/VideoTexture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

using namespace platform;

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string gameVideo() { return fileBytes(std::string(VALMORET_SOURCE_DIR) + "/data/Media/video2.wmv"); }

// True when every texel of the texture is near the colour 0xRRGGBB (the texture is X8R8G8B8).
bool everyTexelNear(const std::vector<std::uint8_t>& texels, std::uint32_t colour)
{
    if (texels.empty())
        return false;
    for (std::size_t at = 0; at + 3 < texels.size(); at += 4)
        for (int channel = 0; channel < 3; ++channel)
            if (std::abs(int(texels[at + channel]) - int((colour >> (8 * channel)) & 0xFF)) > 10)
                return false;
    return true;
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

// How a case's file is made in the scratch folder; "" is its path there, else the
// path named (a device).
struct UnreadableVideo {
    const char* what;
    std::function<std::string(const test::ScratchFolder&)> make;
    HResult result;
};

std::string writtenVideo(const test::ScratchFolder& folder, const std::string& bytes)
{
    folder.write("video2.wmv", bytes);
    return folder.file("video2.wmv");
}

TEST_F(DamagedGameVideo, AnUnreadableVideoFailsWithItsMessageAndNoTexture)
{
    const std::string whole = gameVideo();
    ASSERT_GT(whole.size(), 1000u);
    // What the fake-backend damaged-data tests script for such a file: no format
    // (damaged bytes, or 50 GB of nothing), or no file to read at all (a FIFO, or a
    // device picked in the dialog, which is never read from).
    const UnreadableVideo cases[] = {
        {"empty", [&](const auto& f) { return writtenVideo(f, ""); }, VFW_E_INVALID_FILE_FORMAT},
        {"garbage", [&](const auto& f) { return writtenVideo(f, test::garbageBytes(whole.size())); },
         VFW_E_INVALID_FILE_FORMAT},
        {"sparse 50 GB",
         [&](const auto& f) {
             const std::string path = writtenVideo(f, "");
             std::filesystem::resize_file(path, std::uintmax_t{50} << 30);
             return path;
         },
         VFW_E_INVALID_FILE_FORMAT},
        {"FIFO",
         [&](const auto& f) {
             mkfifo(f.file("fifo.wmv").c_str(), 0644);
             return f.file("fifo.wmv");
         },
         VFW_E_NOT_FOUND},
        {"/dev/zero", [](const auto&) { return std::string("/dev/zero"); }, VFW_E_NOT_FOUND},
        {"/dev/urandom", [](const auto&) { return std::string("/dev/urandom"); }, VFW_E_NOT_FOUND},
    };
    for (const UnreadableVideo& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchFolder scratch;
        VideoTexture video;
        const HResult result = video.open(&device, testsupport::utf16(c.make(scratch)), false);
        EXPECT_EQ(result, c.result);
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

TEST_F(DamagedGameVideo, AnOutsideVideoOfAnOddSizePlaysAtItsOwnSize)
{
    struct Case {
        const char* name;
        std::uint32_t width, height;
    };
    const Case cases[] = {
        {"wmv2_426x240.wmv", 426, 240}, {"wmv2_650x480.wmv", 650, 480}, {"wmv2_2x2.wmv", 2, 2},
        {"wmv2_6x6.wmv", 6, 6},         {"wmv2_17000x8.wmv", 17000, 8}, {"ffv1_7x5.wmv", 7, 5},
    };
    for (const Case& c : cases) {
        const std::string made = testsupport::testVideo(c.name);
        ASSERT_FALSE(made.empty()) << c.name << " could not be made";
        folder.write("video2.wmv", fileBytes(made));
        VideoTexture video;
        ASSERT_EQ(video.open(&device, testsupport::utf16(folder.file("video2.wmv")), false), S_OK) << c.name;
        EXPECT_TRUE(windowSystem->messageBoxes().empty()) << c.name;
        ASSERT_FALSE(device.made.empty());
        EXPECT_EQ(device.made.back().width, c.width) << c.name;
        EXPECT_EQ(device.made.back().height, c.height) << c.name;
        EXPECT_TRUE(testsupport::eventually([&] {
            video.uploadFrame();
            return everyTexelNear(device.made.back().texture->texels(0), 0x3060C0);
        })) << c.name << ": no frame of the picture's colour on every texel";
        video.cleanup();
    }
}

} // namespace
