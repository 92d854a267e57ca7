// The background video on GL textures under Xvfb: frames of a test video reach the
// texture through the game thread's upload, and a quad drawn with it shows them.
#include "platform/Service.h"
#include "platform/fake/FakeWindowSystem.h"
#include "platform/ffmpeg/VideoFilters.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gl/GlFixedFunction.h"
#include "real/drawing/GlTestContext.h"
#include "tests/support/TestVideos.h"
#include "tests/support/TextureTestDevice.h"
#include "video/VideoTexture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

using namespace platform;

namespace {

// Makes its textures on GL, as the game's device does.
class GlTextureDevice final : public testsupport::TextureTestDevice {
public:
    HResult createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                          gfx::Format format, gfx::Pool pool, com::Ref<gfx::Texture>& texture) override
    {
        ++texturesMade;
        return real::GlFixedFunction::createTexture(width, height, levels, usage, format, pool, texture);
    }
    int texturesMade = 0;
};

// Draws the texture over the whole target, stage 0 taking the texture's colour.
void drawTextured(real::GlFixedFunction& drawer, gfx::Texture* texture, int width, int height)
{
    gfx::DeviceState state = gfx::DeviceState::defaults(width, height, true);
    state.setStageState(0, gfx::TextureStageState::ColorOp, gfx::stateValue(gfx::TextureOp::SelectArg1));
    state.setStageState(0, gfx::TextureStageState::ColorArg1, gfx::stateValue(gfx::TextureArg::Texture));
    state.setStageState(0, gfx::TextureStageState::AlphaOp, gfx::stateValue(gfx::TextureOp::SelectArg2));
    state.setStageState(0, gfx::TextureStageState::AlphaArg2, gfx::stateValue(gfx::TextureArg::Diffuse));
    state.stages[0].texture = texture;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const gfx::ScreenVertex corners[4] = {{0, 0, 0, 1, 0xFFFFFFFFu, 0, 0},
                                          {w, 0, 0, 1, 0xFFFFFFFFu, 1, 0},
                                          {0, h, 0, 1, 0xFFFFFFFFu, 0, 1},
                                          {w, h, 0, 1, 0xFFFFFFFFu, 1, 1}};
    drawer.drawScreenStrip(state, corners, 4);
}

TEST(VideoOnGl, FramesReachTheTextureAndShowOnScreen)
{
    testsupport::GlTestContext gl(320, 240);
    ASSERT_TRUE(gl.ok()) << gl.error();
    real::GlFixedFunction drawer;
    ASSERT_TRUE(drawer.ready()) << drawer.buildLog();
    Service<window::WindowSystem>::install(std::make_unique<fake::FakeWindowSystem>());
    real::registerVideoFilters();

    GlTextureDevice device;
    VideoTexture video;
    ASSERT_EQ(video.open(&device, [] {
        const std::string path = testsupport::testVideo("avi_silent.avi");
        return std::u16string(path.begin(), path.end());
    }(), false), S_OK);
    EXPECT_EQ(device.texturesMade, 1);
    gfx::Texture* texture = nullptr;
    video.getTexture(texture);
    ASSERT_NE(texture, nullptr);

    // The test picture moves: two draws some frames apart differ, and each shows
    // many colours (not the cleared black).
    std::vector<std::uint32_t> first, later;
    for (int round = 0; round < 2; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(round == 0 ? 200 : 400));
        gl.clear(0xFF000000u);
        video.uploadFrame();
        drawTextured(drawer, texture, gl.width, gl.height);
        (round == 0 ? first : later) = gl.pixels();
    }
    gl.savePng(std::string(VALMORET_BINARY_DIR) + "/test-videos/video_on_gl.png");
    const std::set<std::uint32_t> colours(first.begin(), first.end());
    EXPECT_GT(colours.size(), 8u);
    EXPECT_NE(first, later);
    texture->release();
    video.cleanup();
    Service<window::WindowSystem>::uninstall();
}

} // namespace
