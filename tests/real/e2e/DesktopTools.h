// What a player does to a window on a desktop with a window manager, done from outside
// with the X tools on $DISPLAY: where a window is, its window-manager state, the focus
// given to a window, a double-click on a title bar, another program's window.
#pragma once

#include "platform/system/Spawn.h"

#include <optional>
#include <string>

namespace testsupport {

struct WindowGeometry {
    int x = 0; // of the client area, on the screen
    int y = 0;
    int width = 0;
    int height = 0;
};

// Whether a program of this name is on PATH.
bool installed(const std::string& program);

// Where the window of this id (as xdotool prints it) is; nothing when it cannot be told.
std::optional<WindowGeometry> windowGeometry(const std::string& id);
// Whether the window manager keeps the state (e.g. "_NET_WM_STATE_FULLSCREEN") on it.
bool hasWindowState(const std::string& id, const std::string& state);
// Makes it the active window, as a task bar or Alt+Tab does, and waits until it is.
bool activateWindow(const std::string& id);
// A double-click of the left button in the middle of the title bar the window
// manager puts above the window.
bool doubleClickTitleBar(const std::string& id);
bool movePointer(int x, int y);
// The window manager is asked to give the window this size, as a drag on its border does.
bool resizeWindow(const std::string& id, int width, int height);

// A window of another program (xmessage), for as long as the object lives.
class OtherWindow {
public:
    OtherWindow();
    // Its id, "" when it did not show.
    const std::string& id() const { return windowId; }

private:
    platform::system::ChildProcess program;
    std::string windowId;
};

} // namespace testsupport
