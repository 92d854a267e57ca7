// Steps the stage script on every unpaused tick and opens the pause on each fresh
// press of button 2; lives until the return to the title.
#pragma once

#include "gameplay/screens/ScreenTask.h"

class StageRunTask : public ScreenTask {
public:
    // Rewinds the stage script to its first command.
    StageRunTask();
    ~StageRunTask() override = default;

    bool update() override;

    // Button 2 of pad 0 was held last tick; set at first, so a press held from the
    // title does not pause the stage's start.
    bool pauseHeld = true;
};
