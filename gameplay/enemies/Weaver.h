// Script type "obj2": snakes down the field and fires aimed shots in short bursts.
#pragma once

#include "gameplay/enemies/SmallEnemy.h"

class Weaver : public SmallEnemy {
public:
    explicit Weaver(float x);

    bool update() override;
};
