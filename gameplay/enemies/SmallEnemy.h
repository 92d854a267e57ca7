// The small size class: enters at y -54, 10 hit points, 100 points, a small
// explosion, gone past y 58.
#pragma once

#include "gameplay/enemies/Enemy.h"

class SmallEnemy : public Enemy {
public:
    SmallEnemy(Mesh* mesh, float x);

    // Scores and explodes at 0 hit points; false once past the exit line. Never moves.
    bool update() override;
    void draw() override;
};
