// Construction of the window and its parts, the main loop with its frame clock,
// lost-device handling, display-mode switching and the window messages.
#include "framework/app/Application.h"

#include "framework/app/WindowMap.h"
#include "framework/text/TextPaths.h"
#include "platform/Service.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/input/KeyCodes.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <cstdlib>

using namespace platform::window;
using platform::Service;

namespace {

// Shift-JIS texts of the program's boxes.
const std::string NEED_GRAPHICS_TEXT = "\x82\xB1\x82\xCC\x83v\x83\x8D\x83O\x83\x89\x83\x80\x82\xC9\x82\xCD"
                                       "DirectX 9.0\x88\xC8\x8F\xE3\x82\xAA\x95K\x97v\x82\xC5\x82\xB7\x81\x42\n";
const std::string QUIT_TEXT = "\x8FI\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x81H";
const std::string QUIT_CAPTION = "\x8FI\x97\xB9";

constexpr std::uint32_t WINDOW_STYLE =
    style::VISIBLE | style::CAPTION | style::SYSMENU | style::MINIMIZE_BOX | style::MAXIMIZE_BOX;

constexpr std::uint32_t LOST_DEVICE_SLEEP_MS = 50;
// The longest wait between passes, whatever the frame rate.
constexpr double MAX_WAIT_MS = 1000.0;
// The end of a wait the loop polls, as a sleep may overshoot by about this much.
constexpr double FINAL_POLL_US = 100.0;

WindowSystem& windows()
{
    return Service<WindowSystem>::get();
}

platform::clock::Clock& frameClock()
{
    return Service<platform::clock::Clock>::get();
}

// Each entry is a key, its modifiers and the command it sends. msgProc closes the window on
// command 0 and swallows command 3, while 1 and 2 fall through to default handling, so a game sees
// those by overriding msgProc.
AcceleratorTable makeAccelerators()
{
    namespace key = platform::input::key;
    return AcceleratorTable({
        {key::ESCAPE, 0, 0},
        {key::RETURN, modifier::ALT, 1},
        {key::F1, 0, 2},
        {key::F1, modifier::SHIFT, 3},
    });
}

} // namespace

Application::Application(const std::string& titleText, int, bool withMenu, int)
    : hasMenu(withMenu)
{
    title = titleText;
    programDir = programDirectory();
    // The order matters here: the icon path needs programDir, the window needs its registered
    // class, and Graphics needs the window.
    registerWindowClass();
    accelerators = makeAccelerators();
    createMainWindow();
    (*windowMap)[window] = this;
    graphics = std::make_unique<Graphics>(window);
    if (graphics->device() == nullptr) {
        windows().messageBox(window, NEED_GRAPHICS_TEXT, title, MessageBoxType::Ok);
        // std::exit does not unwind the stack, so the destructor of this half-built object does
        // not run.
        std::exit(1);
    }
    graphics->clear(0xFF000000);
    graphics->present();
    if (fullscreen) {
        applyDisplayMode();
    }
    input = std::make_unique<Input>(window);
    mouseX = mouseY = 0;
    leftButtonDown = middleButtonDown = rightButtonDown = false;
    // These zeros are placeholders until run() calls resetTimer. Without that call the first
    // readClock would count everything since the counter's own origin as frames owed.
    lastCounter = 0;
    lastTickCount = 0;
    framesOwed = 0.0;
    // The bar exists before a derived constructor's body runs, so a game can call addMenu there.
    // Without hasMenu the handle stays None.
    if (hasMenu) {
        menu = windows().createMenu();
        windows().setMenu(window, menu);
    }
}

// A derived class's destructor and members are finished before this body starts, so device
// resources held by the game go before the Graphics they came from.
Application::~Application()
{
    input.reset();
    graphics.reset();
}

// The title doubles as the window class name. createMainWindow and the end of run() look the class
// up by the same string, so title must not change in between.
void Application::registerWindowClass()
{
    // The icon file beside the program, else the built-in icon (also when the file
    // cannot be read).
    IconHandle icon = IconHandle::None;
    // programDir either ends in a separator or is empty, so the name is simply appended. When it
    // is empty the path is relative to the current directory.
    const std::string iconPath = programDir + "aaa.ico";
    if (fileExists(iconPath)) {
        icon = windows().loadIconFromFile(iconPath);
    }
    if (icon == IconHandle::None) {
        icon = windows().loadProgramIcon();
    }
    windows().registerClass(WindowClass{title, &defaultWindowProc, icon, CursorShape::Arrow});
}

