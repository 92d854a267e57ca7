// A bullet that turns toward the ship by a bounded step each tick.
#include "gameplay/bullets/HomingBullet.h"

#include "gameplay/player/PlayerShip.h"

#include <cmath>
#include <numbers>

HomingBullet::HomingBullet(const MeshPair* pair, int colour_, float x_, float y_, float heading_, float maxTurn_,
                           float speed_)
    : EnemyBullet(pair, colour_, x_, y_), heading(heading_), maxTurn(maxTurn_), speed(speed_)
{
}

bool HomingBullet::update()
{
    const PlayerShip* ship = gameInstance->getPlayer();
    if (ship != nullptr) {
        steer(ship->x, ship->y);
    }
    x += speed * std::cos(heading);
    y += speed * std::sin(heading);
    if (spin == 0.0f) {
        angle = heading / (2.0f * std::numbers::pi_v<float>) + 0.25f;
    }
    return EnemyBullet::update();
}

// The heading is first brought within half a turn of the target's direction, so it
// turns the short way round.
void HomingBullet::steer(float targetX, float targetY)
{
    constexpr float PI = std::numbers::pi_v<float>;
    const float target = std::atan2(targetY - y, targetX - x);
    if (std::fabs(target - heading) < maxTurn) {
        heading = target;
        return;
    }
    if (heading - PI > target) {
        heading -= 2.0f * PI;
    } else if (heading + PI < target) {
        heading += 2.0f * PI;
    }
    heading += target < heading ? -maxTurn : maxTurn;
}
