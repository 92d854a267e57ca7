// One of the four sparks of a laser hit. Nothing in the play fires a laser.
#pragma once

#include "gameplay/effects/Effect.h"

class LaserSpark : public Effect {
public:
    LaserSpark(float x, float y);

    bool update() override;
    void draw() override;

    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float scale = 0.8f;
    float alpha = 1.0f;
    int ticks = 0;
};
