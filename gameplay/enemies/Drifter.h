// Script type "obj3": drifts down on a fixed random heading and drops splitting shots
// back along its path at random.
#pragma once

#include "gameplay/enemies/SmallEnemy.h"

class Drifter : public SmallEnemy {
public:
    explicit Drifter(float x);

    bool update() override;

    float velocityX = 0.0f;
    float velocityY = 0.0f;
};
