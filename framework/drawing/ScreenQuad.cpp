// Screen quads as four-corner triangle strips from the stack.
#include "framework/drawing/ScreenQuad.h"

using platform::gfx::TextureArg;
using platform::gfx::TextureOp;
using platform::gfx::TextureStageState;
using platform::gfx::stateValue;

// Hands each rectangle to the device as four pre-transformed corners; drawRect first switches
// stage 0 to the diffuse colour and then goes through drawQuad, and since neither puts the stage
// settings back, the next textured draw has to set its own.
void drawQuad(platform::gfx::Device* device, float x, float y, float w, float h, float u, float v, float du, float dv,
              std::uint32_t colour)
{
    // No half-pixel offset: pixel (x, y) is the quad's top-left corner.
    const ScreenVertex corners[4] = {
        {x, y, 0.0f, 1.0f, colour, u, v},
        {x + w, y, 0.0f, 1.0f, colour, u + du, v},
        {x, y + h, 0.0f, 1.0f, colour, u, v + dv},
        {x + w, y + h, 0.0f, 1.0f, colour, u + du, v + dv},
    };
    // The corners run top-left, top-right, bottom-left, bottom-right, so the strip's two triangles
    // share the diagonal from top-right to bottom-left.
    device->drawScreenStrip(corners, 4);
}

void drawRect(platform::gfx::Device* device, float x, float y, float w, float h, std::uint32_t colour)
{
    device->setTextureStageState(0, TextureStageState::ColorOp, stateValue(TextureOp::SelectArg2));
    device->setTextureStageState(0, TextureStageState::ColorArg2, stateValue(TextureArg::Diffuse));
    device->setTextureStageState(0, TextureStageState::AlphaOp, stateValue(TextureOp::SelectArg2));
    device->setTextureStageState(0, TextureStageState::AlphaArg2, stateValue(TextureArg::Diffuse));
    drawQuad(device, x, y, w, h, 0.0f, 0.0f, 0.0f, 0.0f, colour);
}
