// A dialog tool (zenity, kdialog) run as a child process to its end while the owner's
// window keeps handling its paint messages; shared by the file dialog and message boxes.
#pragma once

#include "platform/window/WindowHandle.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::dialog {

struct ToolOutcome {
    // False only when the tool cannot be started, so that another may stand in.
    bool started = false;
    // How it ended by itself; nothing when it was ended: hung past the limit, far too
    // much output, or a quit or close request came meanwhile.
    std::optional<int> exitCode;
    // What it printed (only kept when it ended by itself).
    std::string output;
};

struct ModalTool {
    std::vector<std::string> arguments;
    window::WindowHandle owner = window::WindowHandle::None;
    // Nothing: it may wait for the player as long as they like.
    std::optional<std::chrono::milliseconds> timeLimit;
    // More output than this is no answer of the tool.
    std::size_t maxOutput = 64 * 1024;
};

// Runs the tool; its standard error goes nowhere.
ToolOutcome runModalTool(const ModalTool& tool);

// The X11 id of the owner's window for the tool to stay above; 0 for none.
std::uint64_t parentWindowOf(window::WindowHandle owner);

} // namespace platform::dialog
