// Script type "big2": snakes down the field and fires five aimed shots at a time.
#pragma once

#include "gameplay/enemies/LargeEnemy.h"

class LargeWeaver : public LargeEnemy {
public:
    explicit LargeWeaver(float x);

    bool update() override;
};
