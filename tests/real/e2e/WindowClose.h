// Asking a window to close the way a window manager's close button does.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// Sends the X11 window on `display` the ICCCM WM_DELETE_WINDOW message; false when
// the display cannot be reached.
bool sendDeleteWindow(const std::string& display, std::uint32_t window);

} // namespace testsupport
