// Device state defaults and bounds-checked setters.
#include "platform/gfx/DeviceState.h"

namespace platform::gfx {

namespace {

// Fills a complete set of device state with its starting values and then applies single changes to
// it. The defaults function builds a local DeviceState, hands each texture stage to
// setStageDefaults and returns the result by value. The setters compare their indices with the
// array sizes before they store anything, while the values themselves go in unchecked. The index
// overloads turn enumerators into array positions, so each enum's Count has to stay last.
constexpr std::uint32_t index(RenderState s) { return static_cast<std::uint32_t>(s); }
constexpr std::uint32_t index(TextureStageState s) { return static_cast<std::uint32_t>(s); }
constexpr std::uint32_t index(SamplerState s) { return static_cast<std::uint32_t>(s); }

// Writes all blending and sampler states of the stage, so nothing it held before survives.
void setStageDefaults(StageState& stage, bool first)
{
    // Stage 0 modulates the texture with the diffuse colour, its alpha from the
    // texture; later stages are off.
    stage.states[index(TextureStageState::ColorOp)] = stateValue(first ? TextureOp::Modulate : TextureOp::Disable);
    stage.states[index(TextureStageState::ColorArg1)] = stateValue(TextureArg::Texture);
    // Stage 0 has no earlier stage, so Current stands for the diffuse colour there, which the
    // modulate relies on.
    stage.states[index(TextureStageState::ColorArg2)] = stateValue(TextureArg::Current);
    // SelectArg1 passes the texel's alpha through alone, so AlphaArg2 has no effect until the
    // operation changes.
    stage.states[index(TextureStageState::AlphaOp)] = stateValue(first ? TextureOp::SelectArg1 : TextureOp::Disable);
    stage.states[index(TextureStageState::AlphaArg1)] = stateValue(TextureArg::Texture);
    stage.states[index(TextureStageState::AlphaArg2)] = stateValue(TextureArg::Current);
    stage.samplers[index(SamplerState::MinFilter)] = stateValue(TextureFilter::Point);
    stage.samplers[index(SamplerState::MagFilter)] = stateValue(TextureFilter::Point);
    stage.samplers[index(SamplerState::MipFilter)] = stateValue(TextureFilter::None);
    // Only the pointer is cleared; the reference belongs to the device and is not released here.
    stage.texture = nullptr;
}

} // namespace

DeviceState DeviceState::defaults(std::uint32_t backBufferWidth, std::uint32_t backBufferHeight, bool depthBuffer)
{
    DeviceState s;
    auto& rs = s.renderStates;
    rs[index(RenderState::ZEnable)] = depthBuffer ? 1u : 0u;
    rs[index(RenderState::ZWriteEnable)] = 1;
    rs[index(RenderState::ZFunc)] = stateValue(CompareFunc::LessEqual);
    rs[index(RenderState::FillMode)] = stateValue(FillMode::Solid);
    rs[index(RenderState::CullMode)] = stateValue(CullMode::CounterClockwise);
    rs[index(RenderState::AlphaBlendEnable)] = 0;
    // One and Zero give source * 1 + destination * 0, so switching on AlphaBlendEnable alone
    // leaves the picture unchanged.
    rs[index(RenderState::SrcBlend)] = stateValue(Blend::One);
    rs[index(RenderState::DestBlend)] = stateValue(Blend::Zero);
    rs[index(RenderState::AlphaTestEnable)] = 0;
    rs[index(RenderState::AlphaFunc)] = stateValue(CompareFunc::Always);
    rs[index(RenderState::AlphaRef)] = 0;
    rs[index(RenderState::DitherEnable)] = 0;
    rs[index(RenderState::SpecularEnable)] = 0;
    // Lighting starts on with every light disabled and ambient black, so lit geometry stays dark
    // until lights, ambient or an emissive material are set.
    rs[index(RenderState::Lighting)] = 1;
    rs[index(RenderState::Ambient)] = 0;
    rs[index(RenderState::NormalizeNormals)] = 0;
    for (std::uint32_t i = 0; i < TEXTURE_STAGE_COUNT; ++i) {
        setStageDefaults(s.stages[i], i == 0);
    }
    // A Matrix starts as all zeros, which would collapse every vertex, so the identity has to be
    // written explicitly.
    for (auto& t : s.transforms) {
        t = Matrix::identity();
    }
    s.viewport = Viewport{0, 0, backBufferWidth, backBufferHeight, 0.0f, 1.0f};
    // Stays the full height when a later viewport covers less: with 480 rows, a viewport at y 100
    // and 200 high begins 480 - 100 - 200 = 180 rows from the bottom.
    s.targetHeight = backBufferHeight;
    return s;
}

void DeviceState::setRenderState(RenderState s, std::uint32_t value)
{
    if (index(s) < RENDER_STATE_COUNT) {
        renderStates[index(s)] = value;
    }
}

void DeviceState::setStageState(std::uint32_t stage, TextureStageState s, std::uint32_t value)
{
    if (stage < TEXTURE_STAGE_COUNT && index(s) < TEXTURE_STAGE_STATE_COUNT) {
        stages[stage].states[index(s)] = value;
    }
}

void DeviceState::setSamplerState(std::uint32_t stage, SamplerState s, std::uint32_t value)
{
    if (stage < TEXTURE_STAGE_COUNT && index(s) < SAMPLER_STATE_COUNT) {
        stages[stage].samplers[index(s)] = value;
    }
}

void DeviceState::setTransform(TransformKind kind, const Matrix& matrix)
{
    if (static_cast<std::uint32_t>(kind) < TRANSFORM_KIND_COUNT) {
        transforms[static_cast<std::uint32_t>(kind)] = matrix;
    }
}

// Replaces the light's values but not its enabled flag, so the two calls can come in either order.
void DeviceState::setLight(std::uint32_t i, const Light& light)
{
    if (i < LIGHT_COUNT) {
        lights[i].light = light;
    }
}

void DeviceState::enableLight(std::uint32_t i, bool enable)
{
    if (i < LIGHT_COUNT) {
        lights[i].enabled = enable;
    }
}

} // namespace platform::gfx
