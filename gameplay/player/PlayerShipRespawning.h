// The ship after a lost life: steers and fires but blinks behind a shield and meets
// nothing, then turns active after 121 updates.
#pragma once

#include "gameplay/player/PlayerShip.h"

class PlayerShipRespawning : public PlayerShip {
public:
    PlayerShipRespawning(float x, float y, int optionCount);

    bool update() override;
    void draw() override;

    int ticks = 0;
};
