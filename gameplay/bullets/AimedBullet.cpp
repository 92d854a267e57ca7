// A bullet aimed at a point; its mesh turns by the flight angle alone.
#include "gameplay/bullets/AimedBullet.h"

#include <cmath>
#include <numbers>

AimedBullet::AimedBullet(const MeshPair* pair, int colour_, float x_, float y_, float targetX, float targetY,
                         float offset, float speed, float acceleration)
    : EnemyBullet(pair, colour_, x_, y_)
{
    const float theta = std::atan2(targetY - y_, targetX - x_) + offset * 2.0f * std::numbers::pi_v<float>;
    const float cosine = std::cos(theta);
    const float sine = std::sin(theta);
    velocityX = speed * cosine;
    velocityY = speed * sine;
    accelX = acceleration * cosine;
    accelY = acceleration * sine;
    // No quarter turn here, unlike every other kind.
    angle = theta * 0.15915494f;
}

bool AimedBullet::update()
{
    x += velocityX;
    y += velocityY;
    velocityX += accelX;
    velocityY += accelY;
    return EnemyBullet::update();
}
