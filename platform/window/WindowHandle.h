// The identity of a window across the platform layer: an opaque number that
// the window system hands out (0 is no window).
#pragma once

#include <cstdint>

namespace platform::window {

enum class WindowHandle : std::uintptr_t { None = 0 };

} // namespace platform::window
