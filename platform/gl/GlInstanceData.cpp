// Instance texels: the same arithmetic the device has always done per draw, once per object.
#include "platform/gl/GlInstanceData.h"

namespace platform::real {

void appendInstanceMatrices(const gfx::Matrix& world, const gfx::Matrix& view, const gfx::Matrix& projection,
                            std::vector<float>& texels)
{
    const gfx::Matrix worldView = world * view;
    const gfx::Matrix all = worldView * projection;
    // The device's rows become the shader's columns.
    texels.insert(texels.end(), &all.m[0][0], &all.m[0][0] + 16);
    gfx::Matrix inverse = gfx::Matrix::identity();
    gfx::invert(worldView, inverse);
    for (int column = 0; column < 3; ++column)
        texels.insert(texels.end(), {inverse.m[0][column], inverse.m[1][column], inverse.m[2][column], 0.0f});
}

void appendMaterial(const gfx::Material& material, std::vector<float>& texels)
{
    for (const gfx::ColorValue* c : {&material.diffuse, &material.ambient, &material.emissive})
        texels.insert(texels.end(), {c->r, c->g, c->b, c->a});
}

} // namespace platform::real
