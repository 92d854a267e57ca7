// A bullet fired at a point (usually the ship), turned by an offset in turns.
#pragma once

#include "gameplay/bullets/EnemyBullet.h"

class AimedBullet : public EnemyBullet {
public:
    AimedBullet(const MeshPair* pair, int colour, float x, float y, float targetX, float targetY, float offset,
                float speed, float acceleration);

    bool update() override;

    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float accelX = 0.0f;
    float accelY = 0.0f;
};
