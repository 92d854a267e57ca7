// Base of what destroyed enemies and the lost ship leave behind for the ship to take.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/game/Game.h"
#include "gameplay/objects/GameObject.h"

class Item : public GameObject {
public:
    POOL_BOUND_ALLOCATION(gameInstance->itemPool.get())

    Item(float x, float y);
    ~Item() override = default;

    float angle = 0.0f;
};
