// Defaults and setters of the device state every backend draws with.
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/EffectSource.h"
#include "platform/gfx/Formats.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::gfx;

// Checks the values a new DeviceState starts with and that its setters leave it unchanged for an
// index past the end. It goes on to texel sizes and to splitting an effect text into vertex and
// fragment source. The state is a plain value here: it is copied, changed and compared without a
// device.
TEST(DeviceState, DefaultsAreThoseOfAFreshDevice)
{
    // The size goes to the viewport and target height; the last argument decides ZEnable alone
    // among the values checked here, as the call with false at the end shows.
    const DeviceState s = DeviceState::defaults(640, 480, true);
    struct Case {
        RenderState state;
        std::uint32_t value;
    };
    // One and Zero as blend factors mean source * 1 + destination * 0, so switching blending on
    // without setting factors still draws opaque.
    const Case cases[] = {
        {RenderState::ZEnable, 1},
        {RenderState::ZWriteEnable, 1},
        {RenderState::ZFunc, stateValue(CompareFunc::LessEqual)},
        {RenderState::FillMode, stateValue(FillMode::Solid)},
        {RenderState::CullMode, stateValue(CullMode::CounterClockwise)},
        {RenderState::AlphaBlendEnable, 0},
        {RenderState::SrcBlend, stateValue(Blend::One)},
        {RenderState::DestBlend, stateValue(Blend::Zero)},
        {RenderState::AlphaTestEnable, 0},
        {RenderState::AlphaFunc, stateValue(CompareFunc::Always)},
        {RenderState::AlphaRef, 0},
        {RenderState::DitherEnable, 0},
        {RenderState::Lighting, 1},
        {RenderState::Ambient, 0},
        {RenderState::SpecularEnable, 0},
        {RenderState::NormalizeNormals, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.renderState(c.state), c.value) << static_cast<int>(c.state);
    }
    struct StageCase {
        std::uint32_t stage;
        TextureStageState state;
        std::uint32_t value;
    };
    // Stage 0 multiplies the texture with the current colour but takes alpha from the texture
    // alone. Stage 1 is disabled, so a second texture has no effect until its operations are set.
    const StageCase stageCases[] = {
        {0, TextureStageState::ColorOp, stateValue(TextureOp::Modulate)},
        {0, TextureStageState::ColorArg1, stateValue(TextureArg::Texture)},
        {0, TextureStageState::ColorArg2, stateValue(TextureArg::Current)},
        {0, TextureStageState::AlphaOp, stateValue(TextureOp::SelectArg1)},
        {0, TextureStageState::AlphaArg1, stateValue(TextureArg::Texture)},
        {0, TextureStageState::AlphaArg2, stateValue(TextureArg::Current)},
        {1, TextureStageState::ColorOp, stateValue(TextureOp::Disable)},
        {1, TextureStageState::AlphaOp, stateValue(TextureOp::Disable)},
    };
    for (const StageCase& c : stageCases) {
        EXPECT_EQ(s.stageState(c.stage, c.state), c.value) << c.stage << " " << static_cast<int>(c.state);
    }
    EXPECT_EQ(s.samplerState(0, SamplerState::MinFilter), stateValue(TextureFilter::Point));
    EXPECT_EQ(s.samplerState(0, SamplerState::MagFilter), stateValue(TextureFilter::Point));
    EXPECT_EQ(s.samplerState(0, SamplerState::MipFilter), stateValue(TextureFilter::None));
    EXPECT_EQ(s.viewport.width, 640u);
    EXPECT_EQ(s.viewport.height, 480u);
    EXPECT_EQ(s.targetHeight, 480u);
    // Tests one corner of the matrix, which is 1 in an identity and 0 in a matrix left zeroed.
    EXPECT_EQ(s.transform(TransformKind::View).m[3][3], 1.0f);
    EXPECT_FALSE(s.lights[0].enabled);
    EXPECT_EQ(DeviceState::defaults(1, 1, false).renderState(RenderState::ZEnable), 0u);
}

TEST(DeviceState, SettersIgnoreIndicesOutOfRange)
{
    DeviceState s = DeviceState::defaults(8, 8, true);
    // A full copy, not a reference, so later writes to s cannot change what it is compared with.
    const DeviceState before = s;
    // The count itself is the first index out of range, which is where an off-by-one check would
    // let a write through.
    s.setStageState(TEXTURE_STAGE_COUNT, TextureStageState::ColorOp, 99);
    s.setSamplerState(TEXTURE_STAGE_COUNT, SamplerState::MinFilter, 99);
    s.setLight(LIGHT_COUNT, Light{});
    s.enableLight(LIGHT_COUNT, true);
    s.setRenderState(RenderState::Count, 99);
    for (std::uint32_t i = 0; i < RENDER_STATE_COUNT; ++i) {
        EXPECT_EQ(s.renderStates[i], before.renderStates[i]);
    }
    for (const auto& light : s.lights) {
        EXPECT_FALSE(light.enabled);
    }
    // The setter must still work for a high index, or one that ignored everything would pass the
    // checks above.
    s.setStageState(7, TextureStageState::AlphaArg2, 5);
    EXPECT_EQ(s.stageState(7, TextureStageState::AlphaArg2), 5u);
}

TEST(Formats, TexelSizes)
{
    EXPECT_EQ(bytesPerTexel(Format::A8R8G8B8), 4u);
    EXPECT_EQ(bytesPerTexel(Format::X8R8G8B8), 4u);
    // 1 + 5 + 5 + 5 = 16 bits, so 2 bytes. An unknown format gives 0, which callers must expect
    // before they divide by it.
    EXPECT_EQ(bytesPerTexel(Format::A1R5G5B5), 2u);
    EXPECT_EQ(bytesPerTexel(Format::Unknown), 0u);
}

TEST(EffectSource, SplitsSectionsAndRejectsBrokenFiles)
{
    struct Case {
        const char* text;
        bool ok;
        const char* vertex;
        const char* fragment;
    };
    // Text before the first section is ignored, the sections may come in either order, and CR LF
    // becomes LF. A section that is missing, holds only blanks or appears twice makes the whole
    // text fail.
    const Case cases[] = {
        {"comment\n[vertex]\nvoid main(){}\n[fragment]\nvoid f(){}\n", true, "void main(){}\n", "void f(){}\n"},
        {"[fragment]\r\nB\r\n[vertex]\r\nA\r\n", true, "A\n", "B\n"},
        {"[vertex]\nA\n", false, "", ""},
        {"[fragment]\nB\n", false, "", ""},
        {"[vertex]\n  \n[fragment]\nB\n", false, "", ""},
        {"[vertex]\nA\n[vertex]\nA\n[fragment]\nB\n", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        // Source and errors are new for each row, so a message from an earlier failure cannot
        // count for a later one.
        EffectSource source;
        std::string errors;
        EXPECT_EQ(parseEffectSource(c.text, source, errors), c.ok) << c.text;
        // The output is compared only on success; after a failure just a message is required.
        if (c.ok) {
            EXPECT_EQ(source.vertex, c.vertex);
            EXPECT_EQ(source.fragment, c.fragment);
            EXPECT_TRUE(errors.empty());
        } else {
            EXPECT_FALSE(errors.empty()) << c.text;
        }
    }
}

} // namespace
