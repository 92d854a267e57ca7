// Shared set-up of the drawing tests on the GL renderer: the real image and .x decoders,
// an off-screen 640 x 480 target cleared to black, and the game's states, camera and light.
#pragma once

#include "GameDrawingState.h"
#include "GlTestDevice.h"
#include "platform/Service.h"
#include "platform/assimp/AssimpMeshCodec.h"
#include "platform/stb/StbImageCodec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testsupport {

// The game's data folder and the charset of its font.
inline const std::string MEDIA = std::string(VALMORET_SOURCE_DIR) + "/data/Media/";
inline const std::string CHARSET = "0123456789@?{}ABCDEFGHIJKLMNOPQRSTUVWXYZ=.";

// Red + green + blue of a pixel.
inline int brightness(std::uint32_t argb)
{
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
}

class GlDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Service<platform::gfx::ImageCodec>::install(std::make_unique<platform::real::StbImageCodec>());
        platform::Service<platform::gfx::MeshCodec>::install(std::make_unique<platform::real::AssimpMeshCodec>());
        ASSERT_TRUE(context.ok()) << context.error();
        ASSERT_TRUE(device.ready());
        setGameState(device);
        device.clear(0, 0xFF000000u, 1.0f, 0);
    }

    void TearDown() override
    {
        platform::Service<platform::gfx::ImageCodec>::uninstall();
        platform::Service<platform::gfx::MeshCodec>::uninstall();
    }

    GlTestContext context;
    GlTestDevice device{context};
};

} // namespace testsupport
