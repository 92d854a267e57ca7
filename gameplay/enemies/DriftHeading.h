// The drifters' heading: one random draw between 0.2 and 0.3 turns (down the
// field, a little to either side), kept for good, and its velocity.
#pragma once

#include "gameplay/enemies/Enemy.h"

#include <cmath>
#include <numbers>

namespace drift {

inline constexpr float SPEED = 0.5f;

// Sets the enemy's angle to a fresh heading and the velocity along it.
inline void drawHeading(Enemy& enemy, float& velocityX, float& velocityY)
{
    enemy.angle = 0.25f + 0.1f * gameInstance->randomSigned();
    const float radians = 2.0f * std::numbers::pi_v<float> * enemy.angle;
    velocityX = SPEED * std::cos(radians);
    velocityY = SPEED * std::sin(radians);
}

} // namespace drift
