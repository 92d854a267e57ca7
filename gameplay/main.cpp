// The program's entry: the real platform, the one Game, the title menu and the loop.
#include "gameplay/game/Game.h"
#include "gameplay/screens/TitleScreen.h"
#include "platform/sdl/RealBackend.h"

int main()
{
    platform::real::installRealBackend();
    gameInstance = new Game();
    gameInstance->framesPerSecond = 60.0;
    gameInstance->pauseWhenInactive = true;
    gameInstance->catchUp = false;
    new TitleScreen();
    gameInstance->run();
    delete gameInstance;
    gameInstance = nullptr;
    return 0;
}
