// The laser's climb above its owner, its hit and its drawing.
#include "gameplay/player/PlayerLaser.h"

#include "framework/pool/PoolIterator.h"
#include "gameplay/effects/LaserSpark.h"
#include "gameplay/enemies/Enemy.h"
#include "gameplay/player/PlayerShip.h"

namespace {
constexpr float LASER_DAMAGE = 4.0f;
constexpr float LASER_SPEED = 6.0f;
} // namespace

PlayerLaser::PlayerLaser(float x_, float y_, PlayerShip* owner_)
    : GameObject(gameInstance->laserPool.get(), x_, y_, -500.0f, -7.0f, -7.0f, 7.0f, 7.0f), owner(owner_)
{
}

bool PlayerLaser::update()
{
    // The owner is a plain pointer read on every tick, so a ship has to erase its lasers through
    // removeOwnLasers before it is deleted.
    if (owner == nullptr) {
        return false;
    }
    x = owner->x;
    // The step of 6 is shorter than the 14-high hit box, so successive positions leave no gap an
    // enemy could slip through.
    y -= LASER_SPEED;
    PoolIterator walk(gameInstance->enemyPool.get());
    while (walk.hasNext()) {
        auto* enemy = static_cast<Enemy*>(walk.next());
        // The first overlap in list order ends the laser, even if another enemy is nearer.
        if (overlaps(*enemy)) {
            enemy->hitPoints -= LASER_DAMAGE;
            for (int i = 0; i < 4; ++i) {
                new LaserSpark(x, y);
            }
            return false;
        }
    }
    return !isOutside(8.0f);
}

void PlayerLaser::draw()
{
    gameInstance->beamMesh->drawAt(x, depth, -y, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 15, 1.0f, false);
}
