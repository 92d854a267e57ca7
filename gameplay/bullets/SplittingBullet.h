// A large bullet that bursts into a fan of five re-aiming needles on its 50th update.
#pragma once

#include "gameplay/bullets/EnemyBullet.h"

class SplittingBullet : public EnemyBullet {
public:
    SplittingBullet(const MeshPair* pair, int colour, float x, float y, float angle, float speed);

    bool update() override;
    void draw() override;

    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float heading = 0.0f;
    float speed = 0.0f;
    int splitTicks = 50;

private:
    void split();
};
