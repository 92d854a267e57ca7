// SDL2 windows and events as window messages. The window manager draws the frame
// outside the client area, so window and client sizes are the same numbers here.
#include "platform/sdl/SdlWindowSystem.h"

#include "platform/Service.h"
#include "platform/dialog/ToolMessageBox.h"
#include "platform/input/KeyCodes.h"
#include "platform/sdl/DisplayLoss.h"
#include "platform/sdl/EndingSignals.h"
#include "platform/sdl/SdlNativeWindow.h"
#include "platform/system/ParentDeath.h"
#include "platform/text/Text.h"
#include "platform/window/DefaultHandling.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <optional>

namespace platform::real {

using namespace platform::window;

namespace {

// The menu bar's height that a full-screen game compares the cursor with.
constexpr int MENU_BAR_HEIGHT = 20;
// The longest single wait in pumpEvents. While its queue stays empty, getMessage starts another
// one.
constexpr Uint32 WAIT_SLICE_MS = 50;

// Reads the modifiers as SDL holds them at the time of the call. The masks cover the left and
// right keys, so either Shift sets the same bit.
std::uint32_t modifiersNow()
{
    const SDL_Keymod mods = SDL_GetModState();
    std::uint32_t bits = 0;
    bits |= (mods & KMOD_SHIFT) != 0 ? modifier::SHIFT : 0;
    bits |= (mods & KMOD_CTRL) != 0 ? modifier::CONTROL : 0;
    bits |= (mods & KMOD_ALT) != 0 ? modifier::ALT : 0;
    return bits;
}

// With no display at all SDL falls back to a driver whose windows nobody sees; the
// game then has no screen, unless that driver was asked for by name.
bool showsWindows()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool drawsNowhere =
        driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    // With "dummy" running and no hint the answer is false; with "dummy" also named in the hint it
    // is true; with "x11" it is true whatever the hint says. The driver is known only once video
    // has started, so the constructor asks after that.
    return !drawsNowhere || (asked != nullptr && SDL_strcasecmp(asked, driver) == 0);
}

} // namespace

SdlWindowSystem::SdlWindowSystem()
{
    // Closing the window is the game's business (it may ask first), not SDL's.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    endOnHangUpAndQuitAsOnTerminate();
    if (video && !showsWindows()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        video = false;
    }
    if (video) {
        // SDL keeps the screen saver off by default; only an active window that
        // refuses it turns it off.
        SDL_EnableScreenSaver();
        if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
            endProgramWhenDisplayIsLost();
    }
}

SdlWindowSystem::~SdlWindowSystem()
{
    // Covers the windows that destroyWindow only hid, since their entries stay in the map. They
    // have to go before the video subsystem that they belong to.
    for (auto& [handle, w] : windows) {
        if (w.sdl != nullptr) {
            SDL_DestroyWindow(w.sdl);
        }
    }
    if (video) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// A destroyed window counts as missing although its entry is still there. Entries are never
// erased, so the pointer stays valid, but alive may change whenever a window procedure runs.
SdlWindowSystem::Window* SdlWindowSystem::find(WindowHandle handle)
{
    const auto it = windows.find(handle);
    return it == windows.end() || !it->second.alive ? nullptr : &it->second;
}

SDL_Window* SdlWindowSystem::sdlWindow(WindowHandle handle) const
{
    const auto it = windows.find(handle);
    return it == windows.end() || !it->second.alive ? nullptr : it->second.sdl;
}

// Events can still arrive for a window that has been destroyed and hidden; they get None here, and
// post then drops them.
WindowHandle SdlWindowSystem::handleOf(std::uint32_t sdlWindowId) const
{
    for (const auto& [handle, w] : windows) {
        if (w.alive && SDL_GetWindowID(w.sdl) == sdlWindowId) {
            return handle;
        }
    }
    return WindowHandle::None;
}

bool SdlWindowSystem::registerClass(const WindowClass& windowClass)
{
    // A name already registered keeps its first definition, and the result is false.
    return classes.emplace(windowClass.name, windowClass).second;
}

bool SdlWindowSystem::unregisterClass(const std::string& name)
{
    // A class can't go while a living window uses it. Destroyed windows don't count, though their
    // entries remain.
    for (const auto& [handle, w] : windows) {
        if (w.alive && w.className == name) {
            return false;
        }
    }
    return classes.erase(name) == 1;
}

void SdlWindowSystem::applyIcon(SDL_Window* sdl, IconHandle icon)
{
    const gfx::Image* image = icons.image(icon);
    if (image == nullptr) {
        return;
    }
    // The surface borrows the icon's pixels without copying them; the cast is there because SDL
    // takes a non-const pointer. A row is four bytes a pixel, so 32 pixels give a pitch of 128.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<gfx::Argb*>(image->pixels.data()), image->width, image->height, 32, image->width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_SetWindowIcon(sdl, surface);
        // SDL keeps its own copy of the icon, so the surface can go right away. The pixels still
        // belong to the icon library.
        SDL_FreeSurface(surface);
    }
}

