// Pre-transformed quads in back-buffer pixels: one rectangle from four corners, drawn
// with the state in force, textured or in a plain colour.
#pragma once

#include "platform/gfx/Device.h"

#include <cstdint>

// One corner of a screen quad (x, y in pixels, z 0, rhw 1, colour, u, v): the device's own layout.
using ScreenVertex = platform::gfx::ScreenVertex;

// The rectangle from (x, y), w x h pixels, textured from (u, v) to (u + du, v + dv).
void drawQuad(platform::gfx::Device* device, float x, float y, float w, float h, float u, float v, float du, float dv,
              std::uint32_t colour);

// A rectangle in the colour alone: stage 0 selects the colour whatever texture is bound.
void drawRect(platform::gfx::Device* device, float x, float y, float w, float h, std::uint32_t colour);
