// The test window system: windows as records with a fixed frame size, a message
// queue that tests fill, and message boxes answered from a script.
#pragma once

#include "platform/window/IconFile.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowSystem.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::fake {

struct FakeWindow {
    std::string className;
    std::string caption;
    std::uint32_t style = 0;
    int x = 0;
    int y = 0;
    int width = 0; // whole window, frame included
    int height = 0;
    window::WindowProc procedure = nullptr;
    window::MenuHandle menu = window::MenuHandle::None;
    window::IconHandle icon = window::IconHandle::None;
    int menuBarDraws = 0;
    bool alive = true;
};

struct ShownMessageBox {
    window::WindowHandle owner = window::WindowHandle::None;
    std::string text;
    std::string caption;
    window::MessageBoxType type = window::MessageBoxType::Ok;
};

class FakeWindowSystem final : public window::WindowSystem {
public:
    // The frame a captioned window gets around its client area.
    static constexpr int BORDER = 3;
    static constexpr int CAPTION_HEIGHT = 20;
    static constexpr int MENU_HEIGHT = 19;

    bool registerClass(const window::WindowClass& windowClass) override;
    bool unregisterClass(const std::string& name) override;
    window::WindowHandle createWindow(const std::string& className, const std::string& caption, std::uint32_t style,
                                      int x, int y, int width, int height) override;
    bool destroyWindow(window::WindowHandle window) override;
    bool adjustWindowRect(window::Rect& rect, std::uint32_t style, bool hasMenu) override;
    bool getClientRect(window::WindowHandle window, window::Rect& rect) override;
    std::uint32_t getWindowStyle(window::WindowHandle window) override;
    void setWindowStyle(window::WindowHandle window, std::uint32_t style) override;
    bool setWindowPos(window::WindowHandle window, int x, int y, int width, int height) override;
    window::WindowProc setWindowProc(window::WindowHandle window, window::WindowProc procedure) override;
    window::LResult defaultWindowProc(window::WindowHandle window, window::MessageKind kind, window::WParam wParam,
                                      window::LParam lParam) override;
    window::LResult sendMessage(window::WindowHandle window, window::MessageKind kind, window::WParam wParam,
                                window::LParam lParam) override;
    bool getMessage(window::Message& message) override;
    bool peekMessage(window::Message& message) override;
    void waitMessage(std::uint32_t timeoutMs) override;
    window::LResult dispatchMessage(const window::Message& message) override;
    void postMessage(const window::Message& message) override { post(message); }
    void postQuitMessage(int exitCode) override;
    window::MessageBoxResult messageBox(window::WindowHandle owner, const std::string& text, const std::string& caption,
                                        window::MessageBoxType type) override;
    int showCursor(bool show) override;
    window::WindowHandle getForegroundWindow() override { return foreground; }
    std::uint64_t nativeWindowId(window::WindowHandle window) override;
    bool getCursorPos(window::Point& point) override;
    int getSystemMetric(window::SystemMetric metric) override;
    window::IconHandle loadIconFromFile(const std::string& path) override;
    window::IconHandle loadProgramIcon() override;
    window::MenuHandle createMenu() override { return menus.create(); }
    bool appendMenu(window::MenuHandle menu, const window::MenuItem& item) override { return menus.append(menu, item); }
    bool setMenuItemChecked(window::MenuHandle menu, std::uint32_t command, bool checked) override;
    bool setMenu(window::WindowHandle window, window::MenuHandle menu) override;
    window::MenuHandle getMenu(window::WindowHandle window) override;
    bool drawMenuBar(window::WindowHandle window) override;

    // --- scripting ---

    // Adds a message to the end of the queue.
    void post(const window::Message& message) { queue.post(message); }
    void postKey(window::WindowHandle window, std::uint8_t key, std::uint32_t modifiers = 0);
    // Makes a window the foreground one (None: another program's window is in front)
    // and tells it, as the real system does when focus moves: Activate, then the
    // screen-saver question.
    void activate(window::WindowHandle window);
    void setForegroundWindow(window::WindowHandle window) { foreground = window; }
    void setCursorPos(window::Point point) { cursor = point; }
    // The display id nativeWindowId reports for a window (0 unless set).
    void setNativeWindowId(window::WindowHandle window, std::uint64_t id) { nativeIds[window] = id; }
    // Also writes every box to stderr (caption and text in UTF-8), for tests whose
    // process ends right after a box.
    bool echoMessageBoxes = false;
    // Answers of the next message boxes, first one first; Ok when none is left.
    void answerMessageBoxes(std::vector<window::MessageBoxResult> answers);
    // Called when peekMessage finds the queue empty, before it says so; lets a
    // test act between loop passes.
    std::function<void()> onIdle;
    // Called when waitMessage finds the queue empty, with the time it would wait; lets
    // a test move the clock on or post what arrives meanwhile.
    std::function<void(std::uint32_t timeoutMs)> onMessageWait;
    // Called when getMessage finds the queue empty. If the queue is still empty
    // afterwards, getMessage gives up with a Quit message and counts it in starvedWaits.
    std::function<void()> onWait;

    // --- inspection ---

    const FakeWindow* window(window::WindowHandle window) const;
    const window::WindowClass* windowClass(const std::string& name) const;
    const std::vector<ShownMessageBox>& messageBoxes() const { return shownBoxes; }
    const window::MenuModel& menuModel() const { return menus; }
    const window::IconLibrary& icons() const { return iconLibrary; }
    window::IconHandle programIcon() const { return builtIn; }
    int cursorCount() const { return cursorDisplay; }
    bool quitPosted() const { return queue.quitPosted(); }
    int quitCode() const { return queue.quitCode(); }
    bool screenSaverInhibited() const { return inhibited; }
    int starvedWaits = 0;
    // The time of every waitMessage that found the queue empty, in order.
    std::vector<std::uint32_t> messageWaits;
    // Every message handed to a procedure, in order (sent or dispatched).
    std::vector<window::Message> delivered;

private:
    FakeWindow* find(window::WindowHandle window);
    window::Rect frameOf(std::uint32_t style, bool hasMenu) const;

    std::map<std::string, window::WindowClass> classes;
    std::map<window::WindowHandle, FakeWindow> windows;
    std::map<window::WindowHandle, std::uint64_t> nativeIds;
    window::MessageQueue queue;
    std::deque<window::MessageBoxResult> answers;
    std::vector<ShownMessageBox> shownBoxes;
    window::MenuModel menus;
    window::IconLibrary iconLibrary;
    window::IconHandle builtIn = window::IconHandle::None;
    window::WindowHandle foreground = window::WindowHandle::None;
    window::Point cursor;
    std::uintptr_t nextHandle = 1;
    int cursorDisplay = 0;
    bool inhibited = false;
    bool screenSaverAllowed = false;
};

FakeWindowSystem& fakeWindows();

} // namespace platform::fake
