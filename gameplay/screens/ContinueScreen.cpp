// The continue question with its countdown; the play stands still while it is up.
#include "gameplay/screens/ContinueScreen.h"

#include "gameplay/player/PlayerShipRespawning.h"
#include "gameplay/screens/GameOverScreen.h"

namespace {

constexpr int TICKS_PER_SECOND = 60;
const std::string CONTINUE_TEXT = "CONTINUE?";

} // namespace

ContinueScreen::ContinueScreen()
{
    gameInstance->setPaused(true);
}

ContinueScreen::~ContinueScreen()
{
    gameInstance->setPaused(false);
}

bool ContinueScreen::update()
{
    const PadState& pad = gameInstance->input->padState(0);
    if (!inputHeld) {
        if (pad.buttons[2]) {
            gameInstance->continueGame();
            gameInstance->setPlayer(new PlayerShipRespawning(0.0f, 30.0f, 0));
            return false;
        }
        if (pad.buttons[1] && countdown > 0) {
            --countdown;
            tick = 0;
        }
    }
    inputHeld = pad.buttons[1] || pad.buttons[2];
    ++tick;
    if (tick > TICKS_PER_SECOND) {
        tick = 0;
        if (countdown == 0) {
            new GameOverScreen();
            return false;
        }
        --countdown;
    }
    return true;
}

// The height halved for both coordinates, as the game has always placed it.
void ContinueScreen::draw()
{
    drawMessage(CONTINUE_TEXT, halfHeight() - 72, halfHeight() - 32);
    // Two characters, held in the string's own buffer.
    const char digits[2] = {static_cast<char>('0' + countdown / 10), static_cast<char>('0' + countdown % 10)};
    drawMessage(std::string(digits, 2), halfHeight() - 16, halfHeight());
}
