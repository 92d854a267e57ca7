// A bullet fired along a fixed direction, speeding up or slowing down along it.
#pragma once

#include "gameplay/bullets/EnemyBullet.h"

class DirectionalBullet : public EnemyBullet {
public:
    // Angle in turns; speed and acceleration per tick along it.
    DirectionalBullet(const MeshPair* pair, int colour, float x, float y, float angle, float speed,
                      float acceleration);

    bool update() override;

    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float accelX = 0.0f;
    float accelY = 0.0f;
};
