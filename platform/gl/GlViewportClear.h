// Clearing as the device does: only inside the viewport, whatever the scissor held.
#pragma once

#include "platform/gfx/GfxTypes.h"

#include <epoxy/gl.h>

#include <cstdint>

namespace platform::real {

// Clears `buffers` of the bound framebuffer inside `viewport` (rows counted from the top
// of a target `targetHeight` rows high) with the clear values and write masks in force.
void clearViewport(const gfx::Viewport& viewport, std::uint32_t targetHeight, GLbitfield buffers);

} // namespace platform::real
