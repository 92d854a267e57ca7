// The program's entry: installs the real platform and runs the application shell
// the way the game's entry does (the game's own objects plug into the same loop).
#include "framework/app/Application.h"
#include "platform/Service.h"
#include "platform/sdl/RealBackend.h"
#include "platform/window/WindowSystem.h"

namespace {

// The shell with nothing of its own: a black 640 x 480 window running the loop,
// set up as the game sets itself up (Esc quits without asking, no cursor).
class ShellApplication : public Application {
public:
    ShellApplication() : Application("Valmoret", 1, false, 0)
    {
        confirmQuit = false;
        platform::Service<platform::window::WindowSystem>::get().showCursor(false);
    }
};

} // namespace

int main()
{
    platform::real::installRealBackend();
    auto* application = new ShellApplication();
    application->framesPerSecond = 60.0;
    application->pauseWhenInactive = true;
    application->catchUp = false;
    application->run();
    delete application;
    return 0;
}
