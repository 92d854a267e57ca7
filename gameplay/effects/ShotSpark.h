// One of the three sparks of a shot hit, flung down the screen in a fan; the later
// ones of a hit start from below zero ticks and so end later.
#pragma once

#include "gameplay/effects/Effect.h"

class ShotSpark : public Effect {
public:
    ShotSpark(float x, float y, int index);

    bool update() override;
    void draw() override;

    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float scale = 0.6f;
    float alpha = 1.0f;
    int ticks = 0;
};
