// Everything a draw depends on, with the values a freshly created or reset device
// starts from. Each backend keeps one and reads it at every draw.
#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Texture.h"

#include <array>
#include <cstdint>

namespace platform::gfx {

struct StageState {
    std::array<std::uint32_t, TEXTURE_STAGE_STATE_COUNT> states{};
    std::array<std::uint32_t, SAMPLER_STATE_COUNT> samplers{};
    Texture* texture = nullptr; // not owned here; the device holds the reference
};

struct LightSlot {
    Light light;
    bool enabled = false;
};

struct DeviceState {
    std::array<std::uint32_t, RENDER_STATE_COUNT> renderStates{};
    std::array<StageState, TEXTURE_STAGE_COUNT> stages{};
    std::array<Matrix, TRANSFORM_KIND_COUNT> transforms{};
    std::array<LightSlot, LIGHT_COUNT> lights{};
    Material material;
    Viewport viewport;
    // Rows of the back buffer drawn into: a backend whose rows run from the bottom places
    // the viewport, measured from the top, with it.
    std::uint32_t targetHeight = 0;

    // The defaults after creation or reset; the viewport covers the back buffer and
    // depth testing is on when the device has a depth buffer.
    static DeviceState defaults(std::uint32_t backBufferWidth, std::uint32_t backBufferHeight, bool depthBuffer);

    std::uint32_t renderState(RenderState s) const { return renderStates[static_cast<std::uint32_t>(s)]; }
    std::uint32_t stageState(std::uint32_t stage, TextureStageState s) const
    {
        return stages[stage].states[static_cast<std::uint32_t>(s)];
    }
    std::uint32_t samplerState(std::uint32_t stage, SamplerState s) const
    {
        return stages[stage].samplers[static_cast<std::uint32_t>(s)];
    }
    const Matrix& transform(TransformKind kind) const { return transforms[static_cast<std::uint32_t>(kind)]; }

    // Each setter ignores an index out of range, as the device does.
    void setRenderState(RenderState s, std::uint32_t value);
    void setStageState(std::uint32_t stage, TextureStageState s, std::uint32_t value);
    void setSamplerState(std::uint32_t stage, SamplerState s, std::uint32_t value);
    void setTransform(TransformKind kind, const Matrix& matrix);
    void setLight(std::uint32_t index, const Light& light);
    void enableLight(std::uint32_t index, bool enable);
};

} // namespace platform::gfx
