#include "platform/sdl/DisplayLoss.h"

#include "platform/window/BeforeDisplayLossExit.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace platform::real {

namespace {

int displayLost(Display* display)
{
    std::fprintf(stderr, "The connection to the display %s was lost.\n", DisplayString(display));
    std::fflush(stderr);
    // Work that needs no display still gets done (it makes no X call).
    window::runBeforeDisplayLossExit();
    // No exit handlers: they would talk to the dead connection.
    std::_Exit(1);
}

} // namespace

void endProgramWhenDisplayIsLost()
{
    XSetIOErrorHandler(displayLost);
}

} // namespace platform::real
