// The large size class: enters at y -62, 100 hit points, 1000 points, a big
// explosion, gone past y 74, drawn three times the size.
#pragma once

#include "gameplay/enemies/Enemy.h"
#include "gameplay/game/Edition.h"

class LargeEnemy : public Enemy {
public:
    LargeEnemy(Mesh* mesh, float x);
#if VALMORET_EASY_EDITION
    // The easy edition's chain carrier is weaker than the other large enemies.
    LargeEnemy(Mesh* mesh, float x, float hitPoints);
#endif

    // Scores and explodes at 0 hit points; false once past the exit line. Never moves.
    bool update() override;
    void draw() override;
};