WindowHandle SdlWindowSystem::createWindow(const std::string& className, const std::string& caption,
                                           std::uint32_t windowStyle, int x, int y, int width, int height)
{
    const auto it = classes.find(className);
    if (!video || it == classes.end()) {
        return WindowHandle::None;
    }
    const bool visible = (windowStyle & style::VISIBLE) != 0;
    Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    if ((windowStyle & style::CAPTION) == 0) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    // X window managers offer a maximize (the title-bar double-click among them) only
    // to a window they may resize; without a thick frame its size is held (holdSize).
    if ((windowStyle & (style::MAXIMIZE_BOX | style::THICK_FRAME)) != 0) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    SDL_Window* sdl = SDL_CreateWindow(text::sjisToUtf8(caption).c_str(), x, y, width, height, flags);
    if (sdl == nullptr) {
        return WindowHandle::None;
    }
    applyIcon(sdl, it->second.icon);
    const auto handle = static_cast<WindowHandle>(nextHandle++);
    windows[handle] = Window{sdl, className, windowStyle, it->second.procedure, MenuHandle::None, true,
                               Rect{x, y, x + width, y + height}, true};
    if (visible) {
        // A new visible window comes to the front with the input focus, as it does
        // on the game's home platform.
        SDL_RaiseWindow(sdl);
        SDL_SetWindowInputFocus(sdl);
        foreground = handle;
    }
    return handle;
}

bool SdlWindowSystem::destroyWindow(WindowHandle handle)
{
    Window* w = find(handle);
    if (w == nullptr) {
        return false;
    }
    // Sent while the handle is still alive, so that the procedure can go on using its window
    // during the message.
    sendMessage(handle, MessageKind::Destroy, 0, 0);
    // Looks the window up again because the procedure may itself have destroyed it.
    if ((w = find(handle)) != nullptr) {
        // The SDL window stays until the end, hidden, so that a GL context made for it
        // can still be released cleanly.
        SDL_HideWindow(w->sdl);
        w->alive = false;
    }
    // Clears the foreground here, because once the window is dead its focus event no longer maps
    // to this handle.
    if (foreground == handle) {
        foreground = WindowHandle::None;
        SDL_EnableScreenSaver();
    }
    return true;
}

bool SdlWindowSystem::adjustWindowRect(Rect&, std::uint32_t, bool)
{
    // The rectangle stays as it is: a client area of 640 by 480 needs a window of 640 by 480.
    return true;
}

bool SdlWindowSystem::getClientRect(WindowHandle handle, Rect& rect)
{
    Window* w = find(handle);
    if (w == nullptr) {
        return false;
    }
    int width = 0;
    int height = 0;
    // Asks SDL for the size as it is now, not as last requested, so a change made by full screen
    // or the window manager shows.
    SDL_GetWindowSize(w->sdl, &width, &height);
    rect = Rect{0, 0, width, height};
    return true;
}

std::uint32_t SdlWindowSystem::getWindowStyle(WindowHandle handle)
{
    const Window* w = find(handle);
    return w == nullptr ? 0 : w->style;
}

// Replaces the whole style: leaving out VISIBLE hides the window, and leaving out CAPTION removes
// its border.
void SdlWindowSystem::setWindowStyle(WindowHandle handle, std::uint32_t windowStyle)
{
    Window* w = find(handle);
    if (w == nullptr) {
        return;
    }
    w->style = windowStyle;
    SDL_SetWindowBordered(w->sdl, (windowStyle & style::CAPTION) != 0 ? SDL_TRUE : SDL_FALSE);
    if ((windowStyle & style::VISIBLE) != 0) {
        SDL_ShowWindow(w->sdl);
    } else {
        SDL_HideWindow(w->sdl);
    }
}

