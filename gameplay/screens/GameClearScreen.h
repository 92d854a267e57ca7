// The ending: the video stops at its start, the ending tune plays at full volume
// and the credits roll by tick until the music player reports the tune finished.
#pragma once

#include "gameplay/screens/ScreenTask.h"

class GameClearScreen : public ScreenTask {
public:
    // Stops and rewinds the video and starts the ending tune.
    GameClearScreen();
    ~GameClearScreen() override = default;

    bool update() override;
    void draw() override;

    // Updates run so far; drives the credits.
    int tick = 0;
};
