// Textures and screen quads on the fake device: sizes, quad corners, stage-0 settings.
#include "DrawingTestBase.h"
#include "framework/drawing/ScreenQuad.h"
#include "framework/drawing/Texture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace platform::gfx;
using platform::fake::DrawRecord;

// Checks the framework's Texture, drawRect and drawQuad through the vertices and stage settings
// that the fake device records with a draw. Textures come from picture files, or are created empty
// as render targets. The tests separate three kinds of draw: a texture draw sets up stage 0 for
// modulation, a rectangle switches the stage to the plain vertex colour, and a bare quad leaves
// the stage as it finds it. Since stage state persists on the device, what one draw leaves behind
// matters to the next.
class TextureTest : public DrawingTest {};

// Expected corners are listed top left, top right, bottom left, bottom right, the order in which
// the quad's vertices are recorded.
struct Corner {
    float x, y, u, v;
};

// The array reference makes the compiler insist on exactly four corners. z = 0 and rhw = 1 are
// expected throughout, and one colour is shared by the four vertices. A failed ASSERT ends this
// helper, not the calling test.
void expectCorners(const DrawRecord& draw, const Corner (&expected)[4], Color colour)
{
    ASSERT_TRUE(draw.screenSpace);
    ASSERT_EQ(draw.vertices.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ScreenVertex& v = draw.vertices[i];
        EXPECT_FLOAT_EQ(v.x, expected[i].x);
        EXPECT_FLOAT_EQ(v.y, expected[i].y);
        EXPECT_FLOAT_EQ(v.z, 0.0f);
        EXPECT_FLOAT_EQ(v.rhw, 1.0f);
        EXPECT_EQ(v.colour, colour);
        EXPECT_FLOAT_EQ(v.u, expected[i].u);
        EXPECT_FLOAT_EQ(v.v, expected[i].v);
    }
}

struct StageCase {
    TextureStageState state;
    std::uint32_t value;
};

// Checks just the listed states, against the stage as it was at the time of that draw, so later
// calls do not disturb the result.
void expectStage(const DrawRecord& draw, const std::vector<StageCase>& cases)
{
    for (const StageCase& c : cases)
        EXPECT_EQ(draw.state.stageState(0, c.state), c.value) << static_cast<int>(c.state);
}

// Texel times vertex colour, for colour and alpha alike; a white vertex colour therefore shows the
// picture unchanged.
const std::vector<StageCase> MODULATE_STAGE = {
    {TextureStageState::ColorOp, stateValue(TextureOp::Modulate)},
    {TextureStageState::ColorArg1, stateValue(TextureArg::Texture)},
    {TextureStageState::ColorArg2, stateValue(TextureArg::Diffuse)},
    {TextureStageState::AlphaOp, stateValue(TextureOp::Modulate)},
    {TextureStageState::AlphaArg1, stateValue(TextureArg::Texture)},
    {TextureStageState::AlphaArg2, stateValue(TextureArg::Diffuse)},
};

TEST_F(TextureTest, ImageKeepsItsOwnSizeOnALargerSurface)
{
    ::Texture texture(device.get(), addImageFile("title.png", 100, 50), nullptr);
    ASSERT_NE(texture.getTexture(), nullptr);
    EXPECT_EQ(texture.getImageWidth(), 100);
    EXPECT_EQ(texture.getImageHeight(), 50);
    // Each side grows to the next power of two: 100 to 128 and 50 to 64. The image size is kept
    // apart because drawing uses it.
    EXPECT_EQ(texture.getSurfaceWidth(), 128);
    EXPECT_EQ(texture.getSurfaceHeight(), 64);
    // Managed, full chain, 32 bits with alpha.
    SurfaceDesc desc;
    ASSERT_TRUE(texture.getTexture()->getLevelDesc(0, desc));
    EXPECT_EQ(desc.pool, Pool::Managed);
    EXPECT_EQ(desc.format, Format::A8R8G8B8);
    // The chain halves 128 down to 1: 128, 64, 32, 16, 8, 4, 2, 1, which makes 8 levels.
    EXPECT_EQ(texture.getTexture()->levelCount(), 8u);

    // The whole image from (10, 20) to (110, 70).
    texture.drawAt(10, 20, 0xFFFFFFFFu);
    ASSERT_EQ(draws().size(), 1u);
    // The quad is 100 x 50, the image size, while u and v run to 1, across the whole surface. With
    // the surface size the right edge would be at 138 instead of 110.
    expectCorners(draws()[0], {{10, 20, 0, 0}, {110, 20, 1, 0}, {10, 70, 0, 1}, {110, 70, 1, 1}}, 0xFFFFFFFFu);
    expectStage(draws()[0], MODULATE_STAGE);
    EXPECT_EQ(draws()[0].state.stages[0].texture, texture.getTexture());
}

