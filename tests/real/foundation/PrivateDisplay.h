// An X server of the test process's own, so that windows, focus and screen pixels of
// tests running side by side do not meet; a light window manager on it when asked.
#pragma once

#include <string>
#include <sys/types.h>

namespace testsupport {

// What runs on the display beside the tests' own clients.
enum class WindowManager { None, Openbox };

// Starts an Xvfb (1280 x 1024, 24 bits) for as long as the object lives; it also ends
// when this process does, however it ends. With a window manager asked for, that one
// runs on it too, in its default set-up, and has taken over the screen once the
// constructor returns (when it is installed: see hasWindowManager). The environment
// is left alone: callers pass the display's name on.
class PrivateDisplay {
public:
    explicit PrivateDisplay(WindowManager windowManager = WindowManager::None);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool started() const { return !display.empty(); }
    // ":N", or "" when no server could start.
    const std::string& name() const { return display; }
    // The window manager asked for runs and manages the screen.
    bool hasWindowManager() const { return manager > 0; }
    // Leaves the server running until this process ends.
    void keepForTheProcess() { server = 0; }
    // Ends the server now, as an X server that goes away does.
    void stop();

private:
    void startWindowManager(WindowManager windowManager);

    pid_t server = 0;
    pid_t manager = 0;
    std::string display;
};

} // namespace testsupport
