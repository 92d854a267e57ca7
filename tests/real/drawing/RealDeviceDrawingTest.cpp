// The drawing classes on the real backend: an SDL window, the GL device made by Graphics,
// the game's models lit and textured and text in its font, read back from the back buffer.
#include "GlDrawingTest.h"
#include "PngFiles.h"
#include "framework/drawing/BitmapFont.h"
#include "framework/drawing/Mesh.h"
#include "framework/drawing/ScreenQuad.h"
#include "framework/graphics/Graphics.h"
#include "platform/Service.h"
#include "platform/gl/GlDevice.h"
#include "platform/sdl/RealBackend.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::gfx;
using platform::window::WindowSystem;

using testsupport::brightness;
using testsupport::CHARSET;
using testsupport::MEDIA;

// Draws one frame through the real window system and GL device and checks a few of its pixels. The
// test installs the backend, opens a window, draws models and text, then reads the back buffer,
// saves it as a PNG and samples it. passOn is the window procedure, which hands each message to
// the installed window system's default handling, so the backend must be in place before a window
// exists.
platform::window::LResult passOn(platform::window::WindowHandle window, platform::window::MessageKind kind,
                                 platform::window::WParam wParam, platform::window::LParam lParam)
{
    return platform::Service<WindowSystem>::get().defaultWindowProc(window, kind, wParam, lParam);
}

TEST(RealDeviceDrawing, LitTexturedModelsAndTextReachTheBackBuffer)
{
    platform::real::installRealBackend();
    WindowSystem& windows = platform::Service<WindowSystem>::get();
    ASSERT_TRUE(windows.registerClass({"drawing", &passOn}));
    const std::uint32_t style = platform::window::style::VISIBLE | platform::window::style::CAPTION;
    // The wanted drawing area; adjustWindowRect grows it by the frame, so the window is created
    // larger than 640 x 480.
    platform::window::Rect rect{0, 0, 640, 480};
    windows.adjustWindowRect(rect, style, false);
    const auto window = windows.createWindow("drawing", "drawing", style, 0, 0, rect.width(), rect.height());
    {
        // The inner block makes the font, meshes and graphics go away, in that order, before the
        // window they draw into is destroyed.
        Graphics graphics(window);
        ASSERT_NE(graphics.device(), nullptr);
        Device& device = *graphics.device();
        testsupport::setGameState(device);
        Mesh background(&device, MEDIA + "Model/bg1.x");
        Mesh ship(&device, MEDIA + "Model/ship.x");
        BitmapFont font(&device, MEDIA + "Font/fonts.png", nullptr, CHARSET, 0.03125f, 0.14285715f, 8, 8, 2, 2);
        ASSERT_NE(background.firstTexture(), nullptr);

        graphics.clear(0xFF000000u);
        ASSERT_TRUE(graphics.beginScene());
        // Four copies along z, at -30, 30, 90 and 150.
        for (int i = 0; i < 4; ++i)
            background.drawAt(0, -800, -30.0f + 60.0f * static_cast<float>(i), 40, 40, 40, 0.125f, 0, 0, 8, 1.0f,
                              true);
        ship.drawAt(0, -400, 0, 3, 3, 3, 0, 0, 0, 0, 1.0f, false);
        font.drawTextShadow("REAL DEVICE 0123456789", 8, 24, 0xFFFFFFFFu, 0x80000000u);
        graphics.endScene();

        auto& gl = static_cast<platform::real::GlDevice&>(device);
        // Read before present, since a GL back buffer's contents are not kept for certain after a
        // swap.
        const std::vector<Argb> pixels = gl.readBackBuffer();
        // Guards the fixed indices below, which assume rows of 640 pixels.
        ASSERT_EQ(pixels.size(), 640u * 480u);
        platform::gfx::Image frame;
        frame.width = 640;
        frame.height = 480;
        frame.pixels = pixels;
        testsupport::writeFile(std::string(VALMORET_BINARY_DIR) + "/real-device-frame.png",
                               testsupport::encodePng(frame));
        EXPECT_GT(brightness(pixels[240 * 640 + 320]), 0); // the ship
        EXPECT_GT(brightness(pixels[460 * 640 + 20]), 0);  // the background
        // The text has 22 characters in 8 x 8 cells starting at (8, 24), so x runs from 8 to 183
        // and y from 24 to 31. The mask drops alpha and counts only pure white.
        int white = 0;
        for (int y = 24; y < 32; ++y)
            for (int x = 8; x < 8 + 22 * 8; ++x)
                white += (pixels[y * 640 + x] & 0xFFFFFFu) == 0xFFFFFFu ? 1 : 0;
        EXPECT_GT(white, 20);
        EXPECT_TRUE(graphics.present());
    }
    windows.destroyWindow(window);
}

} // namespace
