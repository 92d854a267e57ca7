// A display of the test process's own, so that windows, focus and screen pixels of
// tests running side by side do not meet.
#pragma once

namespace testsupport {

// Starts an X server for this process alone (it ends when the process's last
// connection to it closes) and points DISPLAY at it; false when none could start,
// leaving DISPLAY as it was. Call before anything opens the display.
bool usePrivateDisplay();

} // namespace testsupport