bool SdlWindowSystem::setWindowPos(WindowHandle handle, int x, int y, int width, int height)
{
    Window* w = find(handle);
    if (w == nullptr) {
        return false;
    }
    // Recorded before SDL is asked, because a window in full screen may not move now;
    // restorePlacement reads it later.
    w->placement = Rect{x, y, x + width, y + height};
    w->placed = true;
    SDL_SetWindowSize(w->sdl, width, height);
    SDL_SetWindowPosition(w->sdl, x, y);
    SDL_ShowWindow(w->sdl);
    // The call also shows the window, so the stored style has to agree for getWindowStyle.
    w->style |= style::VISIBLE;
    return true;
}

void SdlWindowSystem::restorePlacement(SDL_Window* sdl)
{
    for (const auto& [handle, w] : windows) {
        if (w.alive && w.sdl == sdl && w.placed) {
            SDL_SetWindowSize(sdl, w.placement.width(), w.placement.height());
            SDL_SetWindowPosition(sdl, w.placement.left, w.placement.top);
        }
    }
}

// Returns the previous procedure, so the caller can pass messages on to it or put it back; an
// unknown handle gives null.
WindowProc SdlWindowSystem::setWindowProc(WindowHandle handle, WindowProc procedure)
{
    Window* w = find(handle);
    if (w == nullptr) {
        return nullptr;
    }
    const WindowProc old = w->procedure;
    w->procedure = procedure;
    if (foreground == handle) {
        // The new procedure may see the screen saver differently.
        setForeground(handle);
    }
    return old;
}

LResult SdlWindowSystem::defaultWindowProc(WindowHandle handle, MessageKind kind, WParam wParam, LParam)
{
    // Hands over screenSaverAllowed, the flag that setForeground clears before it asks about the
    // screen saver and reads afterwards.
    return handleByDefault(*this, handle, kind, wParam, screenSaverAllowed);
}

// Calls the procedure directly, past the queue, and returns its answer; a dead window or a null
// procedure gives 0. The procedure may destroy the window, so a pointer from find should be looked
// up again afterwards.
LResult SdlWindowSystem::sendMessage(WindowHandle handle, MessageKind kind, WParam wParam, LParam lParam)
{
    const Window* w = find(handle);
    if (w == nullptr || w->procedure == nullptr) {
        return 0;
    }
    return w->procedure(handle, kind, wParam, lParam);
}

// Queues a message for later. None is dropped here, so callers can pass on what handleOf returns
// without checking it.
void SdlWindowSystem::post(WindowHandle handle, MessageKind kind, WParam wParam, LParam lParam)
{
    if (handle != WindowHandle::None) {
        queue.post(Message{handle, kind, wParam, lParam});
    }
}

