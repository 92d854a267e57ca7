// Base of the two-dimensional screens and flow tasks: they live in the screen pool,
// run on every tick that is not halted (also while the play is paused) and draw in
// back-buffer pixels; their position and depth play no part.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/game/Game.h"
#include "gameplay/objects/GameObject.h"

#include <string>

class ScreenTask : public GameObject {
public:
    POOL_BOUND_ALLOCATION(gameInstance->screenPool.get())

    // At (0, 0), depth 0, with an empty hit box.
    ScreenTask();
    ~ScreenTask() override = default;

protected:
    // Half the back buffer's width and height, truncated: the screens' texts are
    // placed from these.
    static int halfWidth();
    static int halfHeight();
    // A screen message: white over the font's half-black shadow.
    static void drawMessage(const std::string& text, int x, int y);
};
