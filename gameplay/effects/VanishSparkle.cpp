// A vanished bullet's sparkle: ten updates of its mesh flattening and turning.
#include "gameplay/effects/VanishSparkle.h"

VanishSparkle::VanishSparkle(float x_, float y_, Mesh* mesh_) : Effect(x_, y_), mesh(mesh_)
{
}

bool VanishSparkle::update()
{
    ++ticks;
    return ticks <= 10;
}

void VanishSparkle::draw()
{
    const float t = static_cast<float>(ticks) / 10.0f;
    mesh->drawAt(x, depth, -y, 1.0f - t, 1.0f, 1.0f + t, 0.0f, t / 2.0f, 0.0f, 2, 1.0f, false);
}
