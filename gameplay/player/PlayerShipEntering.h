// The ship flying in from below the field at the start of a play, rolling, with its
// pods chasing; it turns active at y 30.
#pragma once

#include "gameplay/player/PlayerShip.h"

class PlayerShipEntering : public PlayerShip {
public:
    explicit PlayerShipEntering(int optionCount);

    bool update() override;
};
