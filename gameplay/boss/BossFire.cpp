// Ring and aimed fire and the drawing shared by the boss's phases.
#include "gameplay/boss/BossFire.h"

#include "gameplay/bullets/AimedBullet.h"
#include "gameplay/bullets/DirectionalBullet.h"
#include "gameplay/enemies/Enemy.h"
#include "gameplay/player/PlayerShip.h"

namespace bossfire {

int ringSize()
{
    // The fraction is cut off: rank 0 gives 4, rank 0.5 gives 10 and rank 1 gives 16.
    return static_cast<int>(12.0f * gameInstance->difficultyRank() + 4.0f);
}

void ring(const Enemy& from, int count, float offset, int colour, float speed, float acceleration)
{
    for (int i = 0; i < count; ++i) {
        // The pointer is not kept because the bullet lives in the bullet pool. A count of 4 spaces
        // the needles 0.25 turns apart.
        new DirectionalBullet(&gameInstance->needleMeshes, colour, from.x, from.y,
                              offset + static_cast<float>(i) / static_cast<float>(count), speed, acceleration);
    }
}

void aimedShot(Enemy& from, float spread)
{
    const PlayerShip* player = gameInstance->getPlayer();
    if (player != nullptr) {
        // A spread of 0.05 gives at most 0.025 turns, or 9 degrees, to either side.
        const float offset = spread * (gameInstance->random01() - 0.5f);
        const float speed = 0.8f + gameInstance->difficultyRank() / 3.0f;
        new AimedBullet(&gameInstance->bulletMeshes, from.colour, from.x, from.y, player->x, player->y, offset, speed,
                        0.0f);
    }
    // The colour has to stay 0 or 1, as it picks the entry of a mesh pair; the boss's rings read
    // it too.
    from.colour = 1 - from.colour;
}

void draw(Enemy& boss, float yaw)
{
    boss.drawMesh(boss.x, boss.depth, -boss.y, 4.0f, 4.0f, 4.0f, 0.125f, yaw, 0.0f, 15, 1.0f, false);
}

} // namespace bossfire
