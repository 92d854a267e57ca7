// Keeping the program's windows alive while a modal dialog waits: their waiting
// messages are handled as a dialog's own message loop would handle them.
#pragma once

#include "platform/window/WindowSystem.h"

namespace platform::window {

// Handles every message waiting now. Paints and the like reach their windows;
// input for the owner is dropped, as the owner is disabled while its dialog is
// open. A quit message, or a request to close the owner (the window's close, a
// signal that ends the program), ends the dialog: it is posted again for the main
// loop, and the result is false.
bool pumpModalMessages(WindowSystem& windows, WindowHandle owner);

} // namespace platform::window
