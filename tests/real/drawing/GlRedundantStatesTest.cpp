// Which states a screen draw goes without: the game's full-screen opaque picture drops
// blending, the alpha test and the depth test (its depth writes become a clear) and
// paints the whole viewport; each condition that could let a state change a pixel
// keeps that state.
#include "GameDrawingState.h"
#include "platform/com/Ref.h"
#include "platform/fake/FakeGraphics.h"
#include "platform/gl/GlFixedFunctionShader.h"
#include "platform/gl/GlRedundantStates.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace platform::gfx;
using platform::real::RedundantStates;
using platform::real::RESTART_INDEX;

struct Draw {
    DeviceState state = testsupport::gameDeviceState();
    std::vector<ScreenVertex> vertices;
    std::vector<std::uint32_t> indices{0, 1, 2, 3};
    bool textureOpaque = true;
};

std::vector<ScreenVertex> rectangle(float x, float y, float w, float h, Color colour = 0xFFFFFFFFu, float z = 0,
                                    float rhw = 1)
{
    return {{x, y, z, rhw, colour, 0, 0},
            {x + w, y, z, rhw, colour, 1, 0},
            {x, y + h, z, rhw, colour, 0, 1},
            {x + w, y + h, z, rhw, colour, 1, 1}};
}

struct Case {
    std::string name;
    std::function<void(Draw&)> change;
    RedundantStates expected;
};

std::string describe(const RedundantStates& r)
{
    return "blend " + std::to_string(r.blend) + ", alpha test " + std::to_string(r.alphaTest) + ", depth test " +
           std::to_string(r.depthTest) + ", depth writes as a clear " + std::to_string(r.depthWritesAsClear) +
           ", paints the viewport " + std::to_string(r.paintsViewport);
}

