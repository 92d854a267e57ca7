// An X server of the test process's own, so that windows, focus and screen pixels of
// tests running side by side do not meet.
#pragma once

#include <string>
#include <sys/types.h>

namespace testsupport {

// Starts an Xvfb (1280 x 1024, 24 bits) for as long as the object lives; it also ends
// when this process does, however it ends. The environment is left alone: callers
// pass the display's name on.
class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool started() const { return !display.empty(); }
    // ":N", or "" when no server could start.
    const std::string& name() const { return display; }
    // Leaves the server running until this process ends.
    void keepForTheProcess() { server = 0; }

private:
    pid_t server = 0;
    std::string display;
};

} // namespace testsupport
