// The real window system on SDL2: windows with GL surfaces, SDL events turned into
// window messages, message boxes, cursor, icons and the menu model.
#pragma once

#include "platform/window/IconFile.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowSystem.h"

#include <map>
#include <string>

// Keeps the program's windows as records in a map keyed by handle, each pairing an SDL window with
// its class name, style, procedure and menu. Callers work with handles alone; sdlWindow gives
// other SDL and GL modules the real window behind one. Window classes, the message queue, menus,
// icons and the foreground handle are single members that all windows share, so the object carries
// state from call to call. The SDL types are only declared here, which spares includers the SDL
// headers.
struct SDL_Window;
// SDL2 defines this type as a union, so declaring it as a struct or class would not compile beside
// SDL's own header.
union SDL_Event;

namespace platform::real {

class SdlWindowSystem final : public window::WindowSystem {
public:
    SdlWindowSystem();
    ~SdlWindowSystem() override;
    // A copy would hold the same raw SDL_Window pointers, leaving two objects in charge of one set
    // of windows.
    SdlWindowSystem(const SdlWindowSystem&) = delete;
    SdlWindowSystem& operator=(const SdlWindowSystem&) = delete;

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
    // Only these four fields reach post; whatever else a Message might hold is not passed on.
    void postMessage(const window::Message& m) override { post(m.window, m.kind, m.wParam, m.lParam); }
    void postQuitMessage(int exitCode) override;
    window::MessageBoxResult messageBox(window::WindowHandle owner, const std::string& text, const std::string& caption,
                                        window::MessageBoxType type) override;
    int showCursor(bool show) override;
    // Answers from the remembered handle without asking SDL, so it is None until a window has been
    // recorded.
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

    // For the other SDL and GL modules: the SDL window behind a handle (null when
    // there is none) and whether SDL's video started.
    SDL_Window* sdlWindow(window::WindowHandle window) const;
    bool videoReady() const { return video; }
    // Puts a window that left full screen back where setWindowPos last asked
    // (a window in full screen keeps the asked place for later).
    void restorePlacement(SDL_Window* sdl);

private:
    // The sdl pointer is raw: erasing a record does not close its SDL window, which needs its own
    // SDL_DestroyWindow call.
    struct Window {
        SDL_Window* sdl = nullptr;
        // A copy of the name, so it stays valid when the entry in classes is erased.
        std::string className;
        std::uint32_t style = 0;
        // Held per window, so windows of one class can have different procedures; null until
        // assigned.
        window::WindowProc procedure = nullptr;
        // Just a handle: the menu itself lives in menus and outlasts this record.
        window::MenuHandle menu = window::MenuHandle::None;
        bool alive = true;
        // SDL_SetWindowSize takes the client area, so this size cannot go to it without first
        // taking off the frame.
        window::Rect placement; // as last asked, frame included
        // Tells a place that was asked for from a rect still at its defaults.
        bool placed = false;
    };

    // Not const, so const methods such as sdlWindow cannot call it.
    Window* find(window::WindowHandle window);
    // SDL events name their window by number, and the records store no such number, only the
    // SDL_Window pointer.
    window::WindowHandle handleOf(std::uint32_t sdlWindowId) const;
    // SDL allows event pumping only on the thread that started video, so calls leading here must
    // stay on it.
    void pumpEvents(bool wait);
    void translate(const SDL_Event& event);
    void translateWindowEvent(const SDL_Event& event, window::WindowHandle window);
    void setForeground(window::WindowHandle window);
    void holdSize(window::WindowHandle window, int width, int height);
    void post(window::WindowHandle window, window::MessageKind kind, window::WParam wParam, window::LParam lParam);
    void applyIcon(SDL_Window* sdl, window::IconHandle icon);

    bool video = false;
    std::map<std::string, window::WindowClass> classes;
    // Map nodes keep their address when others are added, so a Window pointer survives the
    // creation of further windows, but not the erasing of its own entry.
    std::map<window::WindowHandle, Window> windows;
    window::MessageQueue queue;
    window::MenuModel menus;
    window::IconLibrary icons;
    window::WindowHandle foreground = window::WindowHandle::None;
    std::uintptr_t nextHandle = 1;
    int cursorDisplay = 0;
    // False agrees with SDL2's default, which holds the screen saver off once video starts.
    bool screenSaverAllowed = false;
};

// The installed real window system.
SdlWindowSystem& sdlWindows();

} // namespace platform::real
