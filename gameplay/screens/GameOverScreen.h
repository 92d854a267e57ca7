// "GAME OVER" (with "HI SCORE!" for a record) for 150 ticks, then the video is
// rewound and the game returns to the title.
#pragma once

#include "gameplay/screens/ScreenTask.h"

class GameOverScreen : public ScreenTask {
public:
    GameOverScreen();
    ~GameOverScreen() override = default;

    bool update() override;
    void draw() override;

    // Updates run so far.
    int tick = 0;
    // The score equalled the high score when the screen was made.
    bool newHighScore = false;
};
