// The states a batch of screen strips can be drawn without, for the same pixels and
// depths. Where every fragment's alpha is exactly 1, "source over" blending gives the
// fragment itself and an alpha test that passes 255 passes them all. At depth 0 in a
// viewport starting at depth 0, a LessEqual or Always test passes everywhere; its writes
// then matter only when they can be had another way: not at all, or, for one solid
// rectangle covering the viewport, as a clear of the viewport's depth to 0. Such a
// rectangle, opaque, paints every pixel of the viewport: a colour clear before it is lost.
// Vertices all opaque white make the diffuse colour a constant 1.
// Software GL draws a full-screen picture about twice as fast without them.
#pragma once

#include "platform/gfx/DeviceState.h"
#include "platform/gfx/GfxTypes.h"

#include <cstdint>

namespace platform::real {

struct RedundantStates {
    bool blend = false;
    bool alphaTest = false;
    bool depthTest = false;
    // The depth writes go as a clear of the viewport to depth 0 before the draw.
    bool depthWritesAsClear = false;
    // Every pixel of the viewport takes the draw's colour, whatever it held.
    bool paintsViewport = false;
    // Depth tested, at depth 0 with a test that depth 0 passes whatever the buffer holds.
    bool passesAtDepthZero = false;
    // Every vertex opaque white at w = 1: the diffuse colour needs no interpolating.
    bool whiteDiffuse = false;
};

// `indices` into `vertices`, strips parted by the restart index, as the renderer draws
// them; `textureOpaque` when every texel of the bound texture has alpha 1 (its alpha
// counts as 1 only where it is sampled from single texels).
RedundantStates redundantStates(const gfx::DeviceState& state, const gfx::ScreenVertex* vertices,
                                std::uint32_t vertexCount, const std::uint32_t* indices, std::uint32_t indexCount,
                                bool textureOpaque);

} // namespace platform::real
