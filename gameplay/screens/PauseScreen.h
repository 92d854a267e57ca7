// "PAUSE": exists exactly while the player has paused the play; a fresh press of
// button 2 ends it.
#pragma once

#include "gameplay/screens/ScreenTask.h"

class PauseScreen : public ScreenTask {
public:
    // Pauses the play and the music.
    PauseScreen();
    // Resumes the play and the music.
    ~PauseScreen() override;

    bool update() override;
    void draw() override;

    // Button 2 of pad 0 was held last tick.
    bool buttonHeld = true;
};
