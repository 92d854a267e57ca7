// A large enemy's explosion: the items it leaves and the bullets it clears near it.
#include "gameplay/effects/BigExplosion.h"

#include "framework/pool/PoolIterator.h"
#include "gameplay/bullets/EnemyBullet.h"
#include "gameplay/items/PowerItem.h"
#include "gameplay/items/ScoreItem.h"
#include "gameplay/player/PlayerShip.h"

namespace {
constexpr float BIG_SCALE = 0.6f;
constexpr int EXTRA_SCORE_ITEMS = 10;
constexpr float ITEM_SPREAD = 20.0f;
// Bullets nearer than this (squared) are cleared; one exactly on it survives.
constexpr float CLEAR_DISTANCE_SQUARED = 1000.0f;
} // namespace

BigExplosion::BigExplosion(float x_, float y_) : Explosion(x_, y_, BIG_SCALE)
{
    dropItems();
    clearNearBullets();
    gameInstance->playSound(gameInstance->crashSound.get());
}

// Two draws per score item, the vertical one first; then a power item, or a bomb
// item at full power, for a ship that is there to take it.
void BigExplosion::dropItems()
{
    for (int i = 0; i < EXTRA_SCORE_ITEMS; ++i) {
        const float r1 = gameInstance->randomSigned();
        const float r2 = gameInstance->randomSigned();
        new ScoreItem(x + ITEM_SPREAD * r2, y + ITEM_SPREAD * r1);
    }
    const PlayerShip* ship = gameInstance->getPlayer();
    if (ship != nullptr) {
        new PowerItem(x, y, !ship->isPowerMax());
    }
}

void BigExplosion::clearNearBullets()
{
    PoolIterator walk(gameInstance->bulletPool.get());
    while (walk.hasNext()) {
        auto* bullet = static_cast<EnemyBullet*>(walk.next());
        const float dx = bullet->x - x;
        const float dy = bullet->y - y;
        if (dx * dx + dy * dy < CLEAR_DISTANCE_SQUARED) {
            bullet->vanish();
            walk.eraseCurrent();
        }
    }
}
