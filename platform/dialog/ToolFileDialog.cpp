// Running the dialog tool: its output read as it comes, the owner's messages
// handled in between, the tool ended when it hangs or the program quits.
#include "platform/dialog/ToolFileDialog.h"

#include "platform/Service.h"
#include "platform/dialog/ChosenPath.h"
#include "platform/system/Spawn.h"
#include "platform/window/ModalLoop.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace platform::dialog {

namespace {

// How long one wait for the tool lasts before the window's messages are seen to again.
constexpr std::chrono::milliseconds WAIT_SLICE{10};
// A path is short; more than this is no answer of a file dialog.
constexpr std::size_t MAX_OUTPUT = 64 * 1024;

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

// Keeps the owner alive; false when the program is quitting.
bool keepWindowsAlive(window::WindowHandle owner)
{
    if (!Service<window::WindowSystem>::installed()) {
        return true;
    }
    return window::pumpModalMessages(Service<window::WindowSystem>::get(), owner);
}

std::uint64_t parentWindowOf(window::WindowHandle owner)
{
    if (owner == window::WindowHandle::None || !Service<window::WindowSystem>::installed()) {
        return 0;
    }
    return Service<window::WindowSystem>::get().nativeWindowId(owner);
}

} // namespace

bool ToolFileDialog::getOpenFileName(OpenFileRequest& request)
{
    const ToolRequest tool = toolRequestFor(request, parentWindowOf(request.owner), currentDirectory());
    // kdialog only stands in when there is no zenity at all.
    ToolAnswer answer = runTool(zenityArguments(tool), request.owner);
    if (!answer.started) {
        answer = runTool(kdialogArguments(tool), request.owner);
    }
    if (!answer.output) {
        return false;
    }
    const std::optional<std::string> path = chosenPath(*answer.output, request);
    if (!path) {
        return false;
    }
    std::copy(path->begin(), path->end(), request.fileName.begin());
    request.fileName[path->size()] = '\0';
    return true;
}

ToolFileDialog::ToolAnswer ToolFileDialog::runTool(const std::vector<std::string>& arguments,
                                                   window::WindowHandle owner) const
{
    ToolAnswer answer;
    system::ChildProcess child;
    answer.started = child.start(arguments, system::ChildProcess::Output::Captured);
    if (!answer.started) {
        return answer;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string output;
    bool reading = true;
    for (;;) {
        // Leaving early ends the child with the ChildProcess.
        if (!keepWindowsAlive(owner) || std::chrono::steady_clock::now() >= deadline) {
            return answer;
        }
        if (reading) {
            reading = child.readOutput(output, WAIT_SLICE);
        } else {
            child.waitForExit(WAIT_SLICE);
        }
        if (output.size() > MAX_OUTPUT) {
            return answer;
        }
        if (const std::optional<int> code = child.exitCode()) {
            // What it wrote just before it ended may still wait in the pipe.
            while (reading) {
                const std::size_t before = output.size();
                reading = child.readOutput(output, std::chrono::milliseconds(0));
                if (output.size() == before) {
                    break;
                }
            }
            if (*code == 0 && output.size() <= MAX_OUTPUT) {
                answer.output = std::move(output);
            }
            return answer;
        }
    }
}

} // namespace platform::dialog
