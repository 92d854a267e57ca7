// Every coding that Debian's ffmpeg writes into AVI, MPG and ASF plays as the background
// video: the open succeeds without a message and the picture's own colour reaches the
// texture. A picture format no converter takes fails the open with its message instead.
#include "platform/Service.h"
#include "platform/fake/FakeWindowSystem.h"
#include "platform/ffmpeg/AudioFileDecoder.h"
#include "platform/ffmpeg/VideoColourConverter.h"
#include "platform/ffmpeg/VideoDecoderFilter.h"
#include "platform/ffmpeg/VideoFilters.h"
#include "platform/media/SoundFilters.h"
#include "tests/support/TestVideos.h"
#include "tests/support/TextureTestDevice.h"
#include "tests/support/VideoTestSupport.h"
#include "video/VideoTexture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;
using testsupport::eventually;
using testsupport::utf16;

namespace {

// Gives each test a fake window system that records message boxes, a test audio device and newly
// registered filters. The texture device is a member, so it outlives every VideoTexture that the
// tests open on it.
class VideoFormatsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto windows = std::make_unique<fake::FakeWindowSystem>();
        // Taken before the move, which leaves windows empty. The service owns the object, so the
        // pointer holds only until TearDown uninstalls it.
        windowSystem = windows.get();
        Service<window::WindowSystem>::install(std::move(windows));
        Service<audio::AudioDevice>::install(std::make_unique<testsupport::PulledAudioDevice>());
        // The registry is shared by the whole process, so filters registered earlier would
        // otherwise still be there beside these.
        media::FilterRegistry::instance().clear();
        real::registerVideoFilters();
        media::registerSoundFilters(std::make_shared<real::AudioFileSourceFactory>());
    }
    void TearDown() override
    {
        Service<audio::AudioDevice>::uninstall();
        Service<window::WindowSystem>::uninstall();
        media::FilterRegistry::instance().clear();
    }

    // The texel in the middle of the picture as 0xRRGGBB (the texture is X8R8G8B8).
    std::uint32_t middleTexel() const
    {
        // The newest texture belongs to the latest open. At least one must have been made, which
        // the test asserts before it calls this.
        const auto& made = device.made.back();
        const std::vector<std::uint8_t>& texels = made.texture->texels(0);
        // Rows are taken as width times 4 bytes without padding. For 64 x 48 this is (24 * 64 +
        // 32) * 4 = 6272.
        const std::size_t at = (static_cast<std::size_t>(made.height / 2) * made.width + made.width / 2) * 4;
        // Black is not near any expected colour, so the caller simply goes on polling.
        if (texels.size() < at + 3)
            return 0;
        // The bytes lie in memory as blue, green, red and an unused one, so red comes from at + 2.
        return std::uint32_t{texels[at + 2]} << 16 | std::uint32_t{texels[at + 1]} << 8 | texels[at];
    }

    // Compares each channel by itself, because lossy codings and the conversion from YUV shift
    // colours a little. Against 0x3060C0, 0x3568BE differs by 5, 8 and 2 and passes, while
    // 0x3060CB is 11 off in blue and fails.
    static bool near(std::uint32_t colour, std::uint32_t expected)
    {
        for (int shift : {0, 8, 16}) {
            const int a = static_cast<int>((colour >> shift) & 0xFF);
            const int b = static_cast<int>((expected >> shift) & 0xFF);
            if (std::abs(a - b) > 10)
                return false;
        }
        return true;
    }

    fake::FakeWindowSystem* windowSystem = nullptr;
    testsupport::TextureTestDevice device;
};

TEST_F(VideoFormatsTest, EveryCodingPlaysItsPicture)
{
    struct Case {
        const char* name;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"mpeg4.avi", 0x3060C0},       {"h264.avi", 0x3060C0},        {"mjpeg.avi", 0x3060C0},
        {"ffv1.avi", 0x3060C0},        {"ffv1_yuv420p.avi", 0x3060C0}, {"ffv1_yuv444p10.avi", 0x3060C0},
        {"ffv1_gray.avi", 0x808080},   {"huffyuv.avi", 0x3060C0},     {"utvideo.avi", 0x3060C0},
        {"raw_bgr24.avi", 0x3060C0},   {"raw_yuv420p.avi", 0x3060C0}, {"mpeg1.mpg", 0x3060C0},
        {"mpeg2.mpg", 0x3060C0},       {"wmv1.wmv", 0x3060C0},        {"wmv2.wmv", 0x3060C0},
    };
    for (const Case& c : cases) {
        const std::string path = testsupport::testVideo(c.name);
        ASSERT_FALSE(path.empty()) << c.name << " could not be made";
        // Sound off connects the video pin to the renderer; sound on renders the whole chain.
        for (const bool sound : {false, true}) {
            // A new object for each round, so the video is closed before the next one opens.
            VideoTexture video;
            ASSERT_EQ(video.open(&device, utf16(path), sound), S_OK) << c.name << " sound " << sound;
            EXPECT_TRUE(windowSystem->messageBoxes().empty()) << c.name;
            ASSERT_FALSE(device.made.empty());
            EXPECT_EQ(device.made.back().width, 64u) << c.name;
            EXPECT_EQ(device.made.back().height, 48u) << c.name;
            // Frames arrive while the video runs, so each try uploads the latest one before it
            // looks at the texel. A single look right after open could come before the first
            // frame.
            EXPECT_TRUE(eventually([&] {
                video.uploadFrame();
                return near(middleTexel(), c.colour);
            })) << c.name << " sound " << sound << ": no frame of the picture's colour, the texture has "
                << std::hex << middleTexel();
        }
    }
}

TEST(VideoColourConverter, RefusesPictureFormatsItCannotConvert)
{
    // Only the codec name changes between the checks, so the answer depends on the picture format
    // alone.
    media::MediaType type;
    type.major = media::MajorType::Video;
    type.video.width = 64;
    type.video.height = 48;
    for (const char* format : {"yuv420p", "bgr0", "gray", "yuv444p10le", "gbrp", "yuvj444p"}) {
        // The name after the prefix is FFmpeg's own name for the pixel format.
        type.codec = std::string(real::FRAME_CODEC_PREFIX) + format;
        EXPECT_TRUE(real::VideoColourConverter::accepts(type)) << format;
    }
    // Pictures that stay in graphics memory, and names that are no format at all.
    for (const char* format : {"vaapi", "vdpau", "cuda", "unknown", "no-such-format"}) {
        type.codec = std::string(real::FRAME_CODEC_PREFIX) + format;
        // The first three are valid FFmpeg names, so a successful name lookup alone must not be
        // enough to accept a format.
        EXPECT_FALSE(real::VideoColourConverter::accepts(type)) << format;
    }
}

} // namespace
