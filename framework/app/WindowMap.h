// The process-wide map from window to its Application, and the two window
// procedures: the routing one that the main loop installs and the default one.
#pragma once

#include "platform/window/Messages.h"

#include <map>

class Application;

// Built before main runs, destroyed at process exit; entries are never removed.
extern std::map<platform::window::WindowHandle, Application*>* windowMap;

void constructWindowMap();
void destroyWindowMap();

// The window's Application's msgProc, or default handling for a window not in the map.
platform::window::LResult routeWindowMessage(platform::window::WindowHandle window, platform::window::MessageKind kind,
                                             platform::window::WParam wParam, platform::window::LParam lParam);

// Default handling only: the procedure while the window is made and after the loop.
platform::window::LResult defaultWindowProc(platform::window::WindowHandle window, platform::window::MessageKind kind,
                                            platform::window::WParam wParam, platform::window::LParam lParam);
