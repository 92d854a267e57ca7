// Asking the dialog tool for a file: the request in the tool's words, its answer
// checked and handed back in the caller's buffer.
#include "platform/dialog/ToolFileDialog.h"

#include "platform/dialog/ChosenPath.h"
#include "platform/dialog/ModalTool.h"
#include "platform/dialog/ToolCommands.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace platform::dialog {

namespace {

std::string currentDirectory()
{
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) {
            return "/";
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

} // namespace

bool ToolFileDialog::getOpenFileName(OpenFileRequest& request)
{
    const ToolRequest tool = toolRequestFor(request, parentWindowOf(request.owner), currentDirectory());
    // kdialog only stands in when there is no zenity at all.
    ToolOutcome answer = runModalTool({zenityArguments(tool), request.owner, limit});
    if (!answer.started) {
        answer = runModalTool({kdialogArguments(tool), request.owner, limit});
    }
    // Cancelled, failed, hung or ended early: nothing is chosen.
    if (answer.exitCode != 0) {
        return false;
    }
    const std::optional<std::string> path = chosenPath(answer.output, request);
    if (!path) {
        return false;
    }
    std::copy(path->begin(), path->end(), request.fileName.begin());
    request.fileName[path->size()] = '\0';
    return true;
}

} // namespace platform::dialog
