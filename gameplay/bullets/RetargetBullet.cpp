// A needle's straight flight and its one turn toward the ship.
#include "gameplay/bullets/RetargetBullet.h"

#include "gameplay/player/PlayerShip.h"

#include <cmath>
#include <numbers>

RetargetBullet::RetargetBullet(const MeshPair* pair, int colour_, float x_, float y_, float angle_, float speed_)
    : EnemyBullet(pair, colour_, x_, y_), speed(speed_)
{
    const float theta = angle_ * 2.0f * std::numbers::pi_v<float>;
    velocityX = speed_ * std::cos(theta);
    velocityY = speed_ * std::sin(theta);
    angle = angle_ + 0.25f;
}

// The turn comes on the 30th update only; with no ship then the needle flies on straight.
bool RetargetBullet::update()
{
    x += velocityX;
    y += velocityY;
    --retargetTicks;
    const PlayerShip* ship = gameInstance->getPlayer();
    if (retargetTicks == 0 && ship != nullptr) {
        const float theta = std::atan2(ship->y - y, ship->x - x);
        velocityX = speed * std::cos(theta);
        velocityY = speed * std::sin(theta);
        angle = theta / (2.0f * std::numbers::pi_v<float>) + 0.25f;
    }
    return EnemyBullet::update();
}
