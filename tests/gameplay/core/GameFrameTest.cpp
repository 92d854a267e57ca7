// The Game's frame: the device states it sets, the boss gauge and the heads-up display.
#include "platform/gfx/DeviceState.h"
#include "support/GameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace gfx = platform::gfx;

namespace {

// The bounding box of one draw in screen coordinates, with the colour of its first vertex.
struct Quad {
    float left, top, right, bottom;
    std::uint32_t colour;
};

Quad quadOf(const platform::fake::DrawRecord& draw)
{
    // The box starts inside out, so the first vertex replaces all four sides. A draw without
    // vertices keeps these extremes and gets colour 0.
    Quad quad{1e9f, 1e9f, -1e9f, -1e9f, draw.vertices.empty() ? 0u : draw.vertices[0].colour};
    for (const auto& v : draw.vertices) {
        quad.left = std::min(quad.left, v.x);
        quad.top = std::min(quad.top, v.y);
        quad.right = std::max(quad.right, v.x);
        quad.bottom = std::max(quad.bottom, v.y);
    }
    return quad;
}

// The screen quads drawn with the texture bound (null: plain rectangles).
std::vector<Quad> quadsWith(const platform::fake::FakeDevice& device, const gfx::Texture* texture)
{
    std::vector<Quad> quads;
    for (const auto& draw : device.draws()) {
        if (draw.screenSpace && draw.state.stages[0].texture == texture) {
            quads.push_back(quadOf(draw));
        }
    }
    return quads;
}

// Finds rectangles by their stage 0 colour operation instead of by texture, so the result does not
// depend on which texture is bound.
std::vector<Quad> plainRectangles(const platform::fake::FakeDevice& device)
{
    std::vector<Quad> quads;
    for (const auto& draw : device.draws()) {
        if (draw.screenSpace &&
            draw.state.stageState(0, gfx::TextureStageState::ColorOp) == gfx::stateValue(gfx::TextureOp::SelectArg2)) {
            quads.push_back(quadOf(draw));
        }
    }
    return quads;
}

} // namespace

TEST(GameFrame, OneShipIconPerSpareLife)
{
    struct Case {
        int lives;
        std::vector<float> iconX;
    };
    // One life is the ship in play, so the row holds one icon fewer than the lives: 3 lives give
    // icons at 500 and 532, 32 apart. Zero lives must give an empty row, not a count of minus one.
    const Case cases[] = {{1, {}}, {2, {500}}, {3, {500, 532}}, {0, {}}};
    for (const Case& c : cases) {
        test::GameDriver driver;
        driver.game().lives = c.lives;
        // Clearing the log just before the frame leaves only that frame's draws to count; the
        // gauge and text tests do the same.
        driver.device().clearLog();
        driver.frame();
        const auto icons = quadsWith(driver.device(), driver.game().shipTexture->getTexture());
        // Stops here on a wrong count, since the loop below indexes the expected positions by
        // icon.
        ASSERT_EQ(icons.size(), c.iconX.size()) << c.lives << " lives";
        for (std::size_t i = 0; i < icons.size(); ++i) {
            EXPECT_EQ(icons[i].left, c.iconX[i]);
            EXPECT_EQ(icons[i].top, 0.0f);
            EXPECT_EQ(icons[i].colour, 0xFFFFFFFFu);
        }
    }
}

TEST(GameFrame, TheGaugeSpansTheBackBufferHeight)
{
    test::GameDriver driver;
    driver.game().setBossGauge(0.5f);
    driver.device().clearLog();
    driver.frame();
    const auto rectangles = plainRectangles(driver.device());
    // Only a minimum is asked for: the checks use the first two rectangles, and others may follow
    // them.
    ASSERT_GE(rectangles.size(), 2u);
    // The grey shadow first, then the red bar, each 240 wide at gauge 0.5.
    EXPECT_EQ(rectangles[0].left, 2.0f);
    EXPECT_EQ(rectangles[0].top, 10.0f);
    EXPECT_EQ(rectangles[0].right, 242.0f);
    EXPECT_EQ(rectangles[0].bottom, 14.0f);
    EXPECT_EQ(rectangles[0].colour, 0x80404040u);
    // The bar has the shadow's size, 240 by 4, but sits 2 pixels further left and up. Coming
    // second, it is drawn over the shadow.
    EXPECT_EQ(rectangles[1].left, 0.0f);
    EXPECT_EQ(rectangles[1].top, 8.0f);
    EXPECT_EQ(rectangles[1].right, 240.0f);
    EXPECT_EQ(rectangles[1].bottom, 12.0f);
    EXPECT_EQ(rectangles[1].colour, 0xFFFF0000u);
}

