// The spark of a grazed bullet, growing for 20 updates.
#pragma once

#include "gameplay/effects/Effect.h"

class GrazeSpark : public Effect {
public:
    GrazeSpark(float x, float y);

    bool update() override;
    void draw() override;

    int ticks = 0;
};
