// Base of the screen-wide blasts: a model growing from the field's centre as it fades,
// for a fixed number of updates.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/game/Game.h"
#include "gameplay/objects/GameObject.h"

class BombBlast : public GameObject {
public:
    POOL_BOUND_ALLOCATION(gameInstance->bombPool.get())

    BombBlast(Mesh* mesh, int duration);
    ~BombBlast() override;

    // Counts the update; false after `duration` of them.
    bool update() override;
    void draw() override;

    Mesh* mesh = nullptr;
    int ticks = 0;
    int duration = 0;
};
