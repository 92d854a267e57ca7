// The game's background video on its background plane, on GL under Xvfb: the video
// opens, its frames reach the texture that replaces the plane's own, and the four
// copies drawn as the scrolling background draws them fill the field. The frame is
// written to game-background.png in the build folder, to be looked at.
#include "framework/drawing/Mesh.h"
#include "platform/Service.h"
#include "platform/assimp/AssimpMeshCodec.h"
#include "platform/fake/FakeWindowSystem.h"
#include "platform/ffmpeg/VideoFilters.h"
#include "platform/stb/StbImageCodec.h"
#include "real/drawing/GlTestDevice.h"
#include "tests/support/VideoTestSupport.h"
#include "video/VideoTexture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace platform;
using namespace platform::gfx;

const std::string MEDIA = std::string(VALMORET_SOURCE_DIR) + "/data/Media/";

int brightness(Argb p)
{
    return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
}

// The background as the game sets it up: lit, depth-tested, the camera straight down.
void setBackgroundState(Device& device)
{
    device.setRenderState(RenderState::Lighting, 1);
    device.setRenderState(RenderState::ZEnable, 1);
    device.setRenderState(RenderState::CullMode, stateValue(CullMode::CounterClockwise));
    device.setRenderState(RenderState::Ambient, 0x006F6F6Fu);
    device.setTextureStageState(0, TextureStageState::ColorOp, stateValue(TextureOp::Modulate));
    device.setTextureStageState(0, TextureStageState::ColorArg1, stateValue(TextureArg::Texture));
    device.setTextureStageState(0, TextureStageState::ColorArg2, stateValue(TextureArg::Diffuse));
    device.setTransform(TransformKind::View, lookAtLeftHanded({0, 100, 0}, {0, 0, 0}, {0, 0, 1}));
    device.setTransform(TransformKind::Projection, orthoLeftHanded(100, 100, 1, 1000));
    Light light;
    light.type = LightType::Directional;
    light.diffuse = {1, 1, 1, 1};
    light.direction = normalize({-1, -1, -1});
    light.range = 1000;
    device.setLight(0, light);
    device.lightEnable(0, true);
}

TEST(GameVideoBackground, TheVideoShowsOnFourCopiesThatFillTheField)
{
    Service<ImageCodec>::install(std::make_unique<real::StbImageCodec>());
    Service<MeshCodec>::install(std::make_unique<real::AssimpMeshCodec>());
    Service<window::WindowSystem>::install(std::make_unique<fake::FakeWindowSystem>());
    real::registerVideoFilters();
    {
        testsupport::GlTestContext context;
        ASSERT_TRUE(context.ok()) << context.error();
        testsupport::GlTestDevice device{context};
        ASSERT_TRUE(device.ready());
        setBackgroundState(device);
        device.clear(0, 0xFF000000u, 1.0f, 0);

        Mesh background(&device, MEDIA + "Model/bg1.x");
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
    Service<MeshCodec>::uninstall();
    Service<ImageCodec>::uninstall();
}

} // namespace
