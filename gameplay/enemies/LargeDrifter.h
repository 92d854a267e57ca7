// Script type "big3": drifts down on a fixed random heading and drops fans of five splitting shots
// back along its path at random.
#pragma once

#include "gameplay/enemies/LargeEnemy.h"

class LargeDrifter : public LargeEnemy {
public:
    explicit LargeDrifter(float x);

    bool update() override;

    float velocityX = 0.0f;
    float velocityY = 0.0f;
};
