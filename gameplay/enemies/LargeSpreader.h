// Script type "big1": fans of 16 or 17 shots down the field.
#pragma once

#include "gameplay/enemies/LargeEnemy.h"

class LargeSpreader : public LargeEnemy {
public:
    explicit LargeSpreader(float x);

    bool update() override;
};
