// From a dialog tool's answer to the path the game gets: the printed line, the
// default extension, the must-exist rule, the game's path form, and the buffer's room.
#pragma once

#include "platform/dialog/FileDialog.h"

#include <optional>
#include <string>

namespace platform::dialog {

// The game path to hand back for the tool's output (one line in the file system's
// UTF-8), or nothing when it names no file, the file must exist and does not, or
// it does not fit request.fileName with its zero. A path is never cut short.
std::optional<std::string> chosenPath(const std::string& output, const OpenFileRequest& request);

} // namespace platform::dialog
