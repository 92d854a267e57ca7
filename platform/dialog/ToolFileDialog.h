// The real open-file dialog: zenity, else kdialog, run as a child process while
// the game's window keeps handling its paint messages.
#pragma once

#include "platform/dialog/FileDialog.h"

#include <chrono>

namespace platform::dialog {

class ToolFileDialog final : public FileDialog {
public:
    // After this long a dialog that has not closed counts as hung: it is ended
    // and nothing is chosen.
    static constexpr std::chrono::milliseconds TIME_LIMIT = std::chrono::minutes(10);

    // Tests shorten the limit; the program uses the default.
    explicit ToolFileDialog(std::chrono::milliseconds timeLimit = TIME_LIMIT) : limit(timeLimit) {}

    bool getOpenFileName(OpenFileRequest& request) override;

private:
    std::chrono::milliseconds limit;
};

} // namespace platform::dialog
