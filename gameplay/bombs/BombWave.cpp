// The bomb wave's work on every tick: bullets gone, enemies worn down.
#include "gameplay/bombs/BombWave.h"

#include "framework/pool/PoolIterator.h"
#include "gameplay/bullets/EnemyBullet.h"
#include "gameplay/enemies/Enemy.h"

namespace {
constexpr int WAVE_TICKS = 30;
} // namespace

BombWave::BombWave() : BombBlast(gameInstance->bomb1Mesh.get(), WAVE_TICKS)
{
    gameInstance->playSound(gameInstance->bombSound1.get());
}

// The boss too loses its point; each enemy meets its end in its own next update.
bool BombWave::update()
{
    PoolIterator bullets(gameInstance->bulletPool.get());
    while (bullets.hasNext()) {
        static_cast<EnemyBullet*>(bullets.next())->vanish();
        bullets.eraseCurrent();
    }
    PoolIterator enemies(gameInstance->enemyPool.get());
    while (enemies.hasNext()) {
        static_cast<Enemy*>(enemies.next())->hitPoints -= 1.0f;
    }
    return BombBlast::update();
}
