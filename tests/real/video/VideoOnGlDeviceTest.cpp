// The background video on the game's GL device under Xvfb: the renderer's texture is
// made by the device, frames reach it through the game thread's upload, and a quad
// drawn with it shows them in the back buffer (written out as a PNG to look at).
#include "platform/Service.h"
#include "platform/gfx/GraphicsSystem.h"
#include "platform/gl/GlDevice.h"
#include "platform/sdl/RealBackend.h"
#include "platform/window/WindowSystem.h"
#include "real/drawing/PngFiles.h"
#include "tests/support/TestVideos.h"
#include "tests/support/VideoTestSupport.h"
#include "video/VideoTexture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

using namespace platform;

namespace {

window::LResult testWindowProc(window::WindowHandle handle, window::MessageKind kind, window::WParam w,
                               window::LParam l)
{
    return Service<window::WindowSystem>::get().defaultWindowProc(handle, kind, w, l);
}

// Draws the texture over the whole back buffer, taking its colour as it is.
void drawVideo(gfx::Device& device, gfx::Texture* texture)
{
    device.clear(gfx::clearflag::TARGET, 0xFF000000u, 1.0f, 0);
    device.beginScene();
    device.setRenderState(gfx::RenderState::Lighting, 0);
    device.setTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::stateValue(gfx::TextureOp::SelectArg1));
    device.setTextureStageState(0, gfx::TextureStageState::ColorArg1, gfx::stateValue(gfx::TextureArg::Texture));
    device.setTexture(0, texture);
    const gfx::ScreenVertex corners[4] = {{0, 0, 0, 1, 0xFFFFFFFFu, 0, 0},
                                          {320, 0, 0, 1, 0xFFFFFFFFu, 1, 0},
                                          {0, 240, 0, 1, 0xFFFFFFFFu, 0, 1},
                                          {320, 240, 0, 1, 0xFFFFFFFFu, 1, 1}};
    device.drawScreenStrip(corners, 4);
    device.endScene();
}

TEST(VideoOnGlDevice, FramesShowInTheBackBuffer)
{
    real::installRealBackend();
    auto& windows = Service<window::WindowSystem>::get();
    window::WindowClass windowClass;
    windowClass.name = "VideoOnGlDevice";
    windowClass.procedure = testWindowProc;
    ASSERT_TRUE(windows.registerClass(windowClass));
    const window::WindowHandle handle = windows.createWindow("VideoOnGlDevice", "video", 0, 0, 0, 320, 240);
    ASSERT_NE(handle, window::WindowHandle::None);
    std::unique_ptr<gfx::Driver> driver = Service<gfx::GraphicsSystem>::get().openDriver();
    ASSERT_TRUE(driver);
    gfx::PresentParameters parameters;
    parameters.backBufferWidth = 320;
    parameters.backBufferHeight = 240;
    parameters.deviceWindow = handle;
    std::unique_ptr<gfx::Device> device;
    ASSERT_TRUE(driver->createDevice(gfx::DeviceType::Hardware, gfx::VertexProcessing::Mixed, handle, parameters,
                                     device));

    {
        VideoTexture video;
        const std::string path = testsupport::testVideo("asf_silent.wmv");
        ASSERT_EQ(video.open(device.get(), testsupport::utf16(path), false), S_OK);
        gfx::Texture* texture = nullptr;
        video.getTexture(texture);
        ASSERT_NE(texture, nullptr);
        gfx::SurfaceDesc desc;
        ASSERT_TRUE(texture->getLevelDesc(0, desc));
        EXPECT_EQ(desc.width, 64u);
        EXPECT_EQ(desc.height, 48u);
        EXPECT_EQ(desc.format, gfx::Format::X8R8G8B8);

        // The test picture moves: two frames some time apart differ, and each shows
        // many colours where the cleared buffer was black.
        auto& gl = static_cast<real::GlDevice&>(*device);
        std::vector<std::uint32_t> first, later;
        for (int round = 0; round < 2; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(round == 0 ? 200 : 400));
            video.uploadFrame();
            drawVideo(*device, texture);
            (round == 0 ? first : later) = gl.readBackBuffer();
            device->present();
        }
        const std::set<std::uint32_t> colours(first.begin(), first.end());
        EXPECT_GT(colours.size(), 8u);
        EXPECT_NE(first, later);

        gfx::Image image;
        image.width = 320;
        image.height = 240;
        image.pixels.assign(later.begin(), later.end());
        testsupport::writeFile(std::string(VALMORET_BINARY_DIR) + "/test-videos/video_on_gl_device.png",
                               testsupport::encodePng(image));
        texture->release();
        video.stop();
    }
    device.reset();
    windows.destroyWindow(handle);
}

} // namespace
