// The test open-file dialog: records what every call asked for and answers from
// a script (a path, or a cancel).
#pragma once

#include "platform/dialog/FileDialog.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::fake {

// One call as the dialog saw it.
struct OpenedFileDialog {
    window::WindowHandle owner = window::WindowHandle::None;
    std::vector<dialog::FileFilter> filters;
    // The buffer's text when the dialog opened, up to its zero, and its size.
    std::string initialPath;
    std::size_t bufferSize = 0;
    std::string title;
    std::uint32_t flags = 0;
    std::string defaultExtension;
};

class FakeFileDialog final : public dialog::FileDialog {
public:
    bool getOpenFileName(dialog::OpenFileRequest& request) override;

    // --- scripting ---

    // The next calls choose this Shift-JIS path (a path with its zero that does not
    // fit the buffer fails, as on the real dialog) ...
    void answerPath(const std::string& path) { answers.push_back(path); }
    // ... or are cancelled. A call with no answer left is cancelled.
    void answerCancel() { answers.push_back(std::nullopt); }
    // Called while the dialog is open, before it answers.
    std::function<void(const OpenedFileDialog&)> whileOpen;

    // --- inspection ---

    const std::vector<OpenedFileDialog>& calls() const { return opened; }

private:
    std::deque<std::optional<std::string>> answers;
    std::vector<OpenedFileDialog> opened;
};

// The installed fake dialog, for scripting.
FakeFileDialog& fakeFileDialog();

} // namespace platform::fake
