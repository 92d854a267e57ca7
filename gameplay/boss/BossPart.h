// The boss's second phase: four parts in two pairs, each pair sharing its hit
// points; the first pair to end, beaten or timed out, ends the boss.
#pragma once

#include "gameplay/enemies/Enemy.h"

class BossPart : public Enemy {
public:
    // drift: the sideways step (-1 or +1) while the pair moves apart. Restarts the
    // boss timer.
    BossPart(float x, float y, float drift);

    bool update() override;
    void draw() override;

    void setPartner(BossPart* part) { partner = part; }

    float drift = 0.0f;
    // The other part of the pair; null once the pair has ended.
    BossPart* partner = nullptr;

private:
    void fire();
    // Resumes the script, starts the game clear, and explodes or wrecks the pair.
    void endPair(int ticksLeft);
};