TEST(RedundantStates, KeepEveryStateThatCouldChangeAPixel)
{
    const auto texture = platform::com::Ref<Texture>::adopt(
        new platform::fake::FakeTexture(4, 4, 1, usage::NONE, Format::A8R8G8B8, Pool::Managed));
    using RS = RenderState;
    const RedundantStates all{true, true, true, true, true};
    const RedundantStates opaqueOnly{true, true, false, false, false};
    const RedundantStates none{};
    const std::vector<Case> cases = {
        {"the game's full-screen opaque picture", [](Draw&) {}, all},
        {"a vertex alpha below 255", [](Draw& d) { d.vertices[2].colour = 0xFEFFFFFFu; }, none},
        {"a texel below alpha 1", [](Draw& d) { d.textureOpaque = false; }, none},
        {"linear minification",
         [](Draw& d) { d.state.setSamplerState(0, SamplerState::MinFilter, stateValue(TextureFilter::Linear)); }, none},
        {"linear mip filtering",
         [](Draw& d) { d.state.setSamplerState(0, SamplerState::MipFilter, stateValue(TextureFilter::Linear)); }, none},
        {"alpha from the diffuse colour alone",
         [](Draw& d) {
             d.state.setStageState(0, TextureStageState::AlphaOp, stateValue(TextureOp::SelectArg2));
             d.textureOpaque = false;
         },
         all},
        {"alpha from the texture alone",
         [](Draw& d) {
             d.state.setStageState(0, TextureStageState::AlphaOp, stateValue(TextureOp::SelectArg1));
             d.vertices[0].colour = 0x10FFFFFFu;
         },
         all},
        {"no texture: white",
         [](Draw& d) {
             d.state.stages[0].texture = nullptr;
             d.textureOpaque = false;
         },
         all},
        {"an alpha test that 255 fails",
         [](Draw& d) { d.state.setRenderState(RS::AlphaFunc, stateValue(CompareFunc::Less)); },
         {true, false, false, false, false}},
        {"translucent with the alpha test off: every fragment still writes depth 0",
         [](Draw& d) {
             d.state.setRenderState(RS::AlphaTestEnable, 0);
             d.vertices[1].colour = 0x80FFFFFFu;
         },
         {false, false, true, true, false}},
        {"translucent, unblended, with the alpha test off",
         [](Draw& d) {
             d.state.setRenderState(RS::AlphaTestEnable, 0);
             d.state.setRenderState(RS::AlphaBlendEnable, 0);
             d.vertices[1].colour = 0x80FFFFFFu;
         },
         {false, false, true, true, true}},
        {"blending onto the destination",
         [](Draw& d) { d.state.setRenderState(RS::DestBlend, stateValue(Blend::One)); },
         {false, true, true, true, false}},
        {"not at depth 0", [](Draw& d) { d.vertices = rectangle(0, 0, 640, 480, 0xFFFFFFFFu, 0.5f); }, opaqueOnly},
        {"w other than 1", [](Draw& d) { d.vertices = rectangle(0, 0, 640, 480, 0xFFFFFFFFu, 0, 0.5f); }, none},
        {"rhw 0, drawn at w 1", [](Draw& d) { d.vertices = rectangle(0, 0, 640, 480, 0xFFFFFFFFu, 0, 0); }, all},
        {"depth writes off, partly covering",
         [](Draw& d) {
             d.state.setRenderState(RS::ZWriteEnable, 0);
             d.vertices = rectangle(10, 10, 20, 20);
         },
         {true, true, true, false, false}},
        {"a depth test depth 0 can fail",
         [](Draw& d) { d.state.setRenderState(RS::ZFunc, stateValue(CompareFunc::Less)); }, opaqueOnly},
        {"a depth test depth 0 passes only on 0",
         [](Draw& d) { d.state.setRenderState(RS::ZFunc, stateValue(CompareFunc::GreaterEqual)); }, opaqueOnly},
        {"an Always depth test", [](Draw& d) { d.state.setRenderState(RS::ZFunc, stateValue(CompareFunc::Always)); },
         all},
        {"a viewport from depth 0.25", [](Draw& d) { d.state.viewport.minZ = 0.25f; }, opaqueOnly},
        {"partly covering", [](Draw& d) { d.vertices = rectangle(0, 0, 320, 480); }, opaqueOnly},
        {"beyond the viewport on every side", [](Draw& d) { d.vertices = rectangle(-10, -10, 700, 500); }, all},
        {"covering a smaller viewport exactly",
         [](Draw& d) {
             d.state.viewport = {160, 120, 320, 240, 0.0f, 1.0f};
             d.vertices = rectangle(160, 120, 320, 240);
         },
         all},
        {"a smaller viewport left uncovered by a pixel",
         [](Draw& d) {
             d.state.viewport = {160, 120, 320, 240, 0.0f, 1.0f};
             d.vertices = rectangle(161, 120, 319, 240);
         },
         opaqueOnly},
        {"culled", [](Draw& d) { d.state.setRenderState(RS::CullMode, stateValue(CullMode::Clockwise)); }, opaqueOnly},
        {"front-facing the other way round, culling off",
         [](Draw& d) {
             d.state.setRenderState(RS::CullMode, stateValue(CullMode::None));
             std::swap(d.vertices[1], d.vertices[2]);
         },
         all},
        {"wireframe", [](Draw& d) { d.state.setRenderState(RS::FillMode, stateValue(FillMode::Wireframe)); },
         opaqueOnly},
        {"corners not in strip order",
         [](Draw& d) { d.vertices = {d.vertices[0], d.vertices[1], d.vertices[3], d.vertices[2]}; }, opaqueOnly},
        {"two strips in one draw",
         [](Draw& d) {
             d.vertices.insert(d.vertices.end(), d.vertices.begin(), d.vertices.end());
             d.indices = {0, 1, 2, 3, RESTART_INDEX, 4, 5, 6, 7};
         },
         opaqueOnly},
        {"no depth test to drop", [](Draw& d) { d.state.setRenderState(RS::ZEnable, 0); },
         {true, true, false, false, true}},
        {"no depth test, not at depth 0",
         [](Draw& d) {
             d.state.setRenderState(RS::ZEnable, 0);
             d.vertices = rectangle(0, 0, 640, 480, 0xFFFFFFFFu, 0.5f);
         },
         opaqueOnly},
        {"an index beyond the vertices", [](Draw& d) { d.indices = {0, 1, 2, 9}; }, none},
    };
    for (const Case& c : cases) {
        Draw draw;
        draw.state.stages[0].texture = texture.get();
        draw.vertices = rectangle(0, 0, 640, 480);
        c.change(draw);
        const RedundantStates got = platform::real::redundantStates(
            draw.state, draw.vertices.data(), static_cast<std::uint32_t>(draw.vertices.size()), draw.indices.data(),
            static_cast<std::uint32_t>(draw.indices.size()), draw.textureOpaque);
        EXPECT_EQ(describe(got), describe(c.expected)) << c.name;
    }
}

// The diffuse colour is taken as the constant 1 only when interpolating it could give nothing else.
TEST(RedundantStates, WhiteDiffuseOnlyForOpaqueWhiteVerticesAtUnitW)
{
    const DeviceState state = testsupport::gameDeviceState();
    struct WhiteCase {
        std::string name;
        std::vector<ScreenVertex> vertices;
        bool white;
    };
    std::vector<ScreenVertex> oneGrey = rectangle(0, 0, 10, 10);
    oneGrey[3].colour = 0xFFFFFFFEu;
    std::vector<ScreenVertex> oneTranslucent = rectangle(0, 0, 10, 10);
    oneTranslucent[0].colour = 0xFEFFFFFFu;
    const std::vector<WhiteCase> cases = {
        {"opaque white", rectangle(5, 5, 10, 10), true},
        {"opaque white at rhw 0", rectangle(5, 5, 10, 10, 0xFFFFFFFFu, 0, 0), true},
        {"opaque white deeper down", rectangle(5, 5, 10, 10, 0xFFFFFFFFu, 0.5f), true},
        {"one vertex not white", oneGrey, false},
        {"one vertex translucent", oneTranslucent, false},
        {"w other than 1", rectangle(5, 5, 10, 10, 0xFFFFFFFFu, 0, 0.5f), false},
    };
    const std::uint32_t indices[4] = {0, 1, 2, 3};
    for (const WhiteCase& c : cases) {
        const RedundantStates got = platform::real::redundantStates(
            state, c.vertices.data(), static_cast<std::uint32_t>(c.vertices.size()), indices, 4, false);
        EXPECT_EQ(got.whiteDiffuse, c.white) << c.name;
    }
}

} // namespace
