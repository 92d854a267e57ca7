// One game program run the way a player runs it, on an X display of its own: the
// program copied into a scratch folder (its own, or another session's) beside a Media
// folder of the project's data,
// started there as "./game" (it finds Media/ beside its own file and the default
// video under the folder it starts in), driven by xdotool's key events and watched
// through pictures of the screen.
#pragma once

#include "platform/gfx/Image.h"
#include "real/foundation/PrivateDisplay.h"
#include "platform/system/Spawn.h"
#include "support/EnvironmentOverride.h"
#include "support/ScratchFolder.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace testsupport {

class GameSession {
public:
    // `program` is the build folder's program name: "game" or "game_easy"; the
    // display has the window manager given, when it is installed.
    explicit GameSession(std::string program, WindowManager windowManager = WindowManager::None);
    // The program beside the other session's, in its folder (sharing its Media/), on a
    // display of its own.
    GameSession(std::string program, const GameSession& besides);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The scratch folder: the program, Media/ and whatever the test puts there.
    const test::ScratchFolder& folder() const { return *scratch; }
    bool hasWindowManager() const { return display.hasWindowManager(); }
    // The game window's X id as xdotool prints it, once started.
    const std::string& xWindowId() const { return windowId; }

    // Starts the program with `toolFolder` first on PATH, on a display of its own;
    // true once its window is up and has the keyboard.
    bool start(const std::string& toolFolder);

    void keyDown(const std::string& key);
    void keyUp(const std::string& key);
    // Holds the key long enough for a few of the game's ticks to see it.
    void tap(const std::string& key);
    // Holds the key for the given time.
    void hold(const std::string& key, std::chrono::milliseconds time);

    // The game window's 640 x 480 client area; empty when none could be taken.
    platform::gfx::Image window();
    // Pictures of the window, one each `interval`, until one passes the check (given
    // up after `limit`).
    std::optional<platform::gfx::Image> waitForWindow(const std::function<bool(const platform::gfx::Image&)>& check,
                                                      std::chrono::seconds limit,
                                                      std::chrono::milliseconds interval = std::chrono::milliseconds(100));
    // Writes a picture into the build folder's e2e-shots/, named after the program and
    // `moment`, and says so with the time since the start.
    void keep(const platform::gfx::Image& picture, const std::string& moment) const;
    // Keeps the whole screen, for a moment that went wrong.
    void keepScreen(const std::string& moment);

    // Sends the program a signal.
    void signal(int number);
    // Asks for the window's close as a window manager does (WM_DELETE_WINDOW).
    bool requestClose();
    // Ends the program's X server under it.
    void loseDisplay() { display.stop(); }

    // Waits up to `limit` for the end; its exit code, nothing while it still runs.
    std::optional<int> waitForExit(std::chrono::seconds limit);

private:
    bool runXdotool(const std::vector<std::string>& arguments);
    // Points the X tools this process starts at this session's display: two sessions
    // may run side by side.
    void aimToolsHere();

    std::string program;
    std::shared_ptr<const test::ScratchFolder> scratch;
    PrivateDisplay display;
    test::EnvironmentOverride environment;
    platform::system::ChildProcess game;
    std::string windowId;
    std::chrono::steady_clock::time_point started;
};

} // namespace testsupport
