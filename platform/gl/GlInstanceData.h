// The texels of one model instance as the fixed-function shader reads them: written once
// per drawn object (its matrices) and once per part (its material's colours).
#pragma once

#include "platform/gfx/GfxTypes.h"

#include <vector>

namespace platform::real {

constexpr std::size_t TEXEL_FLOATS = 4;

// World x view x projection and the normal matrix (the inverse of world x view, read
// column-major as its transpose) as INSTANCE_MATRIX_TEXELS texels.
void appendInstanceMatrices(const gfx::Matrix& world, const gfx::Matrix& view, const gfx::Matrix& projection,
                            std::vector<float>& texels);

// The diffuse, ambient and emissive colours as MATERIAL_TEXELS texels.
void appendMaterial(const gfx::Material& material, std::vector<float>& texels);

} // namespace platform::real
