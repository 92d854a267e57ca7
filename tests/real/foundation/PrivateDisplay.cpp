// A private Xvfb: it reports its display number on a pipe and is told to end when the
// thread that started it does (so a crashed or killed test leaves no server behind).
// A window manager on it is such a child too, ready once it marks the root window.
#include "PrivateDisplay.h"

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {

// Forks and runs the program, quiet, on the display when one is given; the child ends
// with the thread that started it. `parentEnd`, when not -1, is closed in the child.
pid_t startQuietChild(const std::vector<const char*>& argv, const std::string& onDisplay, int parentEnd)
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    if (parentEnd >= 0) {
        close(parentEnd);
    }
    // Quiet: Xvfb reports on the display numbers it tried before the free one, a
    // window manager on the themes and fonts it misses.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        dup2(quiet, 1);
        dup2(quiet, 2);
    }
    if (!onDisplay.empty()) {
        setenv("DISPLAY", onDisplay.c_str(), 1);
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == parent) {
        execvp(argv[0], const_cast<char* const*>(argv.data()));
    }
    _exit(127);
}

void endChild(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// An EWMH window manager names its check window on the root once it manages the screen.
bool windowManagerMarksTheRoot(xcb_connection_t* client)
{
    static const char NAME[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(client, xcb_intern_atom(client, 1, sizeof NAME - 1, NAME), nullptr);
    const xcb_atom_t check = atom != nullptr ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(atom);
    if (check == XCB_ATOM_NONE) {
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(client)).data->root;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        client, xcb_get_property(client, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool marked = reply != nullptr && xcb_get_property_value_length(reply) == 4;
    free(reply);
    return marked;
}

std::vector<const char*> windowManagerCommand(WindowManager windowManager)
{
    switch (windowManager) {
    case WindowManager::Openbox:
        // Its installed set-up, not the user's own, and no session manager to meet.
        return {"openbox", "--config-file", "/etc/xdg/openbox/rc.xml", "--sm-disable", nullptr};
    case WindowManager::None:
        break;
    }
    return {};
}

} // namespace

PrivateDisplay::PrivateDisplay(WindowManager windowManager)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    const std::string fd = std::to_string(fds[1]);
    // -noreset: by default the server starts itself again whenever its last client
    // leaves, and refuses connections meanwhile; the tests' windows come and go, and one
    // made just after another's went would find no X (SDL then falls back to drawing nowhere).
    const pid_t pid = startQuietChild({"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                                       "tcp", "-noreset", nullptr},
                                      "", fds[0]);
    close(fds[1]);
    std::string number;
    char c = 0;
    while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (pid > 0 && number.empty()) {
        endChild(pid);
        return;
    }
    if (pid > 0) {
        server = pid;
        display = ":" + number;
        startWindowManager(windowManager);
    }
}

void PrivateDisplay::startWindowManager(WindowManager windowManager)
{
    const std::vector<const char*> command = windowManagerCommand(windowManager);
    if (command.empty()) {
        return;
    }
    const pid_t pid = startQuietChild(command, display, -1);
    if (pid <= 0) {
        return;
    }
    xcb_connection_t* client = xcb_connect(display.c_str(), nullptr);
    bool ended = false;
    // Up to 10 s; one that is not installed ends at once.
    for (int attempt = 0; attempt < 200 && !ended && xcb_connection_has_error(client) == 0; ++attempt) {
        if (windowManagerMarksTheRoot(client)) {
            manager = pid;
            break;
        }
        ended = waitpid(pid, nullptr, WNOHANG) == pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    xcb_disconnect(client);
    if (manager == 0 && !ended) {
        endChild(pid);
    }
}

PrivateDisplay::~PrivateDisplay()
{
    stop();
}

void PrivateDisplay::stop()
{
    if (manager > 0) {
        endChild(manager);
        manager = 0;
    }
    if (server > 0) {
        endChild(server);
        server = 0;
    }
}

} // namespace testsupport
