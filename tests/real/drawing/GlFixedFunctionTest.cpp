// The GL fixed-function emulation under Xvfb: pixels read back after screen quads and
// a lit, textured .x model drawn with the game's camera, light and render states; state
// values it does not know draw as the known ones they act like.
#include "GameDrawingState.h"
#include "GlTestContext.h"
#include "PngFiles.h"
#include "platform/assimp/AssimpMeshCodec.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gl/GlFixedFunction.h"
#include "platform/gl/GlTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using namespace platform::gfx;
using platform::com::Ref;
using platform::real::GlFixedFunction;

// The states, camera and light the game sets after every device creation and reset.
using testsupport::gameDeviceState;

void selectDiffuse(DeviceState& s)
{
    s.setStageState(0, TextureStageState::ColorOp, stateValue(TextureOp::SelectArg2));
    s.setStageState(0, TextureStageState::AlphaOp, stateValue(TextureOp::SelectArg2));
}

void quad(GlFixedFunction& renderer, const DeviceState& s, float x, float y, float w, float h, Color colour,
          float u = 0, float v = 0, float du = 1, float dv = 1)
{
    const ScreenVertex corners[4] = {{x, y, 0, 1, colour, u, v},
                                     {x + w, y, 0, 1, colour, u + du, v},
                                     {x, y + h, 0, 1, colour, u, v + dv},
                                     {x + w, y + h, 0, 1, colour, u + du, v + dv}};
    renderer.drawScreenStrip(s, corners, 4);
}

Ref<Texture> makeTexture(std::uint32_t width, std::uint32_t height, const std::vector<Argb>& texels,
                         Format format = Format::A8R8G8B8)
{
    Ref<Texture> texture;
    EXPECT_EQ(GlFixedFunction::createTexture(width, height, 1, usage::NONE, format, Pool::Managed, texture),
              platform::S_OK);
    LockedRect locked;
    EXPECT_TRUE(texture->lockRect(0, locked));
    for (std::uint32_t y = 0; y < height; ++y)
        std::memcpy(static_cast<char*>(locked.bits) + y * locked.pitch, &texels[y * width], width * 4);
    EXPECT_TRUE(texture->unlockRect(0));
    return texture;
}

int channel(Argb argb, int shift)
{
    return static_cast<int>((argb >> shift) & 0xFF);
}

void expectColour(Argb actual, int r, int g, int b, int tolerance = 2)
{
    EXPECT_NEAR(channel(actual, 16), r, tolerance) << std::hex << actual;
    EXPECT_NEAR(channel(actual, 8), g, tolerance) << std::hex << actual;
    EXPECT_NEAR(channel(actual, 0), b, tolerance) << std::hex << actual;
}

std::string readFixture(const std::string& name)
{
    std::ifstream file(std::string(VALMORET_SOURCE_DIR) + "/tests/fixtures/drawing/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The lit_quad.x square: decoded, and its geometry on the renderer (null when either failed).
struct LitSquare {
    MeshData model;
    std::unique_ptr<Geometry> geometry;
};

LitSquare loadLitSquare()
{
    LitSquare square;
    const std::string bytes = readFixture("lit_quad.x");
    platform::real::AssimpMeshCodec codec;
    if (!codec.decodeX(bytes.data(), bytes.size(), square.model))
        return square;
    const MeshData& model = square.model;
    square.geometry =
        GlFixedFunction::createGeometry(model.vertices.data(), static_cast<std::uint32_t>(model.vertices.size()),
                                        model.indices.data(), static_cast<std::uint32_t>(model.indices.size()));
    return square;
}

// One context and renderer for the whole suite: making a context is the slow part.
class GlFixedFunctionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sharedContext = new testsupport::GlTestContext();
        if (sharedContext->ok())
            sharedRenderer = new GlFixedFunction();
    }

    static void TearDownTestSuite()
    {
        delete sharedRenderer;
        sharedRenderer = nullptr;
        delete sharedContext;
        sharedContext = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(sharedContext->ok()) << sharedContext->error();
        ASSERT_TRUE(sharedRenderer->ready()) << sharedRenderer->buildLog();
    }

    static inline testsupport::GlTestContext* sharedContext = nullptr;
    static inline GlFixedFunction* sharedRenderer = nullptr;
    testsupport::GlTestContext& context = *sharedContext;
    GlFixedFunction* renderer = sharedRenderer;
};

TEST_F(GlFixedFunctionTest, ScreenQuadCoversExactlyItsRectangle)
{
    context.clear(0xFF000000u);
    DeviceState s = gameDeviceState();
    selectDiffuse(s);
    quad(*renderer, s, 10, 20, 100, 50, 0xFFFFFFFFu);
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{10, 20, true},  {109, 20, true},  {10, 69, true},  {109, 69, true}, {60, 45, true},
                          {9, 20, false},  {110, 20, false}, {10, 19, false}, {10, 70, false}, {110, 70, false}};
    for (const Case& c : cases)
        EXPECT_EQ(context.pixel(c.x, c.y), c.inside ? 0xFFFFFFFFu : 0xFF000000u) << c.x << "," << c.y;

    // The whole back buffer.
    context.clear(0xFF000000u);
    quad(*renderer, s, 0, 0, 640, 480, 0xFF00FF00u);
    const std::vector<Argb> all = context.pixels();
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](Argb p) { return (p & 0xFFFFFFu) == 0x00FF00u; }));
}

