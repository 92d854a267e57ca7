// Default message handling shared by the window backends.
#include "platform/window/DefaultHandling.h"

namespace platform::window {

// Destroys a window on Close, and turns the close system command into a Close sent through the
// window's procedure, which can so still act before the window goes.
LResult handleByDefault(WindowSystem& system, WindowHandle window, MessageKind kind, WParam wParam,
                        bool& screenSaverAllowed)
{
    switch (kind) {
    case MessageKind::Close:
        system.destroyWindow(window);
        return 0;
    case MessageKind::SysCommand:
        if (wParam == syscommand::CLOSE) {
            system.sendMessage(window, MessageKind::Close, 0, 0);
        } else if (wParam == syscommand::SCREEN_SAVE || wParam == syscommand::MONITOR_POWER) {
            // The flag is set here but not cleared, so a caller asking about one command clears it
            // beforehand.
            screenSaverAllowed = true;
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace platform::window
