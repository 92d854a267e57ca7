// SDL's window-manager information for the X11 window id.
#include "platform/sdl/SdlNativeWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace platform::real {

// Asks SDL for its window-manager data and returns the window's X11 id, or 0 when the window is
// null, the query fails or another subsystem is running.
std::uint64_t x11WindowId(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (window == nullptr) {
        return 0;
    }
    SDL_SysWMinfo info;
    // SDL checks this version to know the layout of the struct, so it has to be filled in before
    // the query.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    return static_cast<std::uint64_t>(info.info.x11.window);
#else
    (void)window;
    return 0;
#endif
}

} // namespace platform::real
