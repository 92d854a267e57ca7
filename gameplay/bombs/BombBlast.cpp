// The blasts' life count, the blast flag and their shared drawing.
#include "gameplay/bombs/BombBlast.h"

BombBlast::BombBlast(Mesh* mesh_, int duration_)
    : GameObject(gameInstance->bombPool.get(), 0.0f, 0.0f, -700.0f), mesh(mesh_), duration(duration_)
{
    gameInstance->setBlastActive(true);
}

BombBlast::~BombBlast()
{
    gameInstance->setBlastActive(false);
}

bool BombBlast::update()
{
    ++ticks;
    return ticks < duration;
}

// Grows toward 21 times its size, turns once about the vertical and fades out.
void BombBlast::draw()
{
    const float t = static_cast<float>(ticks) / static_cast<float>(duration);
    const float scale = 20.0f * t + 1.0f;
    mesh->drawAt(x, depth, -y, scale, scale, scale, 0.2f, t, 0.0f, 6, 1.0f - t, false);
}
