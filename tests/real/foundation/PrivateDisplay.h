// A display of the test process's own, so that windows, focus and screen pixels of
// tests running side by side do not meet.
#pragma once

namespace testsupport {

// Starts an X server for this process alone and points DISPLAY at it; false when
// none could start, leaving DISPLAY as it was. Call before anything opens the
// display. Without `server` it ends by itself when its last client leaves (so this
// process must connect first and stay); with it, it runs until the caller kills
// the process whose id it gets.
bool usePrivateDisplay(int* server = nullptr);

} // namespace testsupport
