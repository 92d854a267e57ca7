// Message boxes through zenity, else kdialog, run as the open-file dialog runs its
// tool: the texts show as they are, whatever fonts and window manager the X server has.
#pragma once

#include "platform/window/WindowSystem.h"

#include <optional>
#include <string>

namespace platform::dialog {

// Shows the box (Shift-JIS text and caption) and waits for it, the owner's window kept
// painted meanwhile. OK is Ok; anything else (Cancel, Escape, the box's close, a failed
// tool, a quit or close request for the program) is Cancel; a box with OK alone always
// answers Ok. Nothing when neither tool can be started.
std::optional<window::MessageBoxResult> toolMessageBox(window::WindowHandle owner, const std::string& text,
                                                       const std::string& caption, window::MessageBoxType type);

} // namespace platform::dialog
