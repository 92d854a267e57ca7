// The scripted window system for tests.
#include "platform/fake/FakeWindowSystem.h"

#include "platform/Service.h"
#include "platform/text/Text.h"
#include "platform/window/DefaultHandling.h"

#include <cstdio>

namespace platform::fake {

using namespace platform::window;

// Destroyed windows stay in the map with alive cleared. This lookup hides them, so operations
// treat their handles as unknown, while window() still returns them for inspection.
FakeWindow* FakeWindowSystem::find(WindowHandle handle)
{
    const auto it = windows.find(handle);
    return it == windows.end() || !it->second.alive ? nullptr : &it->second;
}

const FakeWindow* FakeWindowSystem::window(WindowHandle handle) const
{
    const auto it = windows.find(handle);
    return it == windows.end() ? nullptr : &it->second;
}

const WindowClass* FakeWindowSystem::windowClass(const std::string& name) const
{
    const auto it = classes.find(name);
    return it == classes.end() ? nullptr : &it->second;
}

bool FakeWindowSystem::registerClass(const WindowClass& windowClass)
{
    // emplace does not overwrite: registering a name twice returns false and keeps the first
    // class.
    return classes.emplace(windowClass.name, windowClass).second;
}

bool FakeWindowSystem::unregisterClass(const std::string& name)
{
    // A class cannot go while one of its windows lives.
    for (const auto& [handle, w] : windows) {
        if (w.alive && w.className == name) {
            return false;
        }
    }
    // Erases nothing and returns false for a name that was not registered.
    return classes.erase(name) == 1;
}

WindowHandle FakeWindowSystem::createWindow(const std::string& className, const std::string& caption,
                                            std::uint32_t windowStyle, int x, int y, int width, int height)
{
    const auto it = classes.find(className);
    if (it == classes.end()) {
        return WindowHandle::None;
    }
    const auto handle = static_cast<WindowHandle>(nextHandle++);
    // The procedure and icon are copied from the class, so setWindowProc changes this window
    // alone.
    windows[handle] = FakeWindow{className, caption, windowStyle, x, y, width, height, it->second.procedure,
                                 MenuHandle::None, it->second.icon};
    // The first visible window becomes the foreground window without being sent Activate; later
    // ones leave the foreground as it is.
    if ((windowStyle & style::VISIBLE) != 0 && foreground == WindowHandle::None) {
        foreground = handle;
    }
    return handle;
}

bool FakeWindowSystem::destroyWindow(WindowHandle handle)
{
    if (find(handle) == nullptr) {
        return false;
    }
    // Sent while the window is still alive, because sendMessage drops messages to dead windows.
    // The window is then looked up again, as its procedure may have destroyed it in the meantime.
    sendMessage(handle, MessageKind::Destroy, 0, 0);
    if (FakeWindow* w = find(handle)) {
        w->alive = false;
    }
    if (foreground == handle) {
        foreground = WindowHandle::None;
    }
    return true;
}

// The Rect returned holds four edge thicknesses, not a place on the screen. A menu adds its height
// whether or not there is a caption.
Rect FakeWindowSystem::frameOf(std::uint32_t windowStyle, bool hasMenu) const
{
    Rect frame;
    if ((windowStyle & style::CAPTION) != 0) {
        frame = Rect{BORDER, BORDER + CAPTION_HEIGHT, BORDER, BORDER};
    }
    if (hasMenu) {
        frame.top += MENU_HEIGHT;
    }
    return frame;
}

// Grows a client rectangle to the outer one. With a caption and no menu, 0, 0, 640, 480 becomes
// -BORDER, -(BORDER + CAPTION_HEIGHT), 640 + BORDER, 480 + BORDER.
bool FakeWindowSystem::adjustWindowRect(Rect& rect, std::uint32_t windowStyle, bool hasMenu)
{
    const Rect frame = frameOf(windowStyle, hasMenu);
    rect = Rect{rect.left - frame.left, rect.top - frame.top, rect.right + frame.right, rect.bottom + frame.bottom};
    return true;
}

// The reverse of adjustWindowRect: takes the same frame off the outer size, with the origin at 0,
// 0. The two agree only if the caller passes the window's real style and menu there.
bool FakeWindowSystem::getClientRect(WindowHandle handle, Rect& rect)
{
    const FakeWindow* w = find(handle);
    if (w == nullptr) {
        return false;
    }
    const Rect frame = frameOf(w->style, w->menu != MenuHandle::None);
    rect = Rect{0, 0, w->width - frame.left - frame.right, w->height - frame.top - frame.bottom};
    return true;
}

std::uint32_t FakeWindowSystem::getWindowStyle(WindowHandle handle)
{
    const FakeWindow* w = find(handle);
    return w == nullptr ? 0 : w->style;
}

void FakeWindowSystem::setWindowStyle(WindowHandle handle, std::uint32_t windowStyle)
{
    if (FakeWindow* w = find(handle)) {
        w->style = windowStyle;
    }
}

// Also makes the window visible, but does not bring it to the foreground or send it a message.
bool FakeWindowSystem::setWindowPos(WindowHandle handle, int x, int y, int width, int height)
{
    FakeWindow* w = find(handle);
    if (w == nullptr) {
        return false;
    }
    w->x = x;
    w->y = y;
    w->width = width;
    w->height = height;
    w->style |= style::VISIBLE;
    return true;
}

// Returns the old procedure so that the new one can pass messages on to it. Null means an unknown
// window, or one that had no procedure.
WindowProc FakeWindowSystem::setWindowProc(WindowHandle handle, WindowProc procedure)
{
    FakeWindow* w = find(handle);
    if (w == nullptr) {
        return nullptr;
    }
    const WindowProc old = w->procedure;
    w->procedure = procedure;
    return old;
}

LResult FakeWindowSystem::defaultWindowProc(WindowHandle handle, MessageKind kind, WParam wParam, LParam)
{
    // screenSaverAllowed is how activate learns the outcome: it clears the flag, sends the screen
    // saver command and reads the flag afterwards.
    return handleByDefault(*this, handle, kind, wParam, screenSaverAllowed);
}

LResult FakeWindowSystem::sendMessage(WindowHandle handle, MessageKind kind, WParam wParam, LParam lParam)
{
    const FakeWindow* w = find(handle);
    if (w == nullptr || w->procedure == nullptr) {
        return 0;
    }
    // Logged before the procedure runs, so messages it sends in turn come after this one. Messages
    // to dead windows or windows without a procedure are not logged.
    delivered.push_back(Message{handle, kind, wParam, lParam});
    return w->procedure(handle, kind, wParam, lParam);
}

// On an empty queue, onWait gets one chance to post something. If there is still nothing, the wait
// is counted as starved and a Quit is made up, so that a message loop ends instead of hanging the
// test.
bool FakeWindowSystem::getMessage(Message& message)
{
    if (!queue.take(message)) {
        if (onWait) {
            onWait();
        }
        if (!queue.take(message)) {
            ++starvedWaits;
            message = Message{WindowHandle::None, MessageKind::Quit, 0, 0};
        }
    }
    return message.kind != MessageKind::Quit;
}

bool FakeWindowSystem::peekMessage(Message& message)
{
    if (queue.take(message)) {
        return true;
    }
    // Returns false even if onIdle posts a message; the next call picks that up.
    if (onIdle) {
        onIdle();
    }
    return false;
}

// Never blocks. With a message or a quit pending it returns without a record; otherwise it notes
// the timeout and leaves it to onMessageWait to act out the wait.
void FakeWindowSystem::waitMessage(std::uint32_t timeoutMs)
{
    if (!queue.empty() || queue.quitPosted()) {
        return;
    }
    messageWaits.push_back(timeoutMs);
    if (onMessageWait) {
        onMessageWait(timeoutMs);
    }
}

LResult FakeWindowSystem::dispatchMessage(const Message& message)
{
    return sendMessage(message.window, message.kind, message.wParam, message.lParam);
}

void FakeWindowSystem::postQuitMessage(int code)
{
    queue.postQuit(code);
}

// Each box shown uses up one queued answer, even a box of type Ok, which then returns Ok
// regardless. With two answers queued, an Ok box followed by a question gives the question the
// second answer. With none left, the result is Ok.
MessageBoxResult FakeWindowSystem::messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                                              MessageBoxType type)
{
    shownBoxes.push_back(ShownMessageBox{owner, text, caption, type});
    if (echoMessageBoxes) {
        // Captions and texts are Shift-JIS, so they are converted for the terminal.
        std::fprintf(stderr, "message box [%s]: %s\n", text::sjisToUtf8(caption).c_str(), text::sjisToUtf8(text).c_str());
    }
    if (answers.empty()) {
        return MessageBoxResult::Ok;
    }
    const MessageBoxResult answer = answers.front();
    answers.pop_front();
    return type == MessageBoxType::Ok ? MessageBoxResult::Ok : answer;
}

