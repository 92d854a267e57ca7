// A private Xvfb: it reports its display number on a pipe and is told to end when the
// thread that started it does (so a crashed or killed test leaves no server behind).
#include "PrivateDisplay.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

PrivateDisplay::PrivateDisplay()
{
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    const std::string fd = std::to_string(fds[1]);
    // -noreset: by default the server starts itself again whenever its last client
    // leaves, and refuses connections meanwhile; the tests' windows come and go, and one
    // made just after another's went would find no X (SDL then falls back to drawing nowhere).
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                          "-nolisten", "tcp", "-noreset", nullptr};
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Quiet: it reports on the display numbers it tried before the free one.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, 2);
        }
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() == parent) {
            execvp("Xvfb", const_cast<char* const*>(argv));
        }
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (pid > 0 && number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return;
    }
    if (pid > 0) {
        server = pid;
        display = ":" + number;
    }
}

PrivateDisplay::~PrivateDisplay()
{
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
}

} // namespace testsupport
