// The ending: the ending tune and the credits, one row group per frame by tick.
#include "gameplay/screens/GameClearScreen.h"

#include "gameplay/game/Edition.h"
#include "video/VideoTexture.h"

#include <algorithm>
#include <array>

namespace {

constexpr int ENDING_TUNE = 1;
constexpr int TICKS_PER_CREDIT = 1000;
const std::string GAME_CLEAR_TEXT = "GAME CLEAR";
const std::string THANK_YOU_TEXT = "THANK YOU FOR PLAYING";
// From tick 1000 on, one line per thousand ticks; the last stays.
const std::array<std::string, 7> CREDIT_LINES = {
    "PROGRAMMING ... VEMO",
    "3D MODELING ... VEMO",
    "MUSIC COMPOSER ... TARKELUN",
    "2D GRAPHICS ... VEMO",
    "SOUND EFFECT ... BRINU",
    "SAMPLE MOVIE ... QUOLM",
    "     . . . AND YOU.",
};
const std::string LAST_LINE = edition::CREDITS_LAST_LINE;

} // namespace

GameClearScreen::GameClearScreen()
{
    if (backgroundVideo != nullptr) {
        backgroundVideo->stop();
        backgroundVideo->setPosition(0.0);
    }
    endingMusicPlaying = 1;
    gameInstance->setMusicVolume(1.0f);
    gameInstance->playMusic(ENDING_TUNE);
}

bool GameClearScreen::update()
{
    ++tick;
    if (gameInstance->isMusicFinished()) {
        gameInstance->setBossGauge(0.0f);
        return false;
    }
    return true;
}

// The height halved for the x, as the game has always placed the credits.
void GameClearScreen::draw()
{
    const int left = halfHeight() - 88;
    const int middle = halfHeight();
    if (tick < TICKS_PER_CREDIT) {
        drawMessage(GAME_CLEAR_TEXT, left, middle - 16);
        drawMessage(THANK_YOU_TEXT, left, middle + 16);
        return;
    }
    const auto line = std::min(static_cast<std::size_t>(tick / TICKS_PER_CREDIT - 1), CREDIT_LINES.size() - 1);
    drawMessage(CREDIT_LINES[line], left, middle + 32);
    if (tick >= TICKS_PER_CREDIT * 8) {
        drawMessage(LAST_LINE, left, middle + 64);
    }
}
