// "gameover": the game-over message, which returns to the title after it.
#include "gameplay/stage/GameOverCommand.h"

#include "gameplay/screens/GameOverScreen.h"

void GameOverCommand::execute()
{
    new GameOverScreen();
}
