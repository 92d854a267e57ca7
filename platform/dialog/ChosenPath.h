// From a dialog tool's answer to the path the game gets: the printed line, the
// default extension, the must-exist rule, Shift-JIS, and the buffer's room.
#pragma once

#include "platform/dialog/FileDialog.h"

#include <optional>
#include <string>

namespace platform::dialog {

// The Shift-JIS path to hand back for the tool's output (one UTF-8 line), or
// nothing when it names no file, the file must exist and does not, the name has
// no Shift-JIS form, or it does not fit request.fileName with its zero. A path is
// never cut short.
std::optional<std::string> chosenPath(const std::string& output, const OpenFileRequest& request);

} // namespace platform::dialog
