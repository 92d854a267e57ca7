// The game-independent shell: the one window with its accelerators, the Graphics
// and Input it owns, and the fixed-rate main loop that calls the game through
// its virtual operations.
#pragma once

#include "framework/graphics/Graphics.h"
#include "framework/input/Input.h"
#include "platform/window/Accelerators.h"
#include "platform/window/MenuModel.h"
#include "platform/window/Messages.h"

#include <cstdint>
#include <memory>
#include <string>

class Application {
public:
    // The two integers are not used; the game passes 1 and 0.
    Application(const std::string& title, int unused1, bool hasMenu, int unused2);
    // Deletes input, then graphics; the window and the map entry stay.
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual platform::window::LResult msgProc(platform::window::MessageKind kind, platform::window::WParam wParam,
                                              platform::window::LParam lParam);
    // One tick of the game.
    virtual void update() {}
    // One frame's drawing, inside the scene.
    virtual void render() {}
    // Before the device is reset.
    virtual void invalidateDeviceObjects() {}
    // After the device was created or reset, and when the loop starts.
    virtual void restoreDeviceObjects() {}

    // The main loop; returns when the quit message has been taken.
    void run();
    // Draws one frame, or waits out / recovers a lost device.
    void renderFrame();
    // Restarts the frame clock from now.
    void resetTimer();
    // Pushes the requested display mode into Graphics and rebuilds the device.
    void applyDisplayMode();
    // Requests the other display mode, then applies it.
    void toggleFullscreen();

    // The running program's folder with its trailing separator.
    static std::string programDirectory();
    // The text up to and including the last separator (a plain byte search); "" without one.
    static std::string directoryPart(const std::string& path);

    // Menus for a game that asks for a menu bar.
    platform::window::MenuHandle addMenu(const std::string& name);
    platform::window::MenuHandle addSubMenu(platform::window::MenuHandle parent, const std::string& name);
    void addMenuItem(platform::window::MenuHandle menu, const std::string& name, std::uint32_t command);
    void addMenuSeparator(platform::window::MenuHandle menu);
    void setMenuItemChecked(platform::window::MenuHandle menu, std::uint32_t command, bool on);

    platform::window::AcceleratorTable accelerators;
    platform::window::WindowHandle window = platform::window::WindowHandle::None;
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<Input> input;
    int mouseX = 0;
    int mouseY = 0;
    bool leftButtonDown = false;
    bool middleButtonDown = false;
    bool rightButtonDown = false;
    std::string programDir;
    std::string title;
    std::int64_t lastCounter = 0;
    std::uint32_t lastTickCount = 0;
    double framesOwed = 0.0;
    bool paused = false;
    bool menuShown = false;
    bool hasMenu = false;
    platform::window::MenuHandle menu = platform::window::MenuHandle::None;
    bool confirmQuit = true;
    int windowedWidth = 640;
    int windowedHeight = 480;
    int fullscreenWidth = 640;
    int fullscreenHeight = 480;
    int fullscreenRefreshRate = 60;
    bool fullscreen = false;
    double framesPerSecond = 60.0;
    bool catchUp = true;
    bool pauseWhenInactive = true;

private:
    void registerWindowClass();
    void createMainWindow();
    void handleMessage(const platform::window::Message& message);
    void idlePass();
    // Sleeps until a message comes or, with this much of a frame owed, the next tick is due.
    void waitForMessageOrTick(double owed);
    void updateMenuShown();
    void readClock();
    void runFrame();
    platform::window::LResult closeWindow();
};
