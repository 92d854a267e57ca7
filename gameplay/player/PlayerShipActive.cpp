// The active ship's contacts: enemies and bullets cost its one life, near misses
// are grazed, and its death hands over to the explosion.
#include "gameplay/player/PlayerShipActive.h"

#include "framework/pool/PoolIterator.h"
#include "gameplay/bullets/EnemyBullet.h"
#include "gameplay/effects/PlayerExplosion.h"
#include "gameplay/enemies/Enemy.h"

namespace {
// What the ship's contact takes from an enemy.
constexpr float CONTACT_DAMAGE = 10.0f;
constexpr float GRAZE_HALF_SIZE = 5.0f;
} // namespace

PlayerShipActive::PlayerShipActive(float x_, float y_, int optionCount_) : PlayerShip(x_, y_, optionCount_)
{
}

bool PlayerShipActive::update()
{
    PlayerShip::update();
    collideWithEnemies();
    collideWithBullets();
    if (life <= 0.0f) {
        die();
        return false;
    }
    return true;
}

void PlayerShipActive::collideWithEnemies()
{
    PoolIterator walk(gameInstance->enemyPool.get());
    while (walk.hasNext()) {
        auto* enemy = static_cast<Enemy*>(walk.next());
        if (overlaps(*enemy)) {
            life -= 1.0f;
            enemy->hitPoints -= CONTACT_DAMAGE;
        }
    }
}

// A bullet on the ship costs the life and is not grazed; the bullet stays.
void PlayerShipActive::collideWithBullets()
{
    PoolIterator walk(gameInstance->bulletPool.get());
    while (walk.hasNext()) {
        auto* bullet = static_cast<EnemyBullet*>(walk.next());
        if (overlaps(*bullet)) {
            life -= 1.0f;
        } else if (overlapsBox(*bullet, -GRAZE_HALF_SIZE, -GRAZE_HALF_SIZE, GRAZE_HALF_SIZE, GRAZE_HALF_SIZE)) {
            bullet->graze();
        }
    }
}

// With no room for the explosion the lost life is still carried through at once,
// so the play never goes on without a ship and without a game over.
void PlayerShipActive::die()
{
    const bool exploded = new PlayerExplosion(x, y, optionCount) != nullptr;
    removeOwnLasers();
    gameInstance->setPlayer(nullptr);
    if (!exploded) {
        PlayerExplosion::followLostLife(x, y, optionCount);
    }
}
