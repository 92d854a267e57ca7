// "GET READY" for 50 ticks, then the stage-run task takes over.
#pragma once

#include "gameplay/screens/ScreenTask.h"

class GetReadyScreen : public ScreenTask {
public:
    GetReadyScreen();
    ~GetReadyScreen() override = default;

    bool update() override;
    void draw() override;

    // Updates run so far.
    int tick = 0;
};
