// The argument vectors that ask zenity or kdialog for an open-file dialog or a
// message box. Every text goes in as one argument of its own, so no character of a
// path, title or message can change what the tool does.
#pragma once

#include "platform/dialog/FileDialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::dialog {

// What both tools are told, in UTF-8: the title, the absolute start path ("" for
// none), the filters, and the X11 window to stay above (0 for none).
struct ToolRequest {
    std::string title;
    std::string startPath;
    std::vector<FileFilter> filters;
    std::uint64_t parentWindow = 0;
};

// The request's texts in UTF-8, the start path made absolute against `currentDir`.
ToolRequest toolRequestFor(const OpenFileRequest& request, std::uint64_t parentWindow, const std::string& currentDir);

std::vector<std::string> zenityArguments(const ToolRequest& request);
std::vector<std::string> kdialogArguments(const ToolRequest& request);

// A message box as both tools are told it, in UTF-8: OK alone, or OK and Cancel.
struct ToolMessage {
    std::string text;
    std::string caption;
    bool withCancel = false;
    std::uint64_t parentWindow = 0;
};

// OK ends the tool with 0; Cancel, Escape or the window's close with 1.
std::vector<std::string> zenityMessageArguments(const ToolMessage& message);
std::vector<std::string> kdialogMessageArguments(const ToolMessage& message);

} // namespace platform::dialog