void SdlWindowSystem::setForeground(WindowHandle handle)
{
    foreground = handle;
    if (handle == WindowHandle::None) {
        SDL_EnableScreenSaver();
        return;
    }
    // The screen saver and monitor power-off stay off while the active window refuses them.
    screenSaverAllowed = false;
    // The question is a message to the window itself. A procedure that answers it without calling
    // defaultWindowProc leaves the flag false, and the screen saver is then disabled.
    sendMessage(handle, MessageKind::SysCommand, syscommand::SCREEN_SAVE, 0);
    if (screenSaverAllowed) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

void SdlWindowSystem::translateWindowEvent(const SDL_Event& event, WindowHandle handle)
{
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        post(handle, MessageKind::Close, 0, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        post(handle, MessageKind::Paint, 0, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED: {
        // The title-bar double-click reaches us as the window manager's maximize:
        // undo it and pass the double-click on. A full-screen window has no title bar.
        Window* w = find(handle);
        const bool fullscreen = w != nullptr && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_FULLSCREEN) != 0;
        if (w != nullptr && !fullscreen && (w->style & style::CAPTION) != 0) {
            SDL_RestoreWindow(w->sdl);
            post(handle, MessageKind::NcLButtonDblClk, hitarea::CAPTION, 0);
        }
        break;
    }
    case SDL_WINDOWEVENT_RESIZED:
        holdSize(handle, event.window.data1, event.window.data2);
        break;
    // Posted, not sent: a loop that waits for messages in the background wakes on the
    // activation and draws again at once.
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        setForeground(handle);
        post(handle, MessageKind::Activate, 1, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (foreground == handle) {
            setForeground(WindowHandle::None);
        }
        post(handle, MessageKind::Activate, 0, 0);
        break;
    default:
        break;
    }
}

void SdlWindowSystem::holdSize(WindowHandle handle, int width, int height)
{
    // The window manager resized a window that keeps its size: a drag on its border,
    // or what is left of a maximize already undone. Full screen has sizes of its own.
    Window* w = find(handle);
    if (w == nullptr || (w->style & style::THICK_FRAME) != 0 || !w->placed) {
        return;
    }
    const Uint32 flags = SDL_GetWindowFlags(w->sdl);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0 &&
        (width != w->placement.width() || height != w->placement.height())) {
        SDL_SetWindowSize(w->sdl, w->placement.width(), w->placement.height());
    }
}

void SdlWindowSystem::translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT: { // a signal asked the program to end: close every window, or quit without one
        bool closing = false;
        for (const auto& [handle, w] : windows) {
            if (w.alive) {
                post(handle, MessageKind::Close, 0, 0);
                closing = true;
            }
        }
        if (!closing) {
            queue.postQuit(0);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        translateWindowEvent(event, handleOf(event.window.windowID));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.keysym.scancode < 256) {
            post(handleOf(event.key.windowID) != WindowHandle::None ? handleOf(event.key.windowID) : foreground,
                 event.type == SDL_KEYDOWN ? MessageKind::KeyDown : MessageKind::KeyUp,
                 static_cast<WParam>(event.key.keysym.scancode), static_cast<LParam>(modifiersNow()));
        }
        break;
    case SDL_MOUSEMOTION:
        post(handleOf(event.motion.windowID), MessageKind::MouseMove, 0, pointParam(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        MessageKind kind = down ? MessageKind::LButtonDown : MessageKind::LButtonUp;
        if (event.button.button == SDL_BUTTON_MIDDLE) {
            kind = down ? MessageKind::MButtonDown : MessageKind::MButtonUp;
        } else if (event.button.button == SDL_BUTTON_RIGHT) {
            kind = down ? MessageKind::RButtonDown : MessageKind::RButtonUp;
        } else if (event.button.button != SDL_BUTTON_LEFT) {
            break;
        }
        post(handleOf(event.button.windowID), kind, 0, pointParam(event.button.x, event.button.y));
        break;
    }
    default:
        break;
    }
}

void SdlWindowSystem::pumpEvents(bool wait)
{
    SDL_Event event;
    // Waits for at most one event and translates it; the loop below then takes whatever else has
    // arrived without waiting.
    if (wait && SDL_WaitEventTimeout(&event, static_cast<int>(WAIT_SLICE_MS)) == 1) {
        translate(event);
    }
    while (SDL_PollEvent(&event) == 1) {
        translate(event);
    }
}

bool SdlWindowSystem::getMessage(Message& message)
{
    while (!queue.take(message)) {
        if (!video) {
            // With no video no event can ever fill the queue, so waiting would never end. A quit
            // message is made up instead, and the caller's loop stops.
            message = Message{WindowHandle::None, MessageKind::Quit, 0, 0};
            break;
        }
        pumpEvents(true);
    }
    // False means quit, as the usual message loop expects; the message is filled in either way.
    return message.kind != MessageKind::Quit;
}

bool SdlWindowSystem::peekMessage(Message& message)
{
    // SDL is asked only once the queue has run dry, so messages already waiting are handed out
    // first. False means that there was nothing to take.
    if (queue.empty() && video) {
        pumpEvents(false);
    }
    return queue.take(message);
}

void SdlWindowSystem::waitMessage(std::uint32_t timeoutMs)
{
    // A posted quit counts as something to fetch even when the queue holds no message.
    if (!queue.empty() || queue.quitPosted()) {
        return;
    }
    if (!video) {
        SDL_Delay(timeoutMs); // nothing but this thread posts messages
        return;
    }
    // Leaves the event in SDL's queue for the next peekMessage.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs));
}

LResult SdlWindowSystem::dispatchMessage(const Message& message)
{
    // The window is looked up on delivery, so a message queued for a window destroyed since then
    // is dropped and gives 0.
    return sendMessage(message.window, message.kind, message.wParam, message.lParam);
}

void SdlWindowSystem::postQuitMessage(int code)
{
    queue.postQuit(code);
}

MessageBoxResult SdlWindowSystem::messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                                             MessageBoxType type)
{
    const std::string body = text::sjisToUtf8(text);
    const std::string title = text::sjisToUtf8(caption);
    SDL_MessageBoxButtonData buttons[2] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
    };
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, sdlWindow(owner), title.c_str(), body.c_str(),
                                  type == MessageBoxType::OkCancel ? 2 : 1, buttons, nullptr};
    int pressed = 0;
    if (!video) {
        // Without a screen no box can show (SDL's helper programs fail, some silently):
        // the text goes where someone may read it.
        std::fprintf(stderr, "%s: %s%s", title.c_str(), body.c_str(),
                     body.empty() || body.back() != '\n' ? "\n" : "");
        return type == MessageBoxType::Ok ? MessageBoxResult::Ok : MessageBoxResult::Cancel;
    }
    // SDL's own box is the last resort: with X core fonts about it draws Shift-JIS
    // texts garbled, and it blocks the window's paints and the program's quit.
    if (const std::optional<MessageBoxResult> answer = dialog::toolMessageBox(owner, text, caption, type)) {
        return *answer;
    }
    // Its box is a forked child of ours.
    const system::ForksDieWithProgram boxDiesWithUs;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        // A box tied to its owner cannot show on every X server (no window manager);
        // the same box on its own still reaches the player.
        SDL_MessageBoxData unowned = data;
        unowned.window = nullptr;
        if (data.window == nullptr || SDL_ShowMessageBox(&unowned, &pressed) != 0) {
            std::fprintf(stderr, "%s: %s%s", title.c_str(), body.c_str(),
                         body.empty() || body.back() != '\n' ? "\n" : "");
            return type == MessageBoxType::Ok ? MessageBoxResult::Ok : MessageBoxResult::Cancel;
        }
    }
    return pressed == 1 || type == MessageBoxType::Ok ? MessageBoxResult::Ok : MessageBoxResult::Cancel;
}

