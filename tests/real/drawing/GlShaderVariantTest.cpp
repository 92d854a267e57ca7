// The fixed-function shader variants under Xvfb: a state value the device does not know
// draws as the known value it acts like (an unknown operation disables, an unknown
// argument is the diffuse colour, an unknown comparison always passes), and a variant
// made for one value never answers for another.
#include "GameDrawingState.h"
#include "GlTestContext.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gl/GlFixedFunction.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace platform::gfx;
using platform::com::Ref;
using platform::real::GlFixedFunction;

// Texel red, vertex colour blue at half alpha: every operation and argument shows.
constexpr Argb TEXEL = 0xFFFF0000u;
constexpr Argb VERTEX = 0x800000FFu;

class GlShaderVariantTest : public ::testing::Test {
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
        ASSERT_EQ(GlFixedFunction::createTexture(1, 1, 1, usage::NONE, Format::A8R8G8B8, Pool::Managed, texture),
                  platform::S_OK);
        LockedRect locked;
        ASSERT_TRUE(texture->lockRect(0, locked));
        std::memcpy(locked.bits, &TEXEL, sizeof TEXEL);
        ASSERT_TRUE(texture->unlockRect(0));
    }

    // The pixel of a quad drawn over black with one stage or render state set to value.
    Argb drawnWith(void (*set)(DeviceState&, std::uint32_t), std::uint32_t value)
    {
        DeviceState s = testsupport::gameDeviceState();
        s.setRenderState(RenderState::AlphaBlendEnable, 0);
        s.setRenderState(RenderState::AlphaTestEnable, 0);
        s.stages[0].texture = texture.get();
        set(s, value);
        sharedContext->clear(0xFF000000u);
        const ScreenVertex corners[4] = {{0, 0, 0, 1, VERTEX, 0, 0},
                                         {8, 0, 0, 1, VERTEX, 1, 0},
                                         {0, 8, 0, 1, VERTEX, 0, 1},
                                         {8, 8, 0, 1, VERTEX, 1, 1}};
        sharedRenderer->drawScreenStrip(s, corners, 4);
        return sharedContext->pixel(4, 4);
    }

    static inline testsupport::GlTestContext* sharedContext = nullptr;
    static inline GlFixedFunction* sharedRenderer = nullptr;
    Ref<Texture> texture;
};

void colourOp(DeviceState& s, std::uint32_t v) { s.setStageState(0, TextureStageState::ColorOp, v); }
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
}
void alphaOp(DeviceState& s, std::uint32_t v)
{
    showAlpha(s);
    s.setRenderState(RenderState::AlphaTestEnable, 1);
    s.setRenderState(RenderState::AlphaFunc, stateValue(CompareFunc::Greater));
    s.setRenderState(RenderState::AlphaRef, 0xC0);
    s.setStageState(0, TextureStageState::AlphaOp, v);
}
void alphaFunc(DeviceState& s, std::uint32_t v)
{
    showAlpha(s);
    s.setRenderState(RenderState::AlphaTestEnable, 1);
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

TEST_F(GlShaderVariantTest, UnknownValuesDrawAsTheValueTheyActLike)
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
        const Argb unknown = drawnWith(c.set, c.unknown);
        EXPECT_EQ(unknown, drawnWith(c.set, c.actsLike)) << c.what;
        EXPECT_NE(unknown, drawnWith(c.set, c.other)) << c.what;
        // Drawn again after the others, the unknown value's variant still answers for it alone.
        EXPECT_EQ(drawnWith(c.set, c.unknown), unknown) << c.what;
    }
}

TEST_F(GlShaderVariantTest, StatesWhoseValuesShareBitsKeepVariantsOfTheirOwn)
{
    // Texture x an unknown argument (the diffuse colour), and the diffuse colour squared
    // with an unknown value in both: as numbers the two overlap, as states they differ.
    const std::uint32_t texel = stateValue(TextureArg::Texture);
    const std::uint32_t diffuse = stateValue(TextureArg::Diffuse);
    const Argb textureTimesUnknown = drawnWith(modulateArguments, texel << 8 | 7);
    const Argb unknownSquared = drawnWith(modulateArguments, 3u << 8 | 3);
    EXPECT_EQ(textureTimesUnknown, drawnWith(modulateArguments, texel << 8 | diffuse));
    EXPECT_EQ(unknownSquared, drawnWith(modulateArguments, diffuse << 8 | diffuse));
    EXPECT_NE(textureTimesUnknown, unknownSquared);
}

} // namespace
