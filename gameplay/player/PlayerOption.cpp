// An option pod's steering, shot and drawing.
#include "gameplay/player/PlayerOption.h"

#include "gameplay/game/Game.h"
#include "gameplay/player/PlayerShot.h"

#include <cmath>

namespace {
constexpr float POD_SPEED = 0.8f;
constexpr float POD_SCALE = 0.6f;
// The same depth the ship passes to its base, so pods and ship lie in one plane.
constexpr float POD_DEPTH = -400.0f;
} // namespace

void PlayerOption::moveToward(float targetX, float targetY)
{
    const float dx = targetX - x;
    const float dy = targetY - y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Landing prevents overshooting and also catches distance 0, which would otherwise be a
    // division by zero below. For a target 3 across and 4 down the distance is 5, and the step is
    // 0.48 and 0.64.
    if (distance < POD_SPEED) {
        x = targetX;
        y = targetY;
        return;
    }
    x += dx / distance * POD_SPEED;
    y += dy / distance * POD_SPEED;
}

void PlayerOption::fire(float angle) const
{
    new PlayerShot(x, y, angle);
}

void PlayerOption::draw(float tilt, float alpha) const
{
    gameInstance->shipMesh->drawAt(x, POD_DEPTH, -y, POD_SCALE, POD_SCALE, POD_SCALE, 0.125f, 0.0f, -tilt, 15, alpha,
                                   false);
}
