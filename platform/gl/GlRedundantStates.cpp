// Each state is dropped only where it provably changes nothing: alpha exactly 1 needs
// unit vertex alphas at w = 1 (no perspective rounding) and, from a texture, single
// opaque texels; the depth clear needs every fragment kept and every viewport pixel
// covered, so one front-facing rectangle at least as large as the viewport.
#include "platform/gl/GlRedundantStates.h"

#include "platform/gl/GlFixedFunctionShader.h"

#include <algorithm>

namespace platform::real {

namespace {

using gfx::RenderState;
using gfx::stateValue;

struct StripFacts {
    bool opaqueVertices = true; // every vertex alpha 255
    bool whiteVertices = true;  // every vertex opaque white
    bool atDepthZero = true;    // every vertex at depth 0 with w = 1
};

StripFacts factsOf(const gfx::ScreenVertex* vertices, std::uint32_t vertexCount, const std::uint32_t* indices,
                   std::uint32_t indexCount)
{
    StripFacts facts;
    for (std::uint32_t i = 0; i < indexCount; ++i) {
        if (indices[i] == RESTART_INDEX)
            continue;
        if (indices[i] >= vertexCount)
            return {false, false, false};
        const gfx::ScreenVertex& v = vertices[indices[i]];
        const bool unitW = v.rhw == 1.0f || v.rhw == 0.0f; // the shader takes rhw 0 as w = 1
        facts.opaqueVertices = facts.opaqueVertices && (v.colour >> 24) == 0xFFu && unitW;
        facts.whiteVertices = facts.whiteVertices && v.colour == 0xFFFFFFFFu && unitW;
        facts.atDepthZero = facts.atDepthZero && v.z == 0.0f && unitW;
    }
    return facts;
}

bool sampledSingly(const gfx::DeviceState& state)
{
    using gfx::SamplerState;
    const std::uint32_t linear = stateValue(gfx::TextureFilter::Linear);
    return state.samplerState(0, SamplerState::MinFilter) != linear &&
           state.samplerState(0, SamplerState::MagFilter) != linear &&
           state.samplerState(0, SamplerState::MipFilter) != linear;
}

// The fragment alpha as the shader works it out, known to be exactly 1.
bool alphaIsOne(const ShaderKey& key, bool vertexAlphaOne, bool texelAlphaOne)
{
    const auto one = [&](int argument) {
        return argument == static_cast<int>(stateValue(gfx::TextureArg::Texture)) ? texelAlphaOne : vertexAlphaOne;
    };
    if (key.alphaOp == static_cast<int>(stateValue(gfx::TextureOp::SelectArg1)))
        return one(key.alphaArg1);
    if (key.alphaOp == static_cast<int>(stateValue(gfx::TextureOp::SelectArg2)))
        return one(key.alphaArg2);
    if (key.alphaOp == static_cast<int>(stateValue(gfx::TextureOp::Modulate)))
        return one(key.alphaArg1) && one(key.alphaArg2);
    return vertexAlphaOne;
}

bool passes(std::uint32_t func, int value, int reference)
{
    switch (static_cast<gfx::CompareFunc>(func)) {
    case gfx::CompareFunc::Never: return false;
    case gfx::CompareFunc::Less: return value < reference;
    case gfx::CompareFunc::Equal: return value == reference;
    case gfx::CompareFunc::LessEqual: return value <= reference;
    case gfx::CompareFunc::Greater: return value > reference;
    case gfx::CompareFunc::NotEqual: return value != reference;
    case gfx::CompareFunc::GreaterEqual: return value >= reference;
    case gfx::CompareFunc::Always: return true;
    }
    return true;
}

// Blending whose factors come to one and zero at source alpha 1.
bool blendKeepsSource(const gfx::DeviceState& state)
{
    const std::uint32_t source = state.renderState(RenderState::SrcBlend);
    const std::uint32_t destination = state.renderState(RenderState::DestBlend);
    return (source == stateValue(gfx::Blend::SrcAlpha) || source == stateValue(gfx::Blend::One)) &&
           (destination == stateValue(gfx::Blend::InvSrcAlpha) || destination == stateValue(gfx::Blend::Zero));
}

// A depth test that depth 0 passes whatever the buffer holds (unknown functions act as LessEqual).
bool depthZeroPasses(const gfx::DeviceState& state)
{
    const std::uint32_t func = state.renderState(RenderState::ZFunc);
    return state.viewport.minZ == 0.0f &&
           (func == stateValue(gfx::CompareFunc::LessEqual) || func == stateValue(gfx::CompareFunc::Always) ||
            func > stateValue(gfx::CompareFunc::Always));
}

bool culled(const gfx::DeviceState& state, const gfx::ScreenVertex& a, const gfx::ScreenVertex& b,
            const gfx::ScreenVertex& c)
{
    // Rows run down the screen, so a positive cross product runs clockwise.
    const bool clockwise = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0.0f;
    const std::uint32_t mode = state.renderState(RenderState::CullMode);
    if (mode == stateValue(gfx::CullMode::None))
        return false;
    return mode == stateValue(gfx::CullMode::Clockwise) ? clockwise : !clockwise;
}

// One strip of four corners of an axis-aligned rectangle, drawn solid, that covers the viewport.
bool coversViewport(const gfx::DeviceState& state, const gfx::ScreenVertex* vertices, std::uint32_t vertexCount,
                    const std::uint32_t* indices, std::uint32_t indexCount)
{
    if (indexCount != 4 || state.renderState(RenderState::FillMode) != stateValue(gfx::FillMode::Solid))
        return false;
    for (std::uint32_t i = 0; i < 4; ++i)
        if (indices[i] >= vertexCount)
            return false;
    const gfx::ScreenVertex& first = vertices[indices[0]];
    const gfx::ScreenVertex& second = vertices[indices[1]];
    const gfx::ScreenVertex& third = vertices[indices[2]];
    const gfx::ScreenVertex& last = vertices[indices[3]];
    const auto at = [](const gfx::ScreenVertex& v, float x, float y) { return v.x == x && v.y == y; };
    const bool rectangle = first.x != last.x && first.y != last.y &&
                           ((at(second, last.x, first.y) && at(third, first.x, last.y)) ||
                            (at(second, first.x, last.y) && at(third, last.x, first.y)));
    if (!rectangle || culled(state, first, second, third))
        return false;
    const gfx::Viewport& v = state.viewport;
    return std::min(first.x, last.x) <= static_cast<float>(v.x) &&
           std::max(first.x, last.x) >= static_cast<float>(v.x + v.width) &&
           std::min(first.y, last.y) <= static_cast<float>(v.y) &&
           std::max(first.y, last.y) >= static_cast<float>(v.y + v.height);
}

} // namespace

RedundantStates redundantStates(const gfx::DeviceState& state, const gfx::ScreenVertex* vertices,
                                std::uint32_t vertexCount, const std::uint32_t* indices, std::uint32_t indexCount,
                                bool textureOpaque)
{
    RedundantStates redundant;
    if (vertices == nullptr || indices == nullptr || indexCount == 0)
        return redundant;
    const StripFacts facts = factsOf(vertices, vertexCount, indices, indexCount);
    const ShaderKey key = ShaderKey::of(state, true, 0);
    redundant.whiteDiffuse = facts.whiteVertices;
    const bool texelAlphaOne = !key.textureBound || (textureOpaque && sampledSingly(state));
    const bool opaque = alphaIsOne(key, facts.opaqueVertices, texelAlphaOne);

    redundant.blend = opaque && state.renderState(RenderState::AlphaBlendEnable) != 0 && blendKeepsSource(state);
    const int reference = static_cast<int>(state.renderState(RenderState::AlphaRef) & 0xFFu);
    redundant.alphaTest = opaque && key.alphaTest && passes(state.renderState(RenderState::AlphaFunc), 255, reference);

    const bool depthTested = state.renderState(RenderState::ZEnable) != 0;
    const bool depthPasses = !depthTested || (facts.atDepthZero && depthZeroPasses(state));
    const bool everyFragmentKept = (!key.alphaTest || redundant.alphaTest) && depthPasses;
    // At depth 0 and w 1, nothing of it is clipped away.
    const bool covers = everyFragmentKept && facts.atDepthZero &&
                        coversViewport(state, vertices, vertexCount, indices, indexCount);
    redundant.paintsViewport =
        covers && (state.renderState(RenderState::AlphaBlendEnable) == 0 || redundant.blend);
    if (!depthTested || !depthPasses)
        return redundant;
    redundant.passesAtDepthZero = true;
    const bool writes = state.renderState(RenderState::ZWriteEnable) != 0;
    redundant.depthWritesAsClear = writes && covers;
    redundant.depthTest = !writes || covers;
    return redundant;
}

} // namespace platform::real
