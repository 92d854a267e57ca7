// Base of the short-lived pictures of the play: sparks, sparkles and explosions.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/game/Game.h"
#include "gameplay/objects/GameObject.h"

class Effect : public GameObject {
public:
    POOL_BOUND_ALLOCATION(gameInstance->effectPool.get())

    Effect(float x, float y);
    ~Effect() override = default;
};
