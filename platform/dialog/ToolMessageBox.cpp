// The box's texts in UTF-8 for the tool, and the tool's exit code as the box's answer.
#include "platform/dialog/ToolMessageBox.h"

#include "platform/dialog/ModalTool.h"
#include "platform/dialog/ToolCommands.h"
#include "platform/text/Text.h"

namespace platform::dialog {

std::optional<window::MessageBoxResult> toolMessageBox(window::WindowHandle owner, const std::string& text,
                                                       const std::string& caption, window::MessageBoxType type)
{
    using window::MessageBoxResult;
    const bool withCancel = type == window::MessageBoxType::OkCancel;
    const ToolMessage message{text::sjisToUtf8(text), text::sjisToUtf8(caption), withCancel, parentWindowOf(owner)};
    // As for the file dialog, kdialog only stands in when there is no zenity at all.
    ToolOutcome answer = runModalTool({zenityMessageArguments(message), owner, std::nullopt});
    if (!answer.started) {
        answer = runModalTool({kdialogMessageArguments(message), owner, std::nullopt});
    }
    if (!answer.started) {
        return std::nullopt;
    }
    return answer.exitCode == 0 || !withCancel ? MessageBoxResult::Ok : MessageBoxResult::Cancel;
}

} // namespace platform::dialog