TEST_F(TextureTest, DrawShowsThePartOfTheTextureAsked)
{
    ::Texture texture(device.get(), addImageFile("a.png", 64, 64), nullptr);
    // The texture arguments are a start and an extent, not two corners: u starts at 0.5 and spans
    // 0.5, so the right edge is at 1.
    texture.draw(0, 0, 640, 480, 0.5f, 0, 0.5f, 1, 0x80FF0000u);
    ASSERT_EQ(draws().size(), 1u);
    expectCorners(draws()[0], {{0, 0, 0.5f, 0}, {640, 0, 1, 0}, {0, 480, 0.5f, 1}, {640, 480, 1, 1}}, 0x80FF0000u);
}

TEST_F(TextureTest, MissingFileLeavesNoTextureAndDrawsAQuadOfNoSize)
{
    // An absent file and a folder, neither of which can be read as a picture.
    const std::string paths[] = {folder.file("missing.png"), folder.path()};
    for (const std::string& path : paths) {
        device->clearLog();
        ::Texture texture(device.get(), path, nullptr);
        EXPECT_EQ(texture.getTexture(), nullptr);
        EXPECT_EQ(texture.getImageWidth(), 0);
        EXPECT_EQ(texture.getImageHeight(), 0);
        EXPECT_EQ(texture.getSurfaceWidth(), 0);
        EXPECT_EQ(texture.getSurfaceHeight(), 0);
        // The draw is still issued. With an image size of 0 x 0 all four corners fall on (10, 20),
        // though u and v still differ.
        texture.drawAt(10, 20, 0xFFFFFFFFu);
        ASSERT_EQ(draws().size(), 1u);
        expectCorners(draws()[0], {{10, 20, 0, 0}, {10, 20, 1, 0}, {10, 20, 0, 1}, {10, 20, 1, 1}}, 0xFFFFFFFFu);
        // Null is bound explicitly, so a texture from an earlier draw does not remain in the
        // stage.
        EXPECT_EQ(draws()[0].state.stages[0].texture, nullptr);
    }
}

TEST_F(TextureTest, DamagedFileLeavesNoTexture)
{
    // The file exists, but no picture was registered with the fake decoder for these bytes.
    folder.write("broken.png", "\x89PNG broken");
    ::Texture texture(device.get(), folder.file("broken.png"), nullptr);
    EXPECT_EQ(texture.getTexture(), nullptr);
    EXPECT_EQ(texture.getImageWidth(), 0);
}

