// Base of the floating texts of the play field.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/game/Game.h"
#include "gameplay/objects/GameObject.h"

class Popup : public GameObject {
public:
    POOL_BOUND_ALLOCATION(gameInstance->popupPool.get())

    Popup(float x, float y);
    ~Popup() override = default;
};
