// A needle that flies straight and, on its 30th update, turns once toward the ship
// if there is one.
#pragma once

#include "gameplay/bullets/EnemyBullet.h"

class RetargetBullet : public EnemyBullet {
public:
    RetargetBullet(const MeshPair* pair, int colour, float x, float y, float angle, float speed);

    bool update() override;

    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float speed = 0.0f;
    int retargetTicks = 30;
};