TEST_F(TextureTest, RectSelectsTheColourAndLeavesTheTextureBound)
{
    ::Texture texture(device.get(), addImageFile("a.png", 64, 64), nullptr);
    texture.drawAt(0, 0, 0xFFFFFFFFu);
    // Position and size, not two corners: 5 + 30 = 35 and 6 + 40 = 46.
    drawRect(device.get(), 5, 6, 30, 40, 0x80FF0000u);
    ASSERT_EQ(draws().size(), 2u);
    const DrawRecord& rect = draws()[1];
    expectCorners(rect, {{5, 6, 0, 0}, {35, 6, 0, 0}, {5, 46, 0, 0}, {35, 46, 0, 0}}, 0x80FF0000u);
    // SelectArg2 passes the vertex colour through, so the texture still bound has no effect on the
    // rectangle.
    expectStage(rect, {
                          {TextureStageState::ColorOp, stateValue(TextureOp::SelectArg2)},
                          {TextureStageState::ColorArg2, stateValue(TextureArg::Diffuse)},
                          {TextureStageState::AlphaOp, stateValue(TextureOp::SelectArg2)},
                          {TextureStageState::AlphaArg2, stateValue(TextureArg::Diffuse)},
                          // The first arguments stay as the texture draw left them.
                          {TextureStageState::ColorArg1, stateValue(TextureArg::Texture)},
                          {TextureStageState::AlphaArg1, stateValue(TextureArg::Texture)},
                      });
    EXPECT_EQ(rect.state.stages[0].texture, texture.getTexture());

    // A texture draw after the rectangle brings modulation back.
    texture.drawAt(0, 0, 0xFFFFFFFFu);
    expectStage(draws()[2], MODULATE_STAGE);
}

// The caller has to prepare the stage and texture before drawQuad, as the quad takes whatever is
// set.
TEST_F(TextureTest, QuadSetsNoStageState)
{
    drawQuad(device.get(), 0, 0, 640, 480, 0, 0, 1, 1, 0xFF00FF00u);
    EXPECT_EQ(device->count(platform::fake::DeviceCallKind::SetTextureStageState), 0u);
    EXPECT_EQ(device->count(platform::fake::DeviceCallKind::SetTexture), 0u);
    ASSERT_EQ(draws().size(), 1u);
    expectCorners(draws()[0], {{0, 0, 0, 0}, {640, 0, 1, 0}, {0, 480, 0, 1}, {640, 480, 1, 1}}, 0xFF00FF00u);
}

// A render target has no picture behind it, so image size and surface size are both the size asked
// for, with a single level.
TEST_F(TextureTest, RenderTargetHasTheGivenSize)
{
    ::Texture texture(device.get(), 256, 128);
    ASSERT_NE(texture.getTexture(), nullptr);
    SurfaceDesc desc;
    ASSERT_TRUE(texture.getTexture()->getLevelDesc(0, desc));
    EXPECT_EQ(desc.width, 256u);
    EXPECT_EQ(desc.height, 128u);
    EXPECT_EQ(desc.usage, usage::RENDER_TARGET);
    EXPECT_EQ(desc.pool, Pool::Default);
    EXPECT_EQ(desc.format, Format::A8R8G8B8);
    EXPECT_EQ(texture.getTexture()->levelCount(), 1u);
    EXPECT_EQ(texture.getImageWidth(), 256);
    EXPECT_EQ(texture.getImageHeight(), 128);
    EXPECT_EQ(texture.getSurfaceWidth(), 256);
    EXPECT_EQ(texture.getSurfaceHeight(), 128);
}

// A 4 x 2 texture has the levels 4 x 2, 2 x 1 and 1 x 1. The channels are rounded to the nearest
// byte: alpha 0.25 * 255 = 63.75 becomes 0x40, and green 127.5 becomes 0x80.
TEST_F(TextureTest, FillSetsEveryTexelOfEveryLevel)
{
    ::Texture texture(device.get(), addImageFile("a.png", 4, 2, 0xFF000000u), nullptr);
    texture.fill({1.0f, 0.5f, 0.0f, 0.25f});
    // The downcast reaches the fake's texel bytes; it holds because the device of these tests is
    // the fake one.
    auto* fake = static_cast<platform::fake::FakeTexture*>(texture.getTexture());
    ASSERT_EQ(fake->levelCount(), 3u);
    for (std::uint32_t level = 0; level < fake->levelCount(); ++level) {
        const std::vector<std::uint8_t>& bytes = fake->texels(level);
        // Without this an empty level would pass, as the loop below would not run.
        ASSERT_FALSE(bytes.empty());
        for (std::size_t i = 0; i < bytes.size(); i += 4) {
            std::uint32_t texel = 0;
            std::memcpy(&texel, bytes.data() + i, 4);
            ASSERT_EQ(texel, 0x40FF8000u) << "level " << level << " byte " << i;
        }
    }
}

} // namespace
