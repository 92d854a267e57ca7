// What a boss part left when its time ran out: rises off the field and is gone.
#pragma once

#include "gameplay/enemies/Enemy.h"

class BossWreck : public Enemy {
public:
    BossWreck(float x, float y);

    bool update() override;
    void draw() override;
};
