// The boss's "WARNING WARNING WARNING", blinking in runs of 10 ticks for 120 ticks.
#pragma once

#include "gameplay/screens/ScreenTask.h"

class WarningScreen : public ScreenTask {
public:
    WarningScreen();
    ~WarningScreen() override = default;

    bool update() override;
    void draw() override;

    // Updates run so far.
    int tick = 0;
};
