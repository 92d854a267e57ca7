// The vulnerable ship: steers as every ship does, then meets enemies and bullets,
// grazes the near misses and hands over to its explosion when hit.
#pragma once

#include "gameplay/player/PlayerShip.h"

class PlayerShipActive : public PlayerShip {
public:
    PlayerShipActive(float x, float y, int optionCount);

    bool update() override;

    float life = 1.0f;

private:
    void collideWithEnemies();
    void collideWithBullets();
    void die();
};