void FakeWindowSystem::answerMessageBoxes(std::vector<MessageBoxResult> list)
{
    // Replaces the answers still waiting instead of adding to them.
    answers.assign(list.begin(), list.end());
}

// A counter, not a switch: after hiding twice, it takes two shows to get back to the same value.
int FakeWindowSystem::showCursor(bool show)
{
    cursorDisplay += show ? 1 : -1;
    return cursorDisplay;
}

std::uint64_t FakeWindowSystem::nativeWindowId(WindowHandle handle)
{
    const auto it = nativeIds.find(handle);
    // The condition covers both tests, so a destroyed window gives 0 even if an id is still stored
    // for it.
    return it == nativeIds.end() || find(handle) == nullptr ? 0 : it->second;
}

bool FakeWindowSystem::getCursorPos(Point& point)
{
    point = cursor;
    return true;
}

int FakeWindowSystem::getSystemMetric(SystemMetric metric)
{
    switch (metric) {
    case SystemMetric::MenuHeight:
        return MENU_HEIGHT;
    case SystemMetric::ScreenWidth:
        return 1280;
    case SystemMetric::ScreenHeight:
        return 1024;
    }
    return 0;
}

IconHandle FakeWindowSystem::loadIconFromFile(const std::string& path)
{
    return iconLibrary.loadFromFile(path);
}

