// The window service: window classes and windows, the thread's message queue,
// window procedures and their default handling, message boxes, the cursor,
// the foreground window, icons and menus.
#pragma once

#include "platform/window/MenuModel.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowHandle.h"

#include <cstdint>
#include <string>

namespace platform::window {

enum class IconHandle : std::uintptr_t { None = 0 };

// Window style bits.
namespace style {
constexpr std::uint32_t VISIBLE = 1;
constexpr std::uint32_t CAPTION = 2;
constexpr std::uint32_t SYSMENU = 4;
constexpr std::uint32_t MINIMIZE_BOX = 8;
constexpr std::uint32_t MAXIMIZE_BOX = 16;
constexpr std::uint32_t THICK_FRAME = 32;
} // namespace style

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

struct Point {
    int x = 0;
    int y = 0;
};

enum class CursorShape : std::uint32_t { Arrow };

struct WindowClass {
    std::string name; // Shift-JIS
    WindowProc procedure = nullptr;
    IconHandle icon = IconHandle::None;
    CursorShape cursor = CursorShape::Arrow;
};

enum class MessageBoxType : std::uint32_t { Ok, OkCancel };
enum class MessageBoxResult : std::uint32_t { Ok, Cancel };

enum class SystemMetric : std::uint32_t { MenuHeight, ScreenWidth, ScreenHeight };

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // --- classes and windows ---
    virtual bool registerClass(const WindowClass& windowClass) = 0;
    virtual bool unregisterClass(const std::string& name) = 0;
    // A window of a registered class; the size is the whole window's, frame included.
    // None when the class does not exist.
    virtual WindowHandle createWindow(const std::string& className, const std::string& caption, std::uint32_t style,
                                      int x, int y, int width, int height) = 0;
    // Sends Destroy to the window's procedure, then removes the window.
    virtual bool destroyWindow(WindowHandle window) = 0;
    // Widens a client rectangle to the window rectangle of a style (with a menu bar or not).
    virtual bool adjustWindowRect(Rect& rect, std::uint32_t style, bool hasMenu) = 0;
    virtual bool getClientRect(WindowHandle window, Rect& rect) = 0;
    virtual std::uint32_t getWindowStyle(WindowHandle window) = 0;
    virtual void setWindowStyle(WindowHandle window, std::uint32_t style) = 0;
    // Moves and sizes the whole window (frame included) and shows it.
    virtual bool setWindowPos(WindowHandle window, int x, int y, int width, int height) = 0;
    // Replaces the window's procedure; returns the one it had.
    virtual WindowProc setWindowProc(WindowHandle window, WindowProc procedure) = 0;
    // What happens to a message that the procedure does not handle itself.
    virtual LResult defaultWindowProc(WindowHandle window, MessageKind kind, WParam wParam, LParam lParam) = 0;
    // Calls the window's procedure at once and returns its result.
    virtual LResult sendMessage(WindowHandle window, MessageKind kind, WParam wParam, LParam lParam) = 0;

    // --- the message queue ---
    // Waits for the next message; false when it is Quit.
    virtual bool getMessage(Message& message) = 0;
    // Takes the next message when one is waiting.
    virtual bool peekMessage(Message& message) = 0;
    // Returns once a message is waiting or timeoutMs have passed, whichever comes
    // first; takes nothing.
    virtual void waitMessage(std::uint32_t timeoutMs) = 0;
    // Hands a message to its window's procedure.
    virtual LResult dispatchMessage(const Message& message) = 0;
    // Puts a message at the end of the queue for its window (None: dropped).
    virtual void postMessage(const Message& message) = 0;
    // Quit comes out of the queue once every other waiting message has.
    virtual void postQuitMessage(int exitCode) = 0;

    // --- user interface ---
    // Shows a modal box with the Shift-JIS text and caption; owner may be None.
    virtual MessageBoxResult messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                                        MessageBoxType type) = 0;
    // Raises (show) or lowers the cursor's display count; the cursor shows at 0 and
    // above. Returns the new count.
    virtual int showCursor(bool show) = 0;
    virtual WindowHandle getForegroundWindow() = 0;
    // The display server's own id of the window (an X11 window), so that a helper
    // program can put its window above it; 0 when there is none.
    virtual std::uint64_t nativeWindowId(WindowHandle window) = 0;
    virtual bool getCursorPos(Point& point) = 0;
    virtual int getSystemMetric(SystemMetric metric) = 0;

    // --- icons ---
    // An icon from a .ico file (PNG or BMP images inside); None when it cannot be read.
    virtual IconHandle loadIconFromFile(const std::string& path) = 0;
    // The program's own icon.
    virtual IconHandle loadProgramIcon() = 0;

    // --- menus ---
    virtual MenuHandle createMenu() = 0;
    virtual bool appendMenu(MenuHandle menu, const MenuItem& item) = 0;
    virtual bool setMenuItemChecked(MenuHandle menu, std::uint32_t command, bool checked) = 0;
    virtual bool setMenu(WindowHandle window, MenuHandle menu) = 0;
    virtual MenuHandle getMenu(WindowHandle window) = 0;
    virtual bool drawMenuBar(WindowHandle window) = 0;
};

} // namespace platform::window
