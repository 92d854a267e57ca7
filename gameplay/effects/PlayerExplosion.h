// The lost ship's blast, which then runs what follows a lost life: the life taken,
// power items for the lost pods, and the respawning ship or the game over.
#pragma once

#include "gameplay/effects/Effect.h"

class PlayerExplosion : public Effect {
public:
    PlayerExplosion(float x, float y, int optionCount);

    bool update() override;
    void draw() override;

    // The life taken, the items dropped, then a respawning ship at the spot or the
    // game-over screen. The explosion runs it on its 51st update; a ship whose
    // explosion found no room runs it at once.
    static void followLostLife(float deathX, float deathY, int lostOptions);

    int ticks = 0;
    int optionCount = 0;

private:
    static void dropPowerItems(float centreX, float centreY, int count);
};
