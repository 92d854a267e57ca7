// An enemy's explosion: its score item and sound, then 25 updates of a growing,
// fading ring.
#include "gameplay/effects/Explosion.h"

#include "gameplay/items/ScoreItem.h"

Explosion::Explosion(float x_, float y_, float scale_) : Effect(x_, y_), scale(scale_)
{
    new ScoreItem(x_, y_);
    gameInstance->playSound(gameInstance->bom1Sound.get());
}

bool Explosion::update()
{
    ++ticks;
    return ticks <= 25;
}

void Explosion::draw()
{
    const float growth = scale + static_cast<float>(ticks) * scale;
    gameInstance->crash1Mesh->drawAt(x, depth, -y, growth, 1.0f, growth, 0.0f, 0.0f, 0.0f, 15,
                                     1.0f - 0.04f * static_cast<float>(ticks), false);
}