int SdlWindowSystem::showCursor(bool show)
{
    // A counter, not a switch: two hides take it from 0 to -2, one show gives -1 and the cursor is
    // still hidden, and a second show gives 0 and brings it back.
    cursorDisplay += show ? 1 : -1;
    SDL_ShowCursor(cursorDisplay >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return cursorDisplay;
}

std::uint64_t SdlWindowSystem::nativeWindowId(WindowHandle handle)
{
    return x11WindowId(sdlWindow(handle));
}

bool SdlWindowSystem::getCursorPos(Point& point)
{
    // Screen coordinates, so they can be compared with the screen metrics.
    SDL_GetGlobalMouseState(&point.x, &point.y);
    return true;
}

int SdlWindowSystem::getSystemMetric(SystemMetric metric)
{
    SDL_DisplayMode mode{};
    // The desktop's own mode on the first display, not the mode that a full-screen window may have
    // switched to. Without video or an answer, width and height are 0.
    const bool known = video && SDL_GetDesktopDisplayMode(0, &mode) == 0;
    switch (metric) {
    case SystemMetric::MenuHeight:
        return MENU_BAR_HEIGHT;
    case SystemMetric::ScreenWidth:
        return known ? mode.w : 0;
    case SystemMetric::ScreenHeight:
        return known ? mode.h : 0;
    }
    return 0;
}

IconHandle SdlWindowSystem::loadIconFromFile(const std::string& path)
{
    return icons.loadFromFile(path);
}

IconHandle SdlWindowSystem::loadProgramIcon()
{
    return icons.loadBuiltIn();
}

bool SdlWindowSystem::setMenuItemChecked(MenuHandle menu, std::uint32_t command, bool checked)
{
    return menus.setChecked(menu, command, checked);
}

bool SdlWindowSystem::setMenu(WindowHandle handle, MenuHandle menu)
{
    Window* w = find(handle);
    if (w == nullptr) {
        return false;
    }
    // Only the handle is stored, without a check against the menu model.
    w->menu = menu;
    return true;
}

MenuHandle SdlWindowSystem::getMenu(WindowHandle handle)
{
    const Window* w = find(handle);
    // None has two meanings here: no such window, or a window without a menu.
    return w == nullptr ? MenuHandle::None : w->menu;
}

bool SdlWindowSystem::drawMenuBar(WindowHandle handle)
{
    // The menu is a model only: no game path shows one, so there is nothing to draw.
    return find(handle) != nullptr;
}

SdlWindowSystem& sdlWindows()
{
    // The cast isn't checked at run time, so this may be called only while the installed window
    // system is an SdlWindowSystem.
    return static_cast<SdlWindowSystem&>(Service<WindowSystem>::get());
}

} // namespace platform::real
