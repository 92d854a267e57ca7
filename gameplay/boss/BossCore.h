// The boss's first phase: rings and aimed shots against a time limit; beaten or
// timed out, it splits into four parts.
#pragma once

#include "gameplay/enemies/Enemy.h"

class BossCore : public Enemy {
public:
    // Starts the boss timer.
    BossCore(float x, float y);

    bool update() override;
    void draw() override;

private:
    // Ends the phase: explosion and time bonus when beaten in time, then the parts.
    void splitIntoParts(int ticksLeft);
};
