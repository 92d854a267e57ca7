// A bullet along a fixed direction with an acceleration along it.
#include "gameplay/bullets/DirectionalBullet.h"

#include <cmath>
#include <numbers>

DirectionalBullet::DirectionalBullet(const MeshPair* pair, int colour_, float x_, float y_, float angle_, float speed,
                                     float acceleration)
    : EnemyBullet(pair, colour_, x_, y_)
{
    // Turns become radians: 0.25 gives a quarter circle, which is straight down the field because
    // y grows downward.
    const float theta = angle_ * 2.0f * std::numbers::pi_v<float>;
    const float cosine = std::cos(theta);
    const float sine = std::sin(theta);
    velocityX = speed * cosine;
    velocityY = speed * sine;
    accelX = acceleration * cosine;
    accelY = acceleration * sine;
    angle = angle_ + 0.25f;
}

bool DirectionalBullet::update()
{
    // Moving before accelerating makes the first step use the launch speed, 0.3 and then 0.31 for
    // an acceleration of 0.01. The base update comes last so that it tests the new position.
    x += velocityX;
    y += velocityY;
    velocityX += accelX;
    velocityY += accelY;
    return EnemyBullet::update();
}
