// The video texture's failures on the fake backend: the message boxes of the source
// step and the error box itself, and the game playing on without video afterwards.
#include "platform/fake/FakeBackend.h"
#include "platform/fake/FakeWindowSystem.h"
#include "tests/support/TextureTestDevice.h"
#include "tests/support/VideoTestSupport.h"
#include "video/VideoError.h"
#include "video/VideoTexture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace platform;
using testsupport::utf16;

namespace {

// Checks what VideoTexture does when its source step fails and what showVideoError puts on screen.
// SetUp installs a fake backend for each test and TearDown removes it; texts reads back the
// message boxes that backend recorded, and the tests compare them with the exact texts they
// expect. The texture device belongs to the fixture, so it outlives each VideoTexture that a test
// body creates and points at it.
class VideoTextureFailureTest : public ::testing::Test {
protected:
    void SetUp() override { fake::installFakeBackend(); }
    void TearDown() override { fake::uninstallFakeBackend(); }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> shown;
        for (const auto& box : fake::fakeWindows().messageBoxes()) {
            // These checks use EXPECT because the function returns a value, which the ASSERT
            // macros do not allow; a mismatch is reported and the text is still collected.
            EXPECT_EQ(box.caption, "Video Texture");
            EXPECT_EQ(box.owner, window::WindowHandle::None);
            EXPECT_EQ(box.type, window::MessageBoxType::Ok);
            shown.push_back(box.text);
        }
        return shown;
    }

    testsupport::TextureTestDevice device;
};

TEST_F(VideoTextureFailureTest, SourceStepFailures)
{
    // A file no source knows (no video backend on the fake platform).
    const std::string unknown = std::string(VALMORET_BINARY_DIR) + "/unknown_kind.wmv";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before open looks at it.
    std::ofstream(unknown) << "some bytes";
    struct Case {
        std::string path;
        HResult result;
        std::string text;
    };
    // The missing file takes the branch with its own fixed text; the unknown kind falls through to
    // the general one, which prints the code in hex.
    const Case cases[] = {
        {"Media/no_such_video.wmv", VFW_E_NOT_FOUND,
         "Could not add source filter to graph!  (hr==VFW_E_NOT_FOUND)\r\n\r\n"
         "The video file could not be found.\r\nPlease check its name and folder."},
        {unknown, VFW_E_UNKNOWN_FILE_TYPE, "Could not add source filter to graph!  hr=0x80040240"},
    };
    for (const Case& c : cases) {
        // Each case expects exactly one box, so each starts on a newly installed backend. The
        // VideoTexture of the previous pass is already destroyed by then.
        fake::installFakeBackend();
        VideoTexture video;
        EXPECT_EQ(video.open(&device, utf16(c.path), true), c.result) << c.path;
        EXPECT_EQ(texts(), std::vector<std::string>{c.text}) << c.path;
        // Play without video: every operation does nothing.
        EXPECT_EQ(video.run(), S_OK);
        EXPECT_EQ(video.stop(), S_OK);
        EXPECT_EQ(video.setPosition(0.0), S_OK);
        EXPECT_EQ(video.stopTime(), 0.0);
        EXPECT_EQ(video.currentPosition(), 0.0);
        gfx::Texture* texture = nullptr;
        video.getTexture(texture);
        EXPECT_EQ(texture, nullptr);
        long code = 7;
        std::intptr_t one = 0, two = 0;
        EXPECT_EQ(video.getEvent(code, one, two, 0), S_OK);
        video.pollEvents();
        video.uploadFrame();
        // The source step comes before any connection, so no media type was set and no texture was
        // asked for.
        EXPECT_TRUE(device.made.empty());
    }
}

TEST_F(VideoTextureFailureTest, NothingHeldBeforeAnOpen)
{
    VideoTexture video;
    EXPECT_EQ(video.stopTime(), 0.0);
    EXPECT_EQ(video.currentPosition(), 0.0);
    EXPECT_EQ(video.run(), S_OK);
    video.cleanup();
    EXPECT_TRUE(texts().empty());
}

TEST_F(VideoTextureFailureTest, ErrorBoxFormatsAndCutsItsText)
{
    const std::string longText(2000, 'x');
    showVideoError("Could not connect pins!  hr=0x%x", resultBits(VFW_E_CANNOT_CONNECT));
    showVideoError("hr=0x%x", resultBits(S_FALSE));
    // The buffer takes 1024 characters with the terminator, so 1023 of the 2000 remain.
    showVideoError("%s", longText.c_str());
    const std::vector<std::string> expected = {"Could not connect pins!  hr=0x80040217", "hr=0x1",
                                               std::string(1023, 'x')};
    EXPECT_EQ(texts(), expected);
}

} // namespace
