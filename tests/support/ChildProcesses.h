// Helpers for tests that start helper programs: stand-in tools written as shell
// scripts, the arguments they were given, and whether a process has ended.
#pragma once

#include "support/ScratchFolder.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace test {

// Writes an executable /bin/sh script `name` into the folder: it records its
// arguments (each ended by a zero byte) in `name`.args, then runs `body`.
inline void writeStandInTool(const ScratchFolder& folder, const std::string& name, const std::string& body)
{
    folder.write(name, "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + folder.file(name + ".args") + "'\n" + body);
    chmod(folder.file(name).c_str(), 0755);
}

// The arguments a stand-in tool recorded (without its own name); empty when it never ran.
inline std::vector<std::string> recordedArguments(const ScratchFolder& folder, const std::string& name)
{
    const std::string bytes = folder.read(name + ".args");
    std::vector<std::string> arguments;
    std::string::size_type start = 0;
    for (std::string::size_type end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', start)) {
        arguments.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

// True once the process is gone or only its exit status is left (a zombie).
inline bool processEnded(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return true;
    }
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// Waits (without asserting on time) for the process to end, up to a generous limit.
inline bool processEndsSoon(pid_t pid)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!processEnded(pid)) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The process ids a stand-in wrote into a file, one a line.
inline std::vector<pid_t> recordedPids(const ScratchFolder& folder, const std::string& name)
{
    std::istringstream lines(folder.read(name));
    std::vector<pid_t> pids;
    for (long pid = 0; lines >> pid;) {
        pids.push_back(static_cast<pid_t>(pid));
    }
    return pids;
}

// Ends processes a test started, should the code under test have left them.
inline void killLeftOver(const std::vector<pid_t>& pids)
{
    for (pid_t pid : pids) {
        if (pid > 1 && !processEnded(pid)) {
            kill(pid, SIGKILL);
        }
    }
}

} // namespace test
