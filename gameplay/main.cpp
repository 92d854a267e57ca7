// The program's entry: installs the real platform and runs the game.
#include "platform/sdl/RealBackend.h"

int main()
{
    platform::real::installRealBackend();
    return 0;
}
