// The X11 id behind an SDL window, kept apart because the X11 headers that it
// needs define names (None, Bool) that the rest of the window code uses.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace platform::real {

// 0 for no window, or when SDL runs on another video driver than X11.
std::uint64_t x11WindowId(SDL_Window* window);

} // namespace platform::real
