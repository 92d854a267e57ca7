// The pause: the play and the music stand still while this screen exists.
#include "gameplay/screens/PauseScreen.h"

namespace {

const std::string PAUSE_TEXT = "PAUSE";

} // namespace

PauseScreen::PauseScreen()
{
    gameInstance->setPaused(true);
}

PauseScreen::~PauseScreen()
{
    gameInstance->setPaused(false);
}

bool PauseScreen::update()
{
    const bool pressed = gameInstance->input->padState(0).buttons[2];
    if (!buttonHeld && pressed) {
        return false;
    }
    buttonHeld = pressed;
    return true;
}

// The height halved for an x, as the game has always placed it.
void PauseScreen::draw()
{
    drawMessage(PAUSE_TEXT, halfHeight() - 40, 240);
}
