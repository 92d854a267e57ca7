// The vacuum blast: every enemy bullet is drawn into the centre and vanishes there.
#include "gameplay/bombs/VacuumBomb.h"

#include "framework/pool/PoolIterator.h"
#include "gameplay/bullets/EnemyBullet.h"

#include <cmath>

namespace {
constexpr int VACUUM_TICKS = 150;
constexpr float PULL_SPEED = 1.2f;
} // namespace

VacuumBomb::VacuumBomb() : BombBlast(gameInstance->bomb2Mesh.get(), VACUUM_TICKS)
{
    gameInstance->playSound(gameInstance->bombSound1.get());
}

// The pull shifts positions and leaves velocities alone, so bullets keep their own motion on top
// of it.
bool VacuumBomb::update()
{
    PoolIterator walk(gameInstance->bulletPool.get());
    while (walk.hasNext()) {
        auto* bullet = static_cast<EnemyBullet*>(walk.next());
        const float dx = x - bullet->x;
        const float dy = y - bullet->y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // This test also keeps the division below away from zero. A 1.2 step from distance 1.1
        // overshoots the centre by only 0.1, inside the radius for the next check.
        if (distance < 1.0f) {
            // The sparkle reads the bullet's position and mesh, so it comes before the erase.
            bullet->vanish();
            walk.eraseCurrent();
        } else {
            bullet->x += dx / distance * PULL_SPEED;
            bullet->y += dy / distance * PULL_SPEED;
        }
    }
    return BombBlast::update();
}
