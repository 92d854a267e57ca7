// The boss's explosion: every enemy bullet becomes a score item and vanishes.
#include "gameplay/effects/BossExplosion.h"

#include "framework/pool/PoolIterator.h"
#include "gameplay/bullets/EnemyBullet.h"
#include "gameplay/items/ScoreItem.h"

namespace {
constexpr float BOSS_SCALE = 2.0f;
} // namespace

BossExplosion::BossExplosion(float x_, float y_) : Explosion(x_, y_, BOSS_SCALE)
{
    PoolIterator walk(gameInstance->bulletPool.get());
    while (walk.hasNext()) {
        auto* bullet = static_cast<EnemyBullet*>(walk.next());
        new ScoreItem(bullet->x, bullet->y);
        bullet->vanish();
        walk.eraseCurrent();
    }
    gameInstance->playSound(gameInstance->bossOutSound.get());
}
