// The game's background video on its background plane, on GL under Xvfb: the video
// opens, its frames reach the texture that replaces the plane's own, and the four
// copies drawn as the scrolling background draws them fill the field. The frame is
// written to game-background.png in the build folder, to be looked at.
#include "framework/drawing/Mesh.h"
#include "platform/Service.h"
#include "platform/fake/FakeWindowSystem.h"
#include "platform/ffmpeg/VideoFilters.h"
#include "real/drawing/GlDrawingTest.h"
#include "tests/support/VideoTestSupport.h"
#include "video/VideoTexture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace platform;
using namespace platform::gfx;
using testsupport::brightness;

using GameVideoBackground = testsupport::GlDrawingTest;

TEST_F(GameVideoBackground, TheVideoShowsOnFourCopiesThatFillTheField)
{
    Service<window::WindowSystem>::install(std::make_unique<fake::FakeWindowSystem>());
    real::registerVideoFilters();
    {
        Mesh background(&device, testsupport::MEDIA + "Model/bg1.x");
        ASSERT_NE(background.firstTexture(), nullptr);
        VideoTexture video;
        const std::string path = std::string(VALMORET_BINARY_DIR) + "/Media/video2.wmv";
        ASSERT_EQ(video.open(&device, testsupport::utf16(path), false), S_OK);
        Texture* frames = nullptr;
        video.getTexture(frames);
        ASSERT_NE(frames, nullptr);
        background.replaceTextures(frames);
        EXPECT_EQ(background.firstTexture(), frames);

        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        video.uploadFrame();
        // Scrolled 45 ticks, the ship a little right of the centre.
        for (int i = 0; i < 4; ++i) {
            background.drawAt(0, -800, -45.0f + 60.0f * static_cast<float>(i), 40, 40, 40, 0.125f, 0, -0.02f, 8,
                              1.0f, true);
        }
        context.savePng(std::string(VALMORET_BINARY_DIR) + "/game-background.png");
        int dark = 0;
        for (Argb p : context.pixels()) {
            dark += brightness(p) == 0 ? 1 : 0;
        }
        EXPECT_EQ(dark, 0); // no gap between or around the copies
        EXPECT_GT(brightness(context.pixel(320, 240)), 40);

        frames->release();
        video.cleanup();
    }
    Service<window::WindowSystem>::uninstall();
}

} // namespace
