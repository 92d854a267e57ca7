// "obj2": snakes down the field, rocking, and fires single aimed shots in the
// first fifth of every hundred ticks.
#include "gameplay/enemies/Weaver.h"

#include "gameplay/bullets/AimedBullet.h"
#include "gameplay/player/PlayerShip.h"

#include <cmath>

Weaver::Weaver(float x_) : SmallEnemy(gameInstance->obj5Mesh.get(), x_) {}

bool Weaver::update()
{
    const float rank = gameInstance->difficultyRank();
    const float t = static_cast<float>(tick);
    x += 0.8f * std::cos(0.05f * t);
    y += 0.3f;
    angle = -0.1f * std::cos(0.03f * t);
    const PlayerShip* player = gameInstance->getPlayer();
    if (player != nullptr && tick % 6 == 0 && static_cast<float>(tick % 100) <= 60.0f * rank + 20.0f) {
        new AimedBullet(&gameInstance->bulletMeshes, colour, x, y, player->x, player->y, 0.0f, 1.0f, 0.0f);
    }
    ++tick;
    return SmallEnemy::update();
}
