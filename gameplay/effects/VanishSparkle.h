// The sparkle of a bullet made to vanish: its own mesh squeezed and turned away.
#pragma once

#include "gameplay/effects/Effect.h"

class VanishSparkle : public Effect {
public:
    VanishSparkle(float x, float y, Mesh* mesh);

    bool update() override;
    void draw() override;

    Mesh* mesh = nullptr;
    int ticks = 0;
};
