// The stage's runner: one script step per unpaused tick, and the pause on a fresh press.
#include "gameplay/screens/StageRunTask.h"

#include "gameplay/screens/PauseScreen.h"
#include "gameplay/stage/StageScript.h"

StageRunTask::StageRunTask()
{
    gameInstance->stageScript->reset();
}

bool StageRunTask::update()
{
    const bool pausePressed = gameInstance->input->padState(0).buttons[2];
    if (!gameInstance->isPaused() && !pauseHeld && pausePressed) {
        // Pauses at once, so this tick's step is skipped below. A full pool gives none.
        new PauseScreen();
    }
    pauseHeld = pausePressed;
    if (!gameInstance->isPaused()) {
        gameInstance->stageScript->step();
    }
    return true;
}
