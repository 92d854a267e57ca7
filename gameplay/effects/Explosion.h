// A destroyed enemy's blast: a growing, fading ring that leaves a score item.
#pragma once

#include "gameplay/effects/Effect.h"

class Explosion : public Effect {
public:
    Explosion(float x, float y, float scale);

    bool update() override;
    void draw() override;

    int ticks = 0;
    float scale = 0.0f;
};