TEST(GameFrame, TheHeadsUpDisplayDrawsItsTextsWhereTheyBelong)
{
    test::GameDriver driver;
    driver.game().score->setInt(12);
    driver.device().clearLog();
    driver.frame();
    // Each character is its own quad, and the font texture picks them out from the icons and
    // rectangles. The minimum of 28 checked below leaves out "HIGH SCORE", whose count depends on
    // how its space is handled.
    const auto glyphs = quadsWith(driver.device(), driver.game().font->getTexture()->getTexture());
    // "1P" with its shadow (4), 12 score digits, "HIGH SCORE" with its shadow (20,
    // the space included or not), 12 high-score digits.
    ASSERT_GE(glyphs.size(), 4u + 12u + 12u);
    // The shadow of "1P" first, 2 pixels off, then its text at the corner.
    EXPECT_EQ(glyphs[0].left, 2.0f);
    EXPECT_EQ(glyphs[0].top, 2.0f);
    EXPECT_EQ(glyphs[0].colour, 0x80000000u);
    // Looks for a glyph by its exact corner and colour anywhere in the list, so the checks below
    // do not depend on drawing order or on the number of quads in between. Exact float comparison
    // works here because the positions are whole pixels.
    const auto at = [&](float x, float y, std::uint32_t colour) {
        return std::any_of(glyphs.begin(), glyphs.end(),
                           [&](const Quad& q) { return q.left == x && q.top == y && q.colour == colour; });
    };
    EXPECT_TRUE(at(0, 0, 0xFFFFFFFFu));
    EXPECT_TRUE(at(50, 0, 0xFFFFFFFFu));
    EXPECT_TRUE(at(202, 2, 0xFFFFFFFFu)); // the white shadow of "HIGH SCORE"
    // The text itself lies 2 pixels up and left of its shadow and has colour 0 with alpha 0, yet
    // its quads are still submitted.
    EXPECT_TRUE(at(200, 0, 0x00000000u));
    EXPECT_TRUE(at(328, 0, 0xFFFFFFFFu));
}

TEST(GameFrame, RestoreSetsTheGamesStatesCameraAndLight)
{
    test::GameDriver driver;
    // No tick or frame has run yet, so these are the states left by building the driver.
    const gfx::DeviceState& state = driver.device().state();
    using RS = gfx::RenderState;
    EXPECT_EQ(state.renderState(RS::AlphaBlendEnable), 1u);
    EXPECT_EQ(state.renderState(RS::DestBlend), gfx::stateValue(gfx::Blend::InvSrcAlpha));
    EXPECT_EQ(state.renderState(RS::CullMode), gfx::stateValue(gfx::CullMode::CounterClockwise));
    EXPECT_EQ(state.renderState(RS::Ambient), 0x006F6F6Fu);
    // With GreaterEqual, a reference of 1 lets through any alpha from 1 upwards; a pixel fails the
    // alpha test only when its alpha is 0.
    EXPECT_EQ(state.renderState(RS::AlphaRef), 1u);
    EXPECT_EQ(state.renderState(RS::AlphaFunc), gfx::stateValue(gfx::CompareFunc::GreaterEqual));
    EXPECT_EQ(state.renderState(RS::Lighting), 1u);
    EXPECT_EQ(state.renderState(RS::DitherEnable), 0u);
    EXPECT_TRUE(state.lights[0].enabled);
    EXPECT_EQ(state.lights[0].light.type, gfx::LightType::Directional);
    // A field point (x, y) at depth d is the world point (x, d, -y): (50, 0, -50) is the
    // bottom-right corner of the screen.
    const gfx::Matrix viewProjection =
        state.transform(gfx::TransformKind::View) * state.transform(gfx::TransformKind::Projection);
    // Multiplies the row vector (50, 0, -50, 1) by the first column of the matrix, with row 3
    // adding the translation; y uses the second column. There is no division by w, so the
    // comparison relies on a projection that leaves w at 1.
    const float x = 50 * viewProjection.m[0][0] + 0 * viewProjection.m[1][0] + -50 * viewProjection.m[2][0] +
                    viewProjection.m[3][0];
    const float y = 50 * viewProjection.m[0][1] + 0 * viewProjection.m[1][1] + -50 * viewProjection.m[2][1] +
                    viewProjection.m[3][1];
    EXPECT_NEAR(x, 1.0f, 1e-5f);
    // Clip space has y pointing up, so the bottom edge is -1 although the field's own y grows
    // downwards.
    EXPECT_NEAR(y, -1.0f, 1e-5f);
}
