// "CONTINUE?" with a ten-second countdown; button 2 continues the play, button 1
// hurries the count. No path of the game creates it.
#pragma once

#include "gameplay/screens/ScreenTask.h"

class ContinueScreen : public ScreenTask {
public:
    // Pauses the play and the music.
    ContinueScreen();
    // Resumes the play and the music.
    ~ContinueScreen() override;

    bool update() override;
    void draw() override;

    // Ticks into the current second.
    int tick = 0;
    // Seconds left, shown as two digits.
    int countdown = 10;
    // Button 1 or 2 of pad 0 was held last tick.
    bool inputHeld = true;
};
