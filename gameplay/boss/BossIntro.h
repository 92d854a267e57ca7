// The boss's entrance: holds the stage script, raises the warning, descends and
// fills the gauge, then hands over to the core.
#pragma once

#include "gameplay/enemies/Enemy.h"

class BossIntro : public Enemy {
public:
    // Holds the stage script until the boss has ended.
    BossIntro(float x, float y);

    bool update() override;
    void draw() override;
};
