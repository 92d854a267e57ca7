// The window map and the window procedures.
#include "framework/app/WindowMap.h"

#include "framework/app/Application.h"
#include "platform/Service.h"
#include "platform/window/WindowSystem.h"

#include <cstdlib>

using namespace platform::window;

// Routes each window message to the Application entered for its window, and to default handling
// when the window has no entry or the map does not exist. The map is built during static
// initialisation and deleted at exit; it holds plain pointers and does not own the Applications.
std::map<WindowHandle, Application*>* windowMap = nullptr;

void constructWindowMap()
{
    windowMap = new std::map<WindowHandle, Application*>();
    std::atexit(destroyWindowMap);
}

void destroyWindowMap()
{
    delete windowMap;
    // A message arriving later in the exit then fails the null test in routeWindowMessage and gets
    // default handling.
    windowMap = nullptr;
}

namespace {

// Runs before main, as the program's static initialisers do.
const bool windowMapBuilt = (constructWindowMap(), true);

} // namespace

LResult routeWindowMessage(WindowHandle window, MessageKind kind, WParam wParam, LParam lParam)
{
    if (windowMap != nullptr) {
        const auto it = windowMap->find(window);
        if (it != windowMap->end()) {
            return it->second->msgProc(kind, wParam, lParam);
        }
    }
    return platform::Service<WindowSystem>::get().defaultWindowProc(window, kind, wParam, lParam);
}

LResult defaultWindowProc(WindowHandle window, MessageKind kind, WParam wParam, LParam lParam)
{
    return platform::Service<WindowSystem>::get().defaultWindowProc(window, kind, wParam, lParam);
}
