// A private Xvfb per test process: it reports its display number on a pipe and
// terminates by itself once its clients are gone.
#include "PrivateDisplay.h"

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

bool usePrivateDisplay(int* server)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                          server == nullptr ? "-terminate" : nullptr, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    close(fds[1]);
    std::string number;
    char c = 0;
    while (spawned == 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (spawned != 0 || number.empty()) {
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    if (server != nullptr) {
        *server = pid;
    }
    return true;
}

} // namespace testsupport
