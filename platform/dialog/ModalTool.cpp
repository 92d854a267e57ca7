// Running the dialog tool: its output read as it comes, the owner's messages handled
// in between, the tool ended when it hangs or the program quits or closes.
#include "platform/dialog/ModalTool.h"

#include "platform/Service.h"
#include "platform/system/Spawn.h"
#include "platform/window/ModalLoop.h"

namespace platform::dialog {

namespace {

// How long one wait for the tool lasts before the window's messages are seen to again.
constexpr std::chrono::milliseconds WAIT_SLICE{10};

// Keeps the owner alive; false when the program is quitting or the owner is asked to close.
bool keepWindowsAlive(window::WindowHandle owner)
{
    if (!Service<window::WindowSystem>::installed()) {
        return true;
    }
    return window::pumpModalMessages(Service<window::WindowSystem>::get(), owner);
}

// What is still in the pipe once the child has ended.
void readRest(system::ChildProcess& child, std::string& output, bool reading)
{
    while (reading) {
        const std::size_t before = output.size();
        reading = child.readOutput(output, std::chrono::milliseconds(0));
        if (output.size() == before) {
            break;
        }
    }
}

} // namespace

ToolOutcome runModalTool(const ModalTool& tool)
{
    using Child = system::ChildProcess;
    ToolOutcome outcome;
    // A quit or close already waiting ends the dialog before its tool shows; no other
    // tool is to stand in either.
    if (!keepWindowsAlive(tool.owner)) {
        outcome.started = true;
        return outcome;
    }
    Child child;
    outcome.started = child.start(tool.arguments, Child::Output::Captured, Child::Errors::Discarded);
    if (!outcome.started) {
        return outcome;
    }
    const auto started = std::chrono::steady_clock::now();
    std::string output;
    bool reading = true;
    for (;;) {
        // Leaving early ends the child with the ChildProcess.
        const bool overTime = tool.timeLimit && std::chrono::steady_clock::now() - started >= *tool.timeLimit;
        if (!keepWindowsAlive(tool.owner) || overTime) {
            return outcome;
        }
        if (reading) {
            reading = child.readOutput(output, WAIT_SLICE);
        } else {
            child.waitForExit(WAIT_SLICE);
        }
        if (output.size() > tool.maxOutput) {
            return outcome;
        }
        if (const std::optional<int> code = child.exitCode()) {
            readRest(child, output, reading);
            if (output.size() <= tool.maxOutput) {
                outcome.exitCode = code;
                outcome.output = std::move(output);
            }
            return outcome;
        }
    }
}

std::uint64_t parentWindowOf(window::WindowHandle owner)
{
    if (owner == window::WindowHandle::None || !Service<window::WindowSystem>::installed()) {
        return 0;
    }
    return Service<window::WindowSystem>::get().nativeWindowId(owner);
}

} // namespace platform::dialog
