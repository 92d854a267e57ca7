// Game over: the message for 150 ticks, then the video rewound and back to the title.
#include "gameplay/screens/GameOverScreen.h"

#include "video/VideoTexture.h"

namespace {

constexpr int SHOWN_TICKS = 150;
const std::string GAME_OVER_TEXT = "GAME OVER";
const std::string HIGH_SCORE_TEXT = "HI SCORE!";

} // namespace

GameOverScreen::GameOverScreen() : newHighScore(gameInstance->isNewHighScore()) {}

bool GameOverScreen::update()
{
    ++tick;
    if (tick > SHOWN_TICKS) {
        if (backgroundVideo != nullptr) {
            backgroundVideo->stop();
            backgroundVideo->setPosition(0.0);
        }
        gameInstance->requestReturnToTitle();
        return false;
    }
    return true;
}

void GameOverScreen::draw()
{
    drawMessage(GAME_OVER_TEXT, halfWidth() - 72, 240);
    if (newHighScore) {
        drawMessage(HIGH_SCORE_TEXT, halfWidth() - 192, 240);
    }
}
