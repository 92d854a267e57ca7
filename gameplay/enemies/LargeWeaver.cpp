// "big2": snakes down the field, rocking, and fires fans of five aimed shots in
// the first 30 ticks of every hundred.
#include "gameplay/enemies/LargeWeaver.h"

#include "gameplay/bullets/AimedBullet.h"
#include "gameplay/player/PlayerShip.h"

#include <cmath>

LargeWeaver::LargeWeaver(float x_) : LargeEnemy(gameInstance->obj5Mesh.get(), x_) {}

bool LargeWeaver::update()
{
    const float rank = gameInstance->difficultyRank();
    const float t = static_cast<float>(tick);
    x += 0.4f * std::sin(0.05f * t);
    y += 0.3f;
    angle = -0.1f * std::sin(0.03f * t);
    const PlayerShip* player = gameInstance->getPlayer();
    if (player != nullptr && tick % 4 == 0 && static_cast<float>(tick % 100) <= 60.0f * rank + 30.0f) {
        for (int k = -2; k <= 2; ++k) {
            new AimedBullet(&gameInstance->bulletMeshes, colour, x, y, player->x, player->y,
                            0.01f * static_cast<float>(k), 1.0f, 0.0f);
        }
    }
    ++tick;
    return LargeEnemy::update();
}
