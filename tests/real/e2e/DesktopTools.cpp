// The desktop actions through xdotool, xwininfo and xprop.
#include "DesktopTools.h"

#include "ToolRun.h"

#include <cstdlib>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

// A number from a line "  Label:  value" of xwininfo's output.
std::optional<int> labelledValue(const std::string& output, const std::string& label)
{
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(label + ":");
        if (at != std::string::npos) {
            return std::atoi(line.c_str() + at + label.size() + 1);
        }
    }
    return std::nullopt;
}

// The height of the frame above the window's client area, as the window manager says.
std::optional<int> frameTop(const std::string& id)
{
    std::string output;
    if (!runTool({"xprop", "-id", id, "_NET_FRAME_EXTENTS"}, &output)) {
        return std::nullopt;
    }
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const auto equals = output.find('=');
    int left = 0;
    int right = 0;
    int top = 0;
    char comma = 0;
    std::istringstream values(equals == std::string::npos ? "" : output.substr(equals + 1));
    if (!(values >> left >> comma >> right >> comma >> top) || top <= 0) {
        return std::nullopt;
    }
    return top;
}

} // namespace

bool installed(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

std::optional<WindowGeometry> windowGeometry(const std::string& id)
{
    // Not xdotool's getwindowgeometry: under a window manager it counts the frame twice.
    std::string output;
    if (!runTool({"xwininfo", "-id", id}, &output)) {
        return std::nullopt;
    }
    const auto x = labelledValue(output, "Absolute upper-left X");
    const auto y = labelledValue(output, "Absolute upper-left Y");
    const auto width = labelledValue(output, "Width");
    const auto height = labelledValue(output, "Height");
    if (!x || !y || !width || !height) {
        return std::nullopt;
    }
    return WindowGeometry{*x, *y, *width, *height};
}

bool hasWindowState(const std::string& id, const std::string& state)
{
    std::string output;
    return runTool({"xprop", "-id", id, "_NET_WM_STATE"}, &output) && output.find(state) != std::string::npos;
}

bool activateWindow(const std::string& id)
{
    return runTool({"xdotool", "windowactivate", "--sync", id}, nullptr);
}

bool doubleClickTitleBar(const std::string& id)
{
    const auto where = windowGeometry(id);
    const auto top = frameTop(id);
    if (!where || !top) {
        return false;
    }
    const int x = where->x + where->width / 2;
    const int y = where->y - *top / 2;
    return runTool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.3", "click", "--repeat",
                    "2", "--delay", "80", "1"});
}

bool movePointer(int x, int y)
{
    return runTool({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
}

bool resizeWindow(const std::string& id, int width, int height)
{
    return runTool({"xdotool", "windowsize", id, std::to_string(width), std::to_string(height)});
}

OtherWindow::OtherWindow()
{
    // Away from the game's window, so that pictures of the game show the game alone;
    // in the C locale, where it finds its fonts without a warning.
    if (!program.start({"env", "LC_ALL=C", "xmessage", "-geometry", "+800+600", "-name", "valmoret-other", "another program"},
                       platform::system::ChildProcess::Output::Inherited)) {
        return;
    }
    for (int attempt = 0; attempt < 100 && windowId.empty() && !program.exitCode(); ++attempt) {
        std::string found;
        if (runTool({"xdotool", "search", "--classname", "^valmoret-other$"}, &found) && !found.empty()) {
            windowId = found.substr(0, found.find('\n'));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

} // namespace testsupport
