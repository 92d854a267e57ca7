// Runs a desktop tool (xdotool, xwd) to its end without a shell and hands back what
// it printed.
#pragma once

#include "platform/system/Spawn.h"

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

// Starts arguments[0] from PATH and waits for it (up to 20 s; it is killed past
// that); true when it ended with code 0. Its output goes into `output` when given.
inline bool runTool(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    using namespace std::chrono;
    platform::system::ChildProcess tool;
    using Output = platform::system::ChildProcess::Output;
    if (!tool.start(arguments, output != nullptr ? Output::Captured : Output::Inherited)) {
        return false;
    }
    const auto deadline = steady_clock::now() + seconds(20);
    std::string ignored;
    std::string& text = output != nullptr ? *output : ignored;
    while (output != nullptr && tool.readOutput(text, milliseconds(50))) {
        if (steady_clock::now() > deadline) {
            return false; // the ChildProcess ends it
        }
    }
    const auto code = tool.waitForExit(duration_cast<milliseconds>(deadline - steady_clock::now()));
    return code && *code == 0;
}

} // namespace testsupport
