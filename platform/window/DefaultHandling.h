// What every backend does with a message that a window procedure passes on.
#pragma once

#include "platform/window/WindowSystem.h"

namespace platform::window {

// Close destroys the window, the close system command sends Close; a screen-saver
// or monitor power-off command that arrives here is allowed (the flag is set).
// Everything else needs nothing and gives 0.
LResult handleByDefault(WindowSystem& system, WindowHandle window, MessageKind kind, WParam wParam,
                        bool& screenSaverAllowed);

} // namespace platform::window
