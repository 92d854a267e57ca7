// One shot of the ship or a pod: flies straight and takes 1 hit point from the
// first enemy it meets.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/game/Game.h"
#include "gameplay/objects/GameObject.h"

class PlayerShot : public GameObject {
public:
    POOL_BOUND_ALLOCATION(gameInstance->shotPool.get())

    // The angle is the flight direction in turns.
    PlayerShot(float x, float y, float angle);

    bool update() override;
    void draw() override;

    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float angle = 0.0f;
};