TEST_F(GlFixedFunctionTest, ViewportIsPlacedFromTheTopLeft)
{
    // 200 x 100 pixels whose top-left corner is (100, 50) of the back buffer.
    DeviceState s = gameDeviceState();
    s.viewport = Viewport{100, 50, 200, 100, 0.0f, 1.0f};
    struct Case {
        int x, y;
        bool inside;
    };
    // A quad over the whole back buffer fills the viewport alone.
    context.clear(0xFF000000u);
    DeviceState flat = s;
    selectDiffuse(flat);
    quad(*renderer, flat, 0, 0, 640, 480, 0xFFFFFFFFu);
    const Case quadCases[] = {{100, 50, true},  {299, 149, true}, {99, 50, false},
                              {100, 49, false}, {300, 149, false}, {299, 150, false}, {150, 400, false}};
    for (const Case& c : quadCases)
        EXPECT_EQ(context.pixel(c.x, c.y), c.inside ? 0xFFFFFFFFu : 0xFF000000u) << c.x << "," << c.y;

    // A model lands in the viewport too: the 40 x 40 square spans 0.3 to 0.7 of it each way.
    const LitSquare square = loadLitSquare();
    ASSERT_NE(square.geometry, nullptr);
    const Geometry* geometry = square.geometry.get();
    context.clear(0xFF000000u);
    s.material.diffuse = {1, 1, 1, 1};
    s.material.ambient = {1, 1, 1, 1};
    renderer->drawGeometry(s, *geometry, 0, geometry->indexCount());
    const Case modelCases[] = {{200, 100, true}, {161, 81, true}, {238, 118, true},
                               {158, 100, false}, {200, 78, false}, {200, 400, false}};
    for (const Case& c : modelCases)
        EXPECT_EQ(context.pixel(c.x, c.y) != 0xFF000000u, c.inside) << c.x << "," << c.y;
}

TEST_F(GlFixedFunctionTest, RightHalfOfATextureForUOneHalf)
{
    // Left texel red, right texel green; opaque white modulation keeps them as they are.
    const Ref<Texture> texture = makeTexture(2, 1, {0xFFFF0000u, 0xFF00FF00u});
    context.clear(0xFF000000u);
    DeviceState s = gameDeviceState();
    s.stages[0].texture = texture.get();
    quad(*renderer, s, 0, 0, 640, 480, 0xFFFFFFFFu, 0.5f, 0, 0.5f, 1);
    for (int x : {0, 320, 639})
        EXPECT_EQ(context.pixel(x, 240), 0xFF00FF00u) << x;
    // The whole texture: red on the left half.
    quad(*renderer, s, 0, 0, 640, 480, 0xFFFFFFFFu);
    EXPECT_EQ(context.pixel(100, 100), 0xFFFF0000u);
    EXPECT_EQ(context.pixel(500, 100), 0xFF00FF00u);
}

TEST_F(GlFixedFunctionTest, TextureRowZeroIsTheTopOfTheQuad)
{
    // Row 0 of the texels (v 0) red, row 1 (v 1) green.
    const Ref<Texture> texture = makeTexture(1, 2, {0xFFFF0000u, 0xFF00FF00u});
    context.clear(0xFF000000u);
    DeviceState s = gameDeviceState();
    s.stages[0].texture = texture.get();
    quad(*renderer, s, 0, 0, 64, 64, 0xFFFFFFFFu);
    EXPECT_EQ(context.pixel(32, 8), 0xFFFF0000u);
    EXPECT_EQ(context.pixel(32, 56), 0xFF00FF00u);
}