void Application::createMainWindow()
{
    // The rectangle starts as the wanted drawing area and is grown by the frame and caption. With
    // borders of 3 pixels a side, a width of 640 becomes 646. The style must be the one given to
    // createWindow, or the drawing area comes out at another size.
    Rect rect{0, 0, windowedWidth, windowedHeight};
    windows().adjustWindowRect(rect, WINDOW_STYLE, false);
    window = windows().createWindow(title, title, WINDOW_STYLE, 0, 0, rect.width(), rect.height());
}

std::string Application::programDirectory()
{
    return directoryPart(platform::files::programFilePath());
}

std::string Application::directoryPart(const std::string& path)
{
    const auto at = path.rfind(platform::files::SEPARATOR);
    // The + 1 keeps the separator: with '/' as the separator, "/opt/game/run" gives "/opt/game/".
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

// --- the main loop ---

void Application::handleMessage(const Message& message)
{
    // A key that matches an accelerator has already been turned into a command message, so
    // dispatching it as well would handle it twice.
    if (!translateAccelerator(window, accelerators, message)) {
        windows().dispatchMessage(message);
    }
}

void Application::run()
{
    // The constructor cannot make this call for the game, because a virtual call made there
    // reaches Application's own empty version and not the override.
    restoreDeviceObjects();
    // Until this point messages get default handling only, so msgProc is not entered on an object
    // still under construction.
    windows().setWindowProc(window, &routeWindowMessage);
    Message message;
    resetTimer();
    // Quitting takes several steps: Close leads to destroyWindow, Destroy posts the quit message,
    // and taking that message from the queue ends the loop.
    while (message.kind != MessageKind::Quit) {
        if (pauseWhenInactive && windows().getForegroundWindow() != window) {
            // In the background: wait for messages, draw nothing, owe nothing.
            windows().getMessage(message);
            handleMessage(message);
            // Moving the clock's baseline after each background message keeps the time spent
            // inactive from being made up as a burst of updates.
            resetTimer();
            continue;
        }
        // One message is taken per pass and the loop starts over, so a frame runs only once the
        // queue is empty and input is seen before the next update.
        if (windows().peekMessage(message)) {
            handleMessage(message);
            continue;
        }
        idlePass();
    }
    // The map entry outlives the loop, so going back to the default procedure is what stops later
    // messages from reaching this object.
    windows().setWindowProc(window, &defaultWindowProc);
    windows().unregisterClass(title);
}

// In fullscreen the menu bar appears while the cursor is in the top strip: with a menu height of
// 20, y = 19 shows it and y = 20 does not. In a window menuShown stays false, so the menu never
// holds up the frames there.
void Application::updateMenuShown()
{
    if (!graphics->isFullscreen()) {
        menuShown = false;
        return;
    }
    Point cursor;
    windows().getCursorPos(cursor);
    const bool shown = cursor.y < windows().getSystemMetric(SystemMetric::MenuHeight);
    // The bar is drawn only on the change from hidden to shown. idlePass runs no frames while it
    // is shown, so it is not painted over on the next pass.
    if (shown && !menuShown) {
        graphics->presentIfGdiHidden();
        windows().drawMenuBar(window);
    }
    menuShown = shown;
}

// Adds the time since the last reading to framesOwed, measured in frames. At 60 frames a second
// and a frequency of 10,000,000, a step of 250,000 counts adds 1.5. Fractions accumulate, so
// rounding each pass to whole frames is left to runFrame.
void Application::readClock()
{
    std::int64_t frequency = 0;
    std::int64_t counter = 0;
    if (frameClock().queryPerformanceFrequency(frequency) && frameClock().queryPerformanceCounter(counter)) {
        framesOwed += static_cast<double>(counter - lastCounter) * framesPerSecond / static_cast<double>(frequency);
        lastCounter = counter;
    } else {
        const std::uint32_t t = frameClock().tickCount();
        // The unsigned 32-bit difference stays right when the tick count wraps: from 0xFFFFFFF0 to
        // 0x10 is 32 ms, or 1.92 frames at 60 a second.
        framesOwed += static_cast<double>(static_cast<std::uint32_t>(t - lastTickCount)) * framesPerSecond / 1000.0;
        lastTickCount = t;
    }
}

void Application::idlePass()
{
    if (hasMenu) {
        updateMenuShown();
    }
    if (paused || menuShown) {
        // Nothing is due; the menu bar's cursor test goes on at the frame rate.
        waitForMessageOrTick(0.0);
        return;
    }
    readClock();
    // At the display's own rate every pass draws and the present paces the loop.
    if (framesPerSecond == static_cast<double>(graphics->refreshRate()) || framesOwed >= 1.0) {
        // When the rates are equal this may be reached with less than one frame owed, say 0.98.
        // With catchUp set, runFrame then draws without an update and the 0.98 carries over to the
        // next pass.
        runFrame();
        return;
    }
    waitForMessageOrTick(framesOwed);
}

void Application::waitForMessageOrTick(double owed)
{
    // Whole milliseconds, rounded down, waiting for a message; the last part of a
    // millisecond slept but for a short poll at its end, so frames stay on time.
    const double milliseconds = (1.0 - owed) * 1000.0 / framesPerSecond;
    if (milliseconds >= 1.0) {
        // At very low rates the cap cuts the wait short, for example 2000 ms to 1000 at half a
        // frame a second. The loop then simply comes back and waits again.
        windows().waitMessage(static_cast<std::uint32_t>(std::min(milliseconds, MAX_WAIT_MS)));
        return;
    }
    const double microseconds = milliseconds * 1000.0 - FINAL_POLL_US;
    // The difference is negative when under 100 microseconds remain, so it is tested before the
    // conversion to unsigned. In that case the function returns at once and the main loop polls.
    if (microseconds >= 1.0) {
        frameClock().sleepMicroseconds(static_cast<std::uint32_t>(microseconds));
    }
}

// With catchUp, 2.5 frames owed give two updates and one drawing, and 0.5 is kept, so game speed
// holds when drawing is slow. Without it the same 2.5 give one update and the rest is dropped, so
// the game slows down instead.
void Application::runFrame()
{
    if (catchUp) {
        while (framesOwed >= 1.0) {
            update();
            framesOwed -= 1.0;
        }
    } else {
        framesOwed = 0.0;
        update();
    }
    renderFrame();
}

// Picks the clock by the same test as readClock, so the baseline it sets is the one read next.
// framesOwed is left alone, so a fraction already owed remains.
void Application::resetTimer()
{
    std::int64_t frequency = 0;
    std::int64_t counter = 0;
    if (frameClock().queryPerformanceFrequency(frequency) && frameClock().queryPerformanceCounter(counter)) {
        lastCounter = counter;
    } else {
        lastTickCount = frameClock().tickCount();
    }
}

// Reached from runFrame and from the Paint message, so render() may be called with no update()
// since the last drawing.
void Application::renderFrame()
{
    platform::gfx::Device& device = *graphics->device();
    switch (device.testCooperativeLevel()) {
    case platform::gfx::CooperativeLevel::Lost:
        // A lost device cannot be reset yet. The short sleep keeps the loop from spinning until it
        // can.
        frameClock().sleep(LOST_DEVICE_SLEEP_MS);
        return;
    case platform::gfx::CooperativeLevel::NotReset:
        // Direct3D 9 refuses a reset while resources in the default pool are alive, so the game
        // lets go of them first. If the reset fails, a later pass may come here again, so
        // invalidateDeviceObjects must tolerate repeated calls with no restore between them.
        invalidateDeviceObjects();
        if (graphics->createOrReset()) {
            restoreDeviceObjects();
        }
        return;
    case platform::gfx::CooperativeLevel::Ok:
        break;
    }
    graphics->beginScene();
    render();
    graphics->endScene();
    graphics->present();
}

// --- display modes ---

void Application::applyDisplayMode()
{
    if (fullscreen) {
        graphics->setWidth(fullscreenWidth);
        graphics->setHeight(fullscreenHeight);
        graphics->setRefreshRate(fullscreenRefreshRate);
    } else {
        graphics->setWidth(windowedWidth);
        graphics->setHeight(windowedHeight);
        // Direct3D 9 requires a refresh rate of 0 for a windowed device.
        graphics->setRefreshRate(0);
    }
    graphics->setFullscreen(fullscreen);
    invalidateDeviceObjects();
    // On failure the game's device objects stay released, and only a later successful rebuild,
    // here or in renderFrame, restores them.
    if (graphics->createOrReset()) {
        restoreDeviceObjects();
    }
}

void Application::toggleFullscreen()
{
    // Starts from the mode Graphics reports and not from the fullscreen field, which may hold a
    // request that has not been applied.
    fullscreen = !graphics->isFullscreen();
    applyDisplayMode();
}

// --- window messages ---

LResult Application::closeWindow()
{
    if (!confirmQuit) {
        windows().destroyWindow(window);
    } else if (windows().messageBox(window, QUIT_TEXT, QUIT_CAPTION, MessageBoxType::OkCancel) ==
               MessageBoxResult::Ok) {
        windows().destroyWindow(window);
    }
    // Returning 0 without default handling is what lets Cancel work, since the default response to
    // Close destroys the window.
    return 0;
}

LResult Application::msgProc(MessageKind kind, WParam wParam, LParam lParam)
{
    const auto byDefault = [&] { return windows().defaultWindowProc(window, kind, wParam, lParam); };
    switch (kind) {
    case MessageKind::MouseMove:
        // The position is packed in one value: 0x00F00140 gives x = 320 and y = 240.
        mouseX = lowWord(static_cast<std::uintptr_t>(lParam));
        mouseY = highWord(static_cast<std::uintptr_t>(lParam));
        return byDefault();
    case MessageKind::LButtonDown:
    case MessageKind::LButtonUp:
        leftButtonDown = kind == MessageKind::LButtonDown;
        return byDefault();
    case MessageKind::MButtonDown:
    case MessageKind::MButtonUp:
        middleButtonDown = kind == MessageKind::MButtonDown;
        return byDefault();
    case MessageKind::RButtonDown:
    case MessageKind::RButtonUp:
        rightButtonDown = kind == MessageKind::RButtonDown;
        return byDefault();
    case MessageKind::NcLButtonDblClk:
        // A double click on the caption would maximize the window by default; returning 0 replaces
        // that with the mode switch.
        toggleFullscreen();
        return 0;
    case MessageKind::Destroy:
        windows().postQuitMessage(0);
        return 0;
    case MessageKind::Paint:
        renderFrame();
        // Default handling marks the window's area as painted. Without it the system would go on
        // sending Paint messages.
        return byDefault();
    case MessageKind::Close:
        return closeWindow();
    case MessageKind::Command: {
        // Only the low word is the command. An accelerator sets the high word to 1, so Escape
        // arrives as 0x10000 and still reads as 0.
        const std::uint16_t command = lowWord(wParam);
        if (command == 0) {
            // Sent through the window procedure, so an override of msgProc sees this Close just
            // like one from the caption button.
            windows().sendMessage(window, MessageKind::Close, 0, 0);
            return 0;
        }
        return command == 3 ? 0 : byDefault();
    }
    case MessageKind::SysCommand:
        if (wParam == syscommand::KEY_MENU) {
            graphics->presentIfGdiHidden();
            windows().drawMenuBar(window);
            return byDefault();
        }
        if (wParam == syscommand::SCREEN_SAVE || wParam == syscommand::MONITOR_POWER) {
            return 0; // refused while this window is active
        }
        return byDefault();
    default:
        return byDefault();
    }
}

// --- menus ---

MenuHandle Application::addMenu(const std::string& name)
{
    const MenuHandle popup = addSubMenu(menu, name);
    // Changes to the bar of an existing window do not show until it is redrawn.
    windows().drawMenuBar(window);
    return popup;
}

// The returned handle serves as the target for addMenuItem or as the parent of a further submenu.
MenuHandle Application::addSubMenu(MenuHandle parent, const std::string& name)
{
    const MenuHandle popup = windows().createMenu();
    windows().appendMenu(parent, MenuItem{MenuItemKind::Popup, name, 0, popup, false});
    return popup;
}

// The command comes back through msgProc as a 16-bit value, where 0 closes the window and 3 is
// swallowed. Items therefore need other numbers, none above 0xFFFF.
void Application::addMenuItem(MenuHandle target, const std::string& name, std::uint32_t command)
{
    windows().appendMenu(target, MenuItem{MenuItemKind::String, name, command, MenuHandle::None, false});
}

void Application::addMenuSeparator(MenuHandle target)
{
    windows().appendMenu(target, MenuItem{MenuItemKind::Separator, "", 0, MenuHandle::None, false});
}

void Application::setMenuItemChecked(MenuHandle target, std::uint32_t command, bool on)
{
    windows().setMenuItemChecked(target, command, on);
}