IconHandle FakeWindowSystem::loadProgramIcon()
{
    // The handle is also kept in builtIn, so the program's own icon can be told from those loaded
    // from files.
    builtIn = iconLibrary.loadBuiltIn();
    return builtIn;
}

bool FakeWindowSystem::setMenuItemChecked(MenuHandle menu, std::uint32_t command, bool checked)
{
    return menus.setChecked(menu, command, checked);
}

bool FakeWindowSystem::setMenu(WindowHandle handle, MenuHandle menu)
{
    FakeWindow* w = find(handle);
    if (w == nullptr) {
        return false;
    }
    // The outer size stays the same, so adding a menu makes the client area from getClientRect
    // MENU_HEIGHT shorter.
    w->menu = menu;
    return true;
}

MenuHandle FakeWindowSystem::getMenu(WindowHandle handle)
{
    const FakeWindow* w = find(handle);
    return w == nullptr ? MenuHandle::None : w->menu;
}

bool FakeWindowSystem::drawMenuBar(WindowHandle handle)
{
    FakeWindow* w = find(handle);
    if (w == nullptr) {
        return false;
    }
    ++w->menuBarDraws;
    return true;
}

void FakeWindowSystem::postKey(WindowHandle handle, std::uint8_t key, std::uint32_t modifiers)
{
    // Queued, not sent: the key reaches the window only once the program takes the message and
    // dispatches it. The modifiers travel in lParam.
    post(Message{handle, MessageKind::KeyDown, key, static_cast<LParam>(modifiers)});
}

void FakeWindowSystem::activate(WindowHandle handle)
{
    const WindowHandle previous = foreground;
    // Set before any message goes out, so procedures already see the new foreground window. The
    // old window hears of its loss (wParam 0) before the new one hears of its gain (wParam 1).
    foreground = handle;
    if (previous != WindowHandle::None && previous != handle) {
        sendMessage(previous, MessageKind::Activate, 0, 0);
        inhibited = false;
    }
    // Activating None only takes the foreground away, as when the user switches to another
    // program.
    if (handle == WindowHandle::None) {
        return;
    }
    sendMessage(handle, MessageKind::Activate, 1, 0);
    // The screen saver stays off while the active window refuses it.
    screenSaverAllowed = false;
    // Asks the window about the screen saver. If its procedure swallows the command, the flag
    // stays false and inhibited becomes true; the flag can only be set on the way through
    // defaultWindowProc.
    sendMessage(handle, MessageKind::SysCommand, syscommand::SCREEN_SAVE, 0);
    inhibited = !screenSaverAllowed;
}

FakeWindowSystem& fakeWindows()
{
    // The cast is unchecked, so a FakeWindowSystem must be the installed window system.
    return static_cast<FakeWindowSystem&>(Service<WindowSystem>::get());
}

} // namespace platform::fake
