// The game program run by a test: on a display of its own (without the test
// process's windows) or on none at all, its standard error kept, never outliving the
// test. The test process's own environment stays as it is.
#pragma once

#include "PrivateDisplay.h"
#include "support/ScratchFolder.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class GameProcess {
public:
    GameProcess() = default;
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Starts the game with extra environment settings ("NAME=value"; the first
    // setting of a name counts) on the game's own display.
    bool start(const std::vector<std::string>& settings);
    // Starts the game without DISPLAY and WAYLAND_DISPLAY.
    bool startWithoutDisplay();

    // Waits (up to 10 s) until a window titled "Valmoret" shows or the game has ended.
    bool waitForWindow();
    // Sends a key's press and release; true once the key reached the game.
    bool press(const std::string& key);
    // The process that owns the window titled "Valmoret" (from the window's own
    // _NET_WM_PID); 0 when there is none.
    pid_t windowProcess() const;
    // The game's own child processes now.
    std::vector<pid_t> childProcesses() const;
    // Sends the game a signal.
    void signal(int number) const;
    // Waits (up to 10 s) for the end; the exit code, or -1 when it did not end normally.
    int exitCode();
    bool hasEnded() const { return ended; }
    // What the game wrote to its standard error so far.
    std::string errorOutput() const;

private:
    bool spawn(std::vector<std::string> entries, bool keepDisplays);
    bool poll();
    // A shell command's prefix that points the X tools at the game's display.
    std::string onDisplay() const { return "DISPLAY=" + display.name() + " "; }

    std::string program;
    PrivateDisplay display;
    test::ScratchFolder folder;
    pid_t pid = 0;
    int status = 0;
    bool ended = false;
};

} // namespace testsupport