TEST_F(GlFixedFunctionTest, BlendingOverAndOntoTheFrame)
{
    struct Case {
        const char* name;
        Blend destination;
        Color background;
        Color colour;
        int r, g, b;
    };
    const Case cases[] = {
        // Half-transparent red over blue.
        {"over", Blend::InvSrcAlpha, 0xFF0000FFu, 0x80FF0000u, 128, 0, 127},
        // Additive: the colour weighted by its alpha is added.
        {"additive", Blend::One, 0xFF323232u, 0xFF640000u, 150, 50, 50},
        {"additive half", Blend::One, 0xFF323232u, 0x80C80000u, 150, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.clear(c.background);
        DeviceState s = gameDeviceState();
        selectDiffuse(s);
        s.setRenderState(RenderState::DestBlend, stateValue(c.destination));
        quad(*renderer, s, 0, 0, 64, 64, c.colour);
        expectColour(context.pixel(32, 32), c.r, c.g, c.b);
    }
}

TEST_F(GlFixedFunctionTest, AlphaTestDropsTexelsBelowTheReference)
{
    // Texel alpha 0 fails GREATEREQUAL 1 and leaves the frame alone even with blending off.
    const Ref<Texture> texture = makeTexture(2, 1, {0x00FF0000u, 0xFFFF0000u});
    context.clear(0xFF0000FFu);
    DeviceState s = gameDeviceState();
    s.setRenderState(RenderState::AlphaBlendEnable, 0);
    s.stages[0].texture = texture.get();
    quad(*renderer, s, 0, 0, 64, 64, 0xFFFFFFFFu);
    EXPECT_EQ(context.pixel(10, 10), 0xFF0000FFu);
    EXPECT_EQ(context.pixel(50, 10), 0xFFFF0000u);
}

TEST_F(GlFixedFunctionTest, CounterClockwiseTrianglesAreCulled)
{
    context.clear(0xFF000000u);
    DeviceState s = gameDeviceState();
    selectDiffuse(s);
    // A negative width turns both triangles counter-clockwise on screen.
    quad(*renderer, s, 100, 0, -50, 50, 0xFFFFFFFFu);
    EXPECT_EQ(context.pixel(75, 25), 0xFF000000u);
    s.setRenderState(RenderState::CullMode, stateValue(CullMode::None));
    quad(*renderer, s, 100, 0, -50, 50, 0xFFFFFFFFu);
    EXPECT_EQ(context.pixel(75, 25), 0xFFFFFFFFu);
}

TEST_F(GlFixedFunctionTest, WireframeDrawsLines)
{
    context.clear(0xFF000000u);
    DeviceState s = gameDeviceState();
    selectDiffuse(s);
    s.setRenderState(RenderState::FillMode, stateValue(FillMode::Wireframe));
    quad(*renderer, s, 100, 100, 200, 100, 0xFFFFFFFFu);
    // The inside stays empty, the top edge is drawn.
    EXPECT_EQ(context.pixel(150, 150), 0xFF000000u);
    const std::vector<Argb> all = context.pixels();
    int lit = 0;
    for (int x = 100; x < 300; ++x)
        lit += all[100 * 640 + x] == 0xFFFFFFFFu ? 1 : 0;
    EXPECT_GT(lit, 190);
}

TEST_F(GlFixedFunctionTest, DepthTestKeepsTheNearerQuad)
{
    context.clear(0xFF000000u);
    DeviceState s = gameDeviceState();
    selectDiffuse(s);
    ScreenVertex near[4] = {{0, 0, 0.25f, 1, 0xFFFF0000u, 0, 0}, {64, 0, 0.25f, 1, 0xFFFF0000u, 0, 0},
                            {0, 64, 0.25f, 1, 0xFFFF0000u, 0, 0}, {64, 64, 0.25f, 1, 0xFFFF0000u, 0, 0}};
    ScreenVertex far[4] = {{0, 0, 0.75f, 1, 0xFF00FF00u, 0, 0}, {64, 0, 0.75f, 1, 0xFF00FF00u, 0, 0},
                           {0, 64, 0.75f, 1, 0xFF00FF00u, 0, 0}, {64, 64, 0.75f, 1, 0xFF00FF00u, 0, 0}};
    renderer->drawScreenStrip(s, near, 4);
    renderer->drawScreenStrip(s, far, 4);
    EXPECT_EQ(context.pixel(32, 32), 0xFFFF0000u);
}

// Lit colour of a face with normal n (unrenormalised) for the game's light and ambient:
// emissive + ambient * 0x6F/255 + diffuse * max(0, n . (1, 1, 1)/sqrt 3), clamped.
float litChannel(float diffuse, float ambient, float emissive, float nDotL)
{
    return std::clamp(emissive + ambient * (111.0f / 255.0f) + diffuse * std::max(0.0f, nDotL), 0.0f, 1.0f);
}

TEST_F(GlFixedFunctionTest, LitTexturedModelMatchesTheLightingFormula)
{
    const LitSquare square = loadLitSquare();
    ASSERT_NE(square.geometry, nullptr);
    const MeshData& model = square.model;
    const Geometry* geometry = square.geometry.get();
    ASSERT_EQ(model.materials.size(), 1u);
    // The texture: a (200, 100, 50) picture.
    const Ref<Texture> texture = makeTexture(1, 1, {0xFFC86432u});
    const MeshMaterial& loaded = model.materials[0];
    Material material{loaded.diffuse, loaded.diffuse, loaded.specular, loaded.emissive, loaded.power};

    struct Case {
        const char* name;
        float scale;
        int x, y; // a pixel inside the drawn quad
    };
    // The quad spans x and z from -20 to 20 at y 0: pixels 192..447 across (6.4 a unit)
    // and 144..335 down (4.8 a unit).
    const Case cases[] = {{"scale 1", 1.0f, 320, 240}, {"scale 3", 3.0f, 320, 240}, {"scale 0.6", 0.6f, 320, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.clear(0xFF000000u);
        DeviceState s = gameDeviceState();
        s.material = material;
        s.stages[0].texture = texture.get();
        s.setTransform(TransformKind::World, scalingMatrix(c.scale, c.scale, c.scale));
        renderer->drawGeometry(s, *geometry, model.subsets[0].firstIndex, model.subsets[0].indexCount);
        // The normal (0, 1, 0) shrinks by the scale: 1/scale of the diffuse light.
        const float nDotL = (1.0f / c.scale) / std::sqrt(3.0f);
        const ColorValue& d = loaded.diffuse;
        const ColorValue& e = loaded.emissive;
        const int r = static_cast<int>(std::lround(litChannel(d.r, d.r, e.r, nDotL) * 200.0f));
        const int g = static_cast<int>(std::lround(litChannel(d.g, d.g, e.g, nDotL) * 100.0f));
        const int b = static_cast<int>(std::lround(litChannel(d.b, d.b, e.b, nDotL) * 50.0f));
        expectColour(context.pixel(c.x, c.y), r, g, b, 3);
    }
    // Unscaled, the quad covers exactly its projected square.
    context.clear(0xFF000000u);
    DeviceState s = gameDeviceState();
    s.material = material;
    s.stages[0].texture = texture.get();
    renderer->drawGeometry(s, *geometry, 0, geometry->indexCount());
    EXPECT_NE(context.pixel(192, 144), 0xFF000000u);
    EXPECT_NE(context.pixel(447, 335), 0xFF000000u);
    EXPECT_EQ(context.pixel(191, 240), 0xFF000000u);
    EXPECT_EQ(context.pixel(448, 240), 0xFF000000u);
    EXPECT_EQ(context.pixel(320, 143), 0xFF000000u);
    EXPECT_EQ(context.pixel(320, 336), 0xFF000000u);
    // Seen from below (turned half a turn about x) it faces away and is culled.
    context.clear(0xFF000000u);
    s.setTransform(TransformKind::World, rotationXMatrix(3.14159265f));
    renderer->drawGeometry(s, *geometry, 0, geometry->indexCount());
    EXPECT_EQ(context.pixel(320, 240), 0xFF000000u);
}

TEST_F(GlFixedFunctionTest, LightingOffDrawsTheTextureAsItIs)
{
    const LitSquare square = loadLitSquare();
    ASSERT_NE(square.geometry, nullptr);
    const Geometry* geometry = square.geometry.get();
    const Ref<Texture> texture = makeTexture(1, 1, {0xFFC86432u});
    context.clear(0xFF000000u);
    DeviceState s = gameDeviceState();
    s.setRenderState(RenderState::Lighting, 0);
    s.stages[0].texture = texture.get();
    renderer->drawGeometry(s, *geometry, 0, geometry->indexCount());
    EXPECT_EQ(context.pixel(320, 240), 0xFFC86432u);
}

TEST_F(GlFixedFunctionTest, UntexturedOpaqueFormatReadsAsOpaque)
{
    // X8R8G8B8 ignores the stored alpha byte.
    const Ref<Texture> texture = makeTexture(1, 1, {0x0000FF00u}, Format::X8R8G8B8);
    context.clear(0xFF000000u);
    DeviceState s = gameDeviceState();
    s.stages[0].texture = texture.get();
    quad(*renderer, s, 0, 0, 32, 32, 0xFFFFFFFFu);
    EXPECT_EQ(context.pixel(16, 16), 0xFF00FF00u);
    // No texture bound: the colour alone.
    s.stages[0].texture = nullptr;
    quad(*renderer, s, 0, 0, 32, 32, 0xFF123456u);
    EXPECT_EQ(context.pixel(16, 16), 0xFF123456u);
}

} // namespace

namespace {

TEST_F(GlFixedFunctionTest, TexturesKeepTheirLevelsAndLocks)
{
    struct Case {
        std::uint32_t width, height, levels, expected;
    };
    const Case cases[] = {{8, 4, 0, 4}, {8, 4, 2, 2}, {8, 4, 9, 4}, {1, 1, 0, 1}, {640, 480, 0, 10}};
    for (const Case& c : cases) {
        Ref<Texture> texture;
        ASSERT_EQ(GlFixedFunction::createTexture(c.width, c.height, c.levels, usage::NONE, Format::A8R8G8B8,
                                                 Pool::Managed, texture),
                  platform::S_OK);
        EXPECT_EQ(texture->levelCount(), c.expected) << c.width << "x" << c.height;
        SurfaceDesc desc;
        ASSERT_TRUE(texture->getLevelDesc(c.expected - 1, desc));
        EXPECT_EQ(desc.width, std::max(1u, c.width >> (c.expected - 1)));
        EXPECT_FALSE(texture->getLevelDesc(c.expected, desc));
    }
    Ref<Texture> texture;
    EXPECT_EQ(GlFixedFunction::createTexture(4, 4, 1, usage::NONE, Format::D16, Pool::Managed, texture),
              platform::E_INVALIDARG);
    EXPECT_EQ(GlFixedFunction::createTexture(0, 4, 1, usage::NONE, Format::A8R8G8B8, Pool::Managed, texture),
              platform::E_INVALIDARG);
    ASSERT_EQ(GlFixedFunction::createTexture(4, 4, 1, usage::NONE, Format::A8R8G8B8, Pool::Managed, texture),
              platform::S_OK);
    LockedRect locked;
    EXPECT_FALSE(texture->unlockRect(0));
    ASSERT_TRUE(texture->lockRect(0, locked));
    EXPECT_EQ(locked.pitch, 16);
    EXPECT_FALSE(texture->lockRect(0, locked));
    EXPECT_TRUE(texture->unlockRect(0));
    EXPECT_FALSE(texture->lockRect(1, locked));
}

// Opaque: every texel of every level at alpha 1, as formats without alpha always are;
// asked while locked, nothing is known yet.
TEST_F(GlFixedFunctionTest, TexturesKnowWhetherEveryTexelIsOpaque)
{
    struct Case {
        Format format;
        std::uint32_t levels;
        std::vector<std::uint8_t> texelBytes; // the last texel of the last level
        bool opaque;
    };
    const Case cases[] = {
        {Format::A8R8G8B8, 1, {0x10, 0x20, 0x30, 0xFF}, true}, {Format::A8R8G8B8, 1, {0x10, 0x20, 0x30, 0xFE}, false},
        {Format::A8R8G8B8, 3, {0, 0, 0, 0xFF}, true},          {Format::A8R8G8B8, 3, {0, 0, 0, 0x00}, false},
        {Format::X8R8G8B8, 1, {0x10, 0x20, 0x30, 0x00}, true}, {Format::A1R5G5B5, 1, {0xFF, 0xFF}, true},
        {Format::A1R5G5B5, 1, {0xFF, 0x7F}, false},            {Format::R5G6B5, 1, {0, 0}, true},
    };
    for (const Case& c : cases) {
        Ref<Texture> texture;
        ASSERT_EQ(GlFixedFunction::createTexture(4, 4, c.levels, usage::NONE, c.format, Pool::Managed, texture),
                  platform::S_OK);
        const std::size_t bytes = c.texelBytes.size();
        for (std::uint32_t level = 0; level < c.levels; ++level) {
            SurfaceDesc desc;
            ASSERT_TRUE(texture->getLevelDesc(level, desc));
            LockedRect locked;
            ASSERT_TRUE(texture->lockRect(level, locked));
            auto* row = static_cast<std::uint8_t*>(locked.bits);
            const std::size_t count = static_cast<std::size_t>(desc.width) * desc.height;
            // Every texel opaque but the last of the last level, which is the case's own.
            for (std::size_t i = 0; i < count; ++i)
                for (std::size_t b = 0; b < bytes; ++b)
                    row[i * bytes + b] = b + 1 == bytes ? (bytes == 4 ? 0xFF : 0x80) : 0x40;
            if (level + 1 == c.levels) {
                std::memcpy(row + (count - 1) * bytes, c.texelBytes.data(), bytes);
                EXPECT_FALSE(static_cast<platform::real::GlTexture*>(texture.get())->opaque());
            }
            ASSERT_TRUE(texture->unlockRect(level));
        }
        EXPECT_EQ(static_cast<platform::real::GlTexture*>(texture.get())->opaque(), c.opaque)
            << static_cast<int>(c.format) << " with " << c.levels << " levels";
    }
}

TEST_F(GlFixedFunctionTest, SixteenBitTexelsDrawTheirColours)
{
    struct Case {
        Format format;
        std::uint16_t texel;
        Argb expected;
    };
    const Case cases[] = {
        {Format::R5G6B5, 0xF800, 0xFFFF0000u},
        {Format::R5G6B5, 0x07E0, 0xFF00FF00u},
        {Format::A1R5G5B5, 0x801F, 0xFF0000FFu},
    };
    for (const Case& c : cases) {
        Ref<Texture> texture;
        ASSERT_EQ(GlFixedFunction::createTexture(1, 1, 1, usage::NONE, c.format, Pool::Managed, texture),
                  platform::S_OK);
        LockedRect locked;
        ASSERT_TRUE(texture->lockRect(0, locked));
        std::memcpy(locked.bits, &c.texel, 2);
        ASSERT_TRUE(texture->unlockRect(0));
        context.clear(0xFF000000u);
        DeviceState s = gameDeviceState();
        s.stages[0].texture = texture.get();
        quad(*renderer, s, 0, 0, 16, 16, 0xFFFFFFFFu);
        EXPECT_EQ(context.pixel(8, 8), c.expected) << std::hex << c.texel;
    }
}

// Texel red, vertex colour blue at half alpha: every operation and argument shows.
constexpr Argb VARIANT_TEXEL = 0xFFFF0000u;
constexpr Argb VARIANT_VERTEX = 0x800000FFu;

// The pixel of a texel-and-vertex quad drawn over black, with what `set` changes.
Argb drawnWith(GlFixedFunction& renderer, testsupport::GlTestContext& context,
               void (*set)(DeviceState&, std::uint32_t), std::uint32_t value)
{
    const Ref<Texture> texture = makeTexture(1, 1, {VARIANT_TEXEL});
    DeviceState s = gameDeviceState();
    s.setRenderState(RenderState::AlphaBlendEnable, 0);
    s.setRenderState(RenderState::AlphaTestEnable, 0);
    s.stages[0].texture = texture.get();
    set(s, value);
    context.clear(0xFF000000u);
    quad(renderer, s, 0, 0, 8, 8, VARIANT_VERTEX);
    return context.pixel(4, 4);
}

void colourOp(DeviceState& s, std::uint32_t v)
{
    s.setStageState(0, TextureStageState::ColorOp, v);
}

void colourArg1(DeviceState& s, std::uint32_t v)
{
    s.setStageState(0, TextureStageState::ColorOp, stateValue(TextureOp::SelectArg1));
    s.setStageState(0, TextureStageState::ColorArg1, v);
}

// The alpha cases draw the vertex colour, and the alpha test shows what the alpha was.
void showAlpha(DeviceState& s)
{
    s.setStageState(0, TextureStageState::ColorOp, stateValue(TextureOp::SelectArg2));
    s.setStageState(0, TextureStageState::ColorArg2, stateValue(TextureArg::Diffuse));
    s.setRenderState(RenderState::AlphaTestEnable, 1);
}

void alphaOp(DeviceState& s, std::uint32_t v)
{
    showAlpha(s);
    s.setRenderState(RenderState::AlphaFunc, stateValue(CompareFunc::Greater));
    s.setRenderState(RenderState::AlphaRef, 0xC0);
    s.setStageState(0, TextureStageState::AlphaOp, v);
}

void alphaFunc(DeviceState& s, std::uint32_t v)
{
    showAlpha(s);
    s.setRenderState(RenderState::AlphaRef, 0xFF);
    s.setRenderState(RenderState::AlphaFunc, v);
}

// Modulate with the two colour arguments packed as arg1 << 8 | arg2.
void modulateArguments(DeviceState& s, std::uint32_t v)
{
    s.setStageState(0, TextureStageState::ColorOp, stateValue(TextureOp::Modulate));
    s.setStageState(0, TextureStageState::ColorArg1, v >> 8);
    s.setStageState(0, TextureStageState::ColorArg2, v & 0xFF);
}

TEST_F(GlFixedFunctionTest, UnknownStateValuesDrawAsTheValueTheyActLike)
{
    struct Case {
        const char* what;
        void (*set)(DeviceState&, std::uint32_t);
        std::uint32_t unknown;
        std::uint32_t actsLike;
        std::uint32_t other; // a known value that draws differently
    };
    const Case cases[] = {
        {"colour operation", colourOp, 99, stateValue(TextureOp::Disable), stateValue(TextureOp::SelectArg1)},
        {"colour argument", colourArg1, 7, stateValue(TextureArg::Diffuse), stateValue(TextureArg::Texture)},
        {"alpha operation", alphaOp, 0xFFFFFFFFu, stateValue(TextureOp::Disable), stateValue(TextureOp::SelectArg1)},
        {"alpha comparison", alphaFunc, 42, stateValue(CompareFunc::Always), stateValue(CompareFunc::Greater)},
    };
    for (const Case& c : cases) {
        const Argb unknown = drawnWith(*renderer, context, c.set, c.unknown);
        EXPECT_EQ(unknown, drawnWith(*renderer, context, c.set, c.actsLike)) << c.what;
        EXPECT_NE(unknown, drawnWith(*renderer, context, c.set, c.other)) << c.what;
        // Drawn again after the others, the unknown value's shader variant still answers for it alone.
        EXPECT_EQ(drawnWith(*renderer, context, c.set, c.unknown), unknown) << c.what;
    }
}

TEST_F(GlFixedFunctionTest, StatesWhoseValuesShareBitsKeepShaderVariantsOfTheirOwn)
{
    // Texture x an unknown argument (the diffuse colour), and the diffuse colour squared
    // with an unknown value in both: as numbers the two overlap, as states they differ.
    const std::uint32_t texel = stateValue(TextureArg::Texture);
    const std::uint32_t diffuse = stateValue(TextureArg::Diffuse);
    const Argb textureTimesUnknown = drawnWith(*renderer, context, modulateArguments, texel << 8 | 7);
    const Argb unknownSquared = drawnWith(*renderer, context, modulateArguments, 3u << 8 | 3);
    EXPECT_EQ(textureTimesUnknown, drawnWith(*renderer, context, modulateArguments, texel << 8 | diffuse));
    EXPECT_EQ(unknownSquared, drawnWith(*renderer, context, modulateArguments, diffuse << 8 | diffuse));
    EXPECT_NE(textureTimesUnknown, unknownSquared);
}

// Screen draws that go without their blend, alpha and depth tests (the game's title
// picture among them) leave the same pixels and depths as with every state sent: a
// picture covering a smaller viewport hides later draws behind it there and only there,
// the full-screen one everywhere, and a partly covering one just where it lies.
TEST_F(GlFixedFunctionTest, DrawsWithoutTheirRedundantStatesLeaveTheSamePixelsAndDepths)
{
    std::vector<Argb> texels(16);
    for (std::size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | (0x1F3A77u * static_cast<Argb>(i + 3) & 0xFFFFFFu);
    const Ref<Texture> picture = makeTexture(4, 4, texels);
    std::vector<Argb> holed = texels;
    holed[5] = 0x00FFFFFFu;
    const Ref<Texture> cutOut = makeTexture(4, 4, holed);
    DeviceState plain = gameDeviceState();
    selectDiffuse(plain);
    DeviceState textured = gameDeviceState();
    textured.stages[0].texture = picture.get();
    // A plain rectangle further down the depth range.
    const auto deeper = [&](float x, float y, float w, float h, Color colour, float z) {
        const ScreenVertex corners[4] = {{x, y, z, 1, colour, 0, 0},
                                         {x + w, y, z, 1, colour, 0, 0},
                                         {x, y + h, z, 1, colour, 0, 0},
                                         {x + w, y + h, z, 1, colour, 0, 0}};
        renderer->drawScreenStrip(plain, corners, 4);
    };
    const auto smallerViewport = [&] {
        context.clear(0xFF000000u);
        for (int i = 0; i < 6; ++i)
            deeper(40.0f * i, 30.0f * i, 300, 200, 0x80FF8000u + 0x2Au * static_cast<Color>(i), 0.75f);
        DeviceState inside = textured;
        inside.viewport = {160, 120, 320, 240, 0.0f, 1.0f};
        quad(*renderer, inside, 160, 120, 320, 240, 0xFFC08040u);
        deeper(0, 100, 240, 280, 0xFFFF00FFu, 0.5f);
        // Opaque and partly covering: blended or not, its depth is written where it lies.
        quad(*renderer, textured, 500, 20, 64, 64, 0xFFFFFFFFu);
        deeper(480, 0, 120, 100, 0xFF00FF00u, 0.5f);
        // Translucent, and with a transparent texel: drawn with every state.
        quad(*renderer, textured, 500, 400, 100, 70, 0x80FFFFFFu);
        DeviceState holes = textured;
        holes.stages[0].texture = cutOut.get();
        quad(*renderer, holes, 0, 360, 320, 120, 0xFFFFFFFFu);
        deeper(60, 380, 120, 60, 0xFF0000FFu, 0.5f);
        // Depth writes off: nothing hides what comes after.
        DeviceState unwritten = textured;
        unwritten.setRenderState(RenderState::ZWriteEnable, 0);
        quad(*renderer, unwritten, 560, 200, 60, 60, 0xFFFFFFFFu);
        deeper(550, 190, 80, 80, 0xFFFF0000u, 0.5f);
        // White vertices, untextured and over a texture.
        quad(*renderer, plain, 600, 0, 40, 20, 0xFFFFFFFFu);
        DeviceState white = textured;
        white.setStageState(0, TextureStageState::AlphaOp, stateValue(TextureOp::Disable));
        quad(*renderer, white, 600, 20, 40, 20, 0xFFFFFFFFu);
        return context.pixels();
    };
    const auto fullScreen = [&] {
        context.clear(0xFF000000u);
        deeper(100, 100, 300, 200, 0x80FF0000u, 0.75f);
        quad(*renderer, textured, 0, 0, 640, 480, 0xFFC08040u);
        deeper(0, 0, 80, 120, 0xFF00FF00u, 0.5f);
        quad(*renderer, plain, 160, 120, 80, 120, 0x800000FFu);
        return context.pixels();
    };

    renderer->setDroppingRedundantStates(true);
    const std::vector<Argb> smallerDropped = smallerViewport();
    const std::vector<Argb> fullDropped = fullScreen();
    renderer->setDroppingRedundantStates(false);
    const std::vector<Argb> smallerSent = smallerViewport();
    const std::vector<Argb> fullSent = fullScreen();
    renderer->setDroppingRedundantStates(true);

    EXPECT_TRUE(smallerDropped == smallerSent);
    EXPECT_TRUE(fullDropped == fullSent);
    const auto at = [](const std::vector<Argb>& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)] & 0xFFFFFFu;
    };
    EXPECT_EQ(at(smallerDropped, 100, 200), 0xFF00FFu);
    EXPECT_NE(at(smallerDropped, 200, 200), 0xFF00FFu);
    EXPECT_EQ(at(smallerDropped, 490, 50), 0x00FF00u);
    EXPECT_NE(at(smallerDropped, 530, 50), 0x00FF00u);
    EXPECT_EQ(at(smallerDropped, 120, 405), 0x0000FFu);
    EXPECT_NE(at(smallerDropped, 70, 405), 0x0000FFu);
    EXPECT_EQ(at(smallerDropped, 590, 230), 0xFF0000u);
    EXPECT_EQ(at(smallerDropped, 620, 10), 0xFFFFFFu);
    EXPECT_EQ(at(smallerDropped, 620, 30), texels[10] & 0xFFFFFFu);
    EXPECT_NE(at(fullDropped, 40, 60), 0x00FF00u);
    EXPECT_EQ(at(fullDropped, 40, 60), at(fullDropped, 120, 60));
    EXPECT_NE(at(fullDropped, 200, 150), at(fullDropped, 280, 150));
}

// A clear waits for the draws: its colour is dropped when the next draw paints every
// pixel of the same viewport, and its depth waits while draws at depth 0 leave it as
// the clear would; whatever a draw needs is sent before it.
TEST_F(GlFixedFunctionTest, AClearWaitsAndIsDroppedOnlyWhereDrawsMakeItUnneeded)
{
    constexpr Color CLEAR = 0xFF204060u;
    const Viewport whole{0, 0, 640, 480, 0.0f, 1.0f};
    const GLbitfield both = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    const auto target = static_cast<GLuint>(bound);
    DeviceState plain = gameDeviceState();
    selectDiffuse(plain);
    const auto at = [this](int x, int y) { return context.pixel(x, y) & 0xFFFFFFu; };
    const auto deeper = [&](float x, float y, Color colour, float z) {
        const ScreenVertex corners[4] = {{x, y, z, 1, colour, 0, 0},
                                         {x + 40, y, z, 1, colour, 0, 0},
                                         {x, y + 40, z, 1, colour, 0, 0},
                                         {x + 40, y + 40, z, 1, colour, 0, 0}};
        renderer->drawScreenStrip(plain, corners, 4);
    };

    // Nothing drawn: sent when asked for.
    context.clear(0xFFFFFFFFu);
    renderer->clearLater(target, whole, 480, both, CLEAR, 1.0f);
    renderer->sendPendingClear();
    EXPECT_EQ(at(10, 10), 0x204060u);
    EXPECT_EQ(at(630, 470), 0x204060u);

    // Painted over without depth writes: the picture shows, over a depth cleared all the same.
    context.clear(0xFFFFFFFFu);
    renderer->clearLater(target, whole, 480, both, CLEAR, 1.0f);
    DeviceState unwritten = plain;
    unwritten.setRenderState(RenderState::ZWriteEnable, 0);
    quad(*renderer, unwritten, 0, 0, 640, 480, 0xFF00FF00u);
    deeper(0, 0, 0xFFFF0000u, 0.9f);
    EXPECT_EQ(at(20, 20), 0xFF0000u);
    EXPECT_EQ(at(320, 240), 0x00FF00u);

    // Blended over: the clear colour shows through.
    context.clear(0xFFFFFFFFu);
    renderer->clearLater(target, whole, 480, both, CLEAR, 1.0f);
    quad(*renderer, plain, 0, 0, 640, 480, 0x80FFFFFFu);
    expectColour(context.pixel(320, 240), (0x20 + 0xFF) / 2, (0x40 + 0xFF) / 2, (0x60 + 0xFF) / 2);

    // Painting a smaller viewport: the clear still reaches the rest of its own.
    context.clear(0xFFFFFFFFu);
    renderer->clearLater(target, whole, 480, both, CLEAR, 1.0f);
    DeviceState inside = plain;
    inside.viewport = {160, 120, 320, 240, 0.0f, 1.0f};
    quad(*renderer, inside, 160, 120, 320, 240, 0xFF00FF00u);
    EXPECT_EQ(at(320, 240), 0x00FF00u);
    EXPECT_EQ(at(10, 10), 0x204060u);

    // Depth 0 written over part of a clear to 1: it hides what lies deeper there.
    context.clear(0xFFFFFFFFu);
    renderer->clearLater(target, whole, 480, both, CLEAR, 1.0f);
    quad(*renderer, plain, 0, 0, 40, 40, 0xFF00FF00u);
    deeper(20, 0, 0xFFFF0000u, 0.5f);
    EXPECT_EQ(at(30, 20), 0x00FF00u);
    EXPECT_EQ(at(50, 20), 0xFF0000u);

    // A title frame: the picture makes the depth 0 all over, text at depth 0 over it
    // leaves it so, and a draw further down stays hidden. Shown, then cleared again: the
    // next frame's depth is the new clear's.
    const auto titleFrames = [&] {
        context.clear(0xFFFFFFFFu);
        renderer->clearLater(target, whole, 480, both, CLEAR, 1.0f);
        quad(*renderer, plain, 0, 0, 640, 480, 0xFF00FF00u);
        quad(*renderer, plain, 100, 100, 50, 20, 0x80FFFFFFu);
        quad(*renderer, plain, 300, 100, 50, 20, 0x00FFFFFFu);
        deeper(0, 0, 0xFFFF0000u, 0.5f);
        deeper(320, 240, 0xFF0000FFu, 0.0f);
        renderer->sendPendingClear(GL_COLOR_BUFFER_BIT);
        std::vector<Argb> first = context.pixels();
        renderer->clearLater(target, whole, 480, both, CLEAR, 1.0f);
        quad(*renderer, plain, 0, 0, 640, 480, 0xFF00FF00u);
        renderer->clearLater(target, whole, 480, GL_DEPTH_BUFFER_BIT, 0, 1.0f);
        deeper(0, 0, 0xFFFF0000u, 0.5f);
        renderer->sendPendingClear();
        std::vector<Argb> second = context.pixels();
        return std::make_pair(first, second);
    };
    const auto dropped = titleFrames();
    renderer->setDroppingRedundantStates(false);
    const auto sent = titleFrames();
    renderer->setDroppingRedundantStates(true);
    EXPECT_TRUE(dropped == sent);
    const auto pixel = [](const std::vector<Argb>& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)] & 0xFFFFFFu;
    };
    EXPECT_EQ(pixel(dropped.first, 20, 20), 0x00FF00u);
    EXPECT_EQ(pixel(dropped.first, 340, 260), 0x0000FFu);
    EXPECT_NE(pixel(dropped.first, 120, 110), 0x00FF00u);
    EXPECT_EQ(pixel(dropped.second, 20, 20), 0xFF0000u);

    // A model draw sends it too.
    context.clear(0xFFFFFFFFu);
    renderer->clearLater(target, whole, 480, both, CLEAR, 1.0f);
    const LitSquare square = loadLitSquare();
    ASSERT_NE(square.geometry, nullptr);
    renderer->drawGeometry(plain, *square.geometry, 0, static_cast<std::uint32_t>(square.model.indices.size()));
    EXPECT_EQ(at(2, 2), 0x204060u);
}

} // namespace
