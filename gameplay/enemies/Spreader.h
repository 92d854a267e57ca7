// Script type "obj1": spreads three shots down the field in short bursts.
#pragma once

#include "gameplay/enemies/SmallEnemy.h"

class Spreader : public SmallEnemy {
public:
    explicit Spreader(float x);

    bool update() override;
};
