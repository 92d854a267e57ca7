// The render states, camera and light the game sets after creating or resetting the
// device, for drawing tests on the real backend.
#pragma once

#include "platform/gfx/Device.h"

namespace testsupport {

inline void setGameState(platform::gfx::Device& device)
{
    using namespace platform::gfx;
    device.setRenderState(RenderState::AlphaBlendEnable, 1);
    device.setRenderState(RenderState::SrcBlend, stateValue(Blend::SrcAlpha));
    device.setRenderState(RenderState::DestBlend, stateValue(Blend::InvSrcAlpha));
    device.setRenderState(RenderState::DitherEnable, 0);
    device.setRenderState(RenderState::SpecularEnable, 0);
    device.setRenderState(RenderState::CullMode, stateValue(CullMode::CounterClockwise));
    device.setRenderState(RenderState::Lighting, 1);
    device.setRenderState(RenderState::ZEnable, 1);
    device.setRenderState(RenderState::Ambient, 0x006F6F6Fu);
    device.setRenderState(RenderState::AlphaRef, 1);
    device.setRenderState(RenderState::AlphaTestEnable, 1);
    device.setRenderState(RenderState::AlphaFunc, stateValue(CompareFunc::GreaterEqual));
    device.setTextureStageState(0, TextureStageState::ColorOp, stateValue(TextureOp::Modulate));
    device.setTextureStageState(0, TextureStageState::ColorArg1, stateValue(TextureArg::Texture));
    device.setTextureStageState(0, TextureStageState::ColorArg2, stateValue(TextureArg::Diffuse));
    device.setTextureStageState(0, TextureStageState::AlphaOp, stateValue(TextureOp::Modulate));
    device.setTextureStageState(0, TextureStageState::AlphaArg1, stateValue(TextureArg::Texture));
    device.setTextureStageState(0, TextureStageState::AlphaArg2, stateValue(TextureArg::Diffuse));
    device.setTransform(TransformKind::World, Matrix::identity());
    device.setTransform(TransformKind::View, lookAtLeftHanded({0, 100, 0}, {0, 0, 0}, {0, 0, 1}));
    device.setTransform(TransformKind::Projection, orthoLeftHanded(100, 100, 1, 1000));
    Light light;
    light.type = LightType::Directional;
    light.diffuse = {1, 1, 1, 1};
    light.direction = normalize({-1, -1, -1});
    light.range = 1000;
    device.setLight(0, light);
    device.lightEnable(0, true);
    device.setRenderState(RenderState::Lighting, 1);
}

} // namespace testsupport
