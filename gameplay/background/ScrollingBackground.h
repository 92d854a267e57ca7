// The one object of the background pool: four additive copies of the "bg1" model,
// carrying the video's texture, sliding down the screen and turning as the ship
// moves sideways.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/game/Game.h"
#include "gameplay/objects/GameObject.h"

class ScrollingBackground : public GameObject {
public:
    POOL_BOUND_ALLOCATION(gameInstance->backgroundPool.get())

    // At (0, 0), depth 0, with an empty hit box.
    ScrollingBackground();
    ~ScrollingBackground() override = default;

    // Counts the tick unless the play is paused; the object stays until its pool is cleared.
    bool update() override;
    // Uploads the video's newest frame, then draws the row.
    void draw() override;

    // Updates counted so far.
    int tick = 0;
};
