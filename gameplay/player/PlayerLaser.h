// The ship's laser beam: rides up the field above its owner and takes 4 hit points
// from the first enemy it meets. Nothing in the play fires it.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/game/Game.h"
#include "gameplay/objects/GameObject.h"

class PlayerShip;

class PlayerLaser : public GameObject {
public:
    POOL_BOUND_ALLOCATION(gameInstance->laserPool.get())

    PlayerLaser(float x, float y, PlayerShip* owner);

    bool update() override;
    void draw() override;

    PlayerShip* owner = nullptr;
};
