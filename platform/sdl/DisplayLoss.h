// When the X server goes away, Xlib ends the program from inside the call that noticed
// it, and SDL's teardown on the way out would then wait forever for events from the
// dead connection. The program ends at once instead: exit code 1, and a line on
// standard error naming the display, after the work registered to run before such an
// exit (platform/window/BeforeDisplayLossExit.h).
#pragma once

namespace platform::real {

// For the program's X connections; harmless where SDL is on another video driver.
void endProgramWhenDisplayIsLost();

} // namespace platform::real
