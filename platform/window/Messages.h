// Window messages: their kinds and what their two parameters carry.
#pragma once

#include "platform/window/WindowHandle.h"

#include <cstdint>

namespace platform::window {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

enum class MessageKind : std::uint32_t {
    Null,
    Destroy,         // the window is being destroyed
    Paint,           // the client area needs drawing
    Close,           // the close box, or a request to close
    Quit,            // ends the message loop; wParam: exit code
    Activate,        // wParam: 1 when the window became active, 0 when it lost that
    KeyDown,         // wParam: key code (platform/input/KeyCodes.h); lParam: modifier bits
    KeyUp,           // as KeyDown
    MouseMove,       // lParam: x in the low 16 bits, y in the next 16 (client pixels)
    LButtonDown,     // lParam as MouseMove
    LButtonUp,
    MButtonDown,
    MButtonUp,
    RButtonDown,
    RButtonUp,
    NcLButtonDblClk, // double-click on the title bar or frame; wParam: hit area
    Command,         // low 16 bits of wParam: command; bit 16 set when from an accelerator
    SysCommand,      // wParam: one of syscommand::
};

struct Message {
    WindowHandle window = WindowHandle::None;
    MessageKind kind = MessageKind::Null;
    WParam wParam = 0;
    LParam lParam = 0;
};

using WindowProc = LResult (*)(WindowHandle window, MessageKind kind, WParam wParam, LParam lParam);

// Modifier bits of key messages and accelerators.
namespace modifier {
constexpr std::uint32_t SHIFT = 1;
constexpr std::uint32_t CONTROL = 2;
constexpr std::uint32_t ALT = 4;
} // namespace modifier

// System commands (SysCommand's wParam).
namespace syscommand {
constexpr WParam CLOSE = 1;
constexpr WParam KEY_MENU = 2;      // the menu bar is being entered from the keyboard
constexpr WParam SCREEN_SAVE = 3;   // the screen saver is about to start
constexpr WParam MONITOR_POWER = 4; // the monitor is about to power down
} // namespace syscommand

// Where a non-client click landed (NcLButtonDblClk's wParam).
namespace hitarea {
constexpr WParam CAPTION = 1;
constexpr WParam FRAME = 2;
} // namespace hitarea

// The 16-bit halves of a parameter.
constexpr std::uint16_t lowWord(std::uintptr_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }
constexpr std::uint16_t highWord(std::uintptr_t value) { return static_cast<std::uint16_t>((value >> 16) & 0xFFFF); }
constexpr LParam pointParam(int x, int y)
{
    return static_cast<LParam>((static_cast<std::uint32_t>(y) & 0xFFFF) << 16 | (static_cast<std::uint32_t>(x) & 0xFFFF));
}

} // namespace platform::window
