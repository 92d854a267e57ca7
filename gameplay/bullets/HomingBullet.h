// A bullet that turns toward the ship by at most maxTurn radians a tick. Nothing in
// the play fires it.
#pragma once

#include "gameplay/bullets/EnemyBullet.h"

class HomingBullet : public EnemyBullet {
public:
    // Heading and maxTurn in radians.
    HomingBullet(const MeshPair* pair, int colour, float x, float y, float heading, float maxTurn, float speed);

    bool update() override;

    float heading = 0.0f;
    float maxTurn = 0.0f;
    float speed = 0.0f;

private:
    void steer(float targetX, float targetY);
};
