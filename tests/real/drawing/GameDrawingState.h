// The render states, camera and light the game sets after creating or resetting the
// device, for drawing tests on the real backend: on a device, or as a device state
// for the GL renderer alone.
#pragma once

#include "platform/gfx/Device.h"
#include "platform/gfx/DeviceState.h"

namespace testsupport {

namespace gfx = platform::gfx;

struct GameRenderState {
    gfx::RenderState state;
    std::uint32_t value;
};

struct GameStageState {
    gfx::TextureStageState state;
    std::uint32_t value;
};

inline const GameRenderState GAME_RENDER_STATES[] = {
    {gfx::RenderState::AlphaBlendEnable, 1},
    {gfx::RenderState::SrcBlend, gfx::stateValue(gfx::Blend::SrcAlpha)},
    {gfx::RenderState::DestBlend, gfx::stateValue(gfx::Blend::InvSrcAlpha)},
    {gfx::RenderState::DitherEnable, 0},
    {gfx::RenderState::SpecularEnable, 0},
    {gfx::RenderState::CullMode, gfx::stateValue(gfx::CullMode::CounterClockwise)},
    {gfx::RenderState::Lighting, 1},
    {gfx::RenderState::ZEnable, 1},
    {gfx::RenderState::Ambient, 0x006F6F6Fu},
    {gfx::RenderState::AlphaRef, 1},
    {gfx::RenderState::AlphaTestEnable, 1},
    {gfx::RenderState::AlphaFunc, gfx::stateValue(gfx::CompareFunc::GreaterEqual)},
};

// Stage 0 modulates texture and diffuse colour, alpha too.
inline const GameStageState GAME_STAGE_STATES[] = {
    {gfx::TextureStageState::ColorOp, gfx::stateValue(gfx::TextureOp::Modulate)},
    {gfx::TextureStageState::ColorArg1, gfx::stateValue(gfx::TextureArg::Texture)},
    {gfx::TextureStageState::ColorArg2, gfx::stateValue(gfx::TextureArg::Diffuse)},
    {gfx::TextureStageState::AlphaOp, gfx::stateValue(gfx::TextureOp::Modulate)},
    {gfx::TextureStageState::AlphaArg1, gfx::stateValue(gfx::TextureArg::Texture)},
    {gfx::TextureStageState::AlphaArg2, gfx::stateValue(gfx::TextureArg::Diffuse)},
};

// Straight down on the field from 100 above, +z up the screen, a 100 x 100 box.
inline gfx::Matrix gameView()
{
    return gfx::lookAtLeftHanded({0, 100, 0}, {0, 0, 0}, {0, 0, 1});
}

inline gfx::Matrix gameProjection()
{
    return gfx::orthoLeftHanded(100, 100, 1, 1000);
}

// The white directional light along (-1, -1, -1).
inline gfx::Light gameLight()
{
    gfx::Light light;
    light.type = gfx::LightType::Directional;
    light.diffuse = {1, 1, 1, 1};
    light.direction = gfx::normalize({-1, -1, -1});
    light.range = 1000;
    return light;
}

inline void setGameState(gfx::Device& device)
{
    using gfx::TransformKind;
    for (const GameRenderState& s : GAME_RENDER_STATES)
        device.setRenderState(s.state, s.value);
    for (const GameStageState& s : GAME_STAGE_STATES)
        device.setTextureStageState(0, s.state, s.value);
    device.setTransform(TransformKind::World, gfx::Matrix::identity());
    device.setTransform(TransformKind::View, gameView());
    device.setTransform(TransformKind::Projection, gameProjection());
    device.setLight(0, gameLight());
    device.lightEnable(0, true);
}

// A fresh 640 x 480 device's state after the game's settings.
inline gfx::DeviceState gameDeviceState()
{
    using gfx::TransformKind;
    gfx::DeviceState state = gfx::DeviceState::defaults(640, 480, true);
    for (const GameRenderState& s : GAME_RENDER_STATES)
        state.setRenderState(s.state, s.value);
    for (const GameStageState& s : GAME_STAGE_STATES)
        state.setStageState(0, s.state, s.value);
    state.setTransform(TransformKind::World, gfx::Matrix::identity());
    state.setTransform(TransformKind::View, gameView());
    state.setTransform(TransformKind::Projection, gameProjection());
    state.setLight(0, gameLight());
    state.enableLight(0, true);
    return state;
}

} // namespace testsupport
