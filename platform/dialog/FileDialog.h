// The common open-file dialog: the player picks one existing file; the chosen
// path comes back in the caller's buffer as the program's Shift-JIS text.
#pragma once

#include "platform/window/WindowHandle.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::dialog {

// Option bits of a request.
namespace flag {
// Only a file that exists can be chosen.
constexpr std::uint32_t FILE_MUST_EXIST = 0x1000;
} // namespace flag

// One line of the file-type list: its shown text and its patterns ("*.wmv";
// several patterns are separated by ';'). Shift-JIS, as everything here.
struct FileFilter {
    std::string description;
    std::string pattern;
};

struct OpenFileRequest {
    // The window the dialog belongs to; it takes no input while the dialog is open.
    window::WindowHandle owner = window::WindowHandle::None;
    // The first filter is in force when the dialog opens.
    std::vector<FileFilter> filters;
    // In: the file name the dialog starts with (zero-ended; empty for none).
    // Out: the chosen path, zero-ended. Left as it was when nothing is chosen.
    std::span<char> fileName;
    std::string title;
    std::uint32_t flags = 0;
    // Added, with its dot, to a typed name that has no extension ("wmv").
    std::string defaultExtension;
};

class FileDialog {
public:
    virtual ~FileDialog() = default;

    // Shows the dialog and waits until it closes; the game does not tick meanwhile,
    // though its window still gets its paint messages. True with the chosen path in
    // request.fileName; false when the player cancelled or the dialog failed
    // (including a path that does not fit the buffer).
    virtual bool getOpenFileName(OpenFileRequest& request) = 0;
};

} // namespace platform::dialog
