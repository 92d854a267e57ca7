// Spawning the game with an environment of its own, waiting for its window and its
// end, keys through xdotool on its display.
#include "GameProcess.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace testsupport {

namespace {

// Searching backwards from position 0 can match only at the start, so "DISPLAY=:5" counts and
// "MY_DISPLAY=:5" does not.
bool namesADisplay(const std::string& entry)
{
    return entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0;
}

} // namespace

// SIGKILL cannot be caught, so the wait after it does not hang on a game that ignores signals, and
// it leaves no zombie. An ended game is already reaped, and its process number may belong to
// another process by now.
GameProcess::~GameProcess()
{
    if (pid != 0 && !ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool GameProcess::start(const std::vector<std::string>& settings)
{
    if (!display.started()) {
        return false;
    }
    std::vector<std::string> entries(settings);
    entries.push_back("DISPLAY=" + display.name());
    return spawn(entries, true);
}

bool GameProcess::startWithoutDisplay()
{
    return spawn({}, false);
}

// The caller's entries stay in front of the inherited ones, as a lookup takes the first entry of a
// name: with "DISPLAY=:7" passed in and "DISPLAY=:0" inherited, the game sees :7.
bool GameProcess::spawn(std::vector<std::string> entries, bool keepDisplays)
{
    for (char** e = environ; *e != nullptr; ++e) {
        if (keepDisplays || !namesADisplay(*e)) {
            entries.emplace_back(*e);
        }
    }
    // The pointers are taken only once the list is complete, since a growing vector moves its
    // strings and would leave them dangling.
    std::vector<char*> env;
    for (std::string& e : entries) {
        env.push_back(e.data());
    }
    env.push_back(nullptr);
    program = std::string(VALMORET_BINARY_DIR) + "/game";
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, folder.file("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // posix_spawn returns an error number rather than -1, so only 0 means success.
    const bool spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return spawned;
}

bool GameProcess::waitForWindow()
{
    for (int i = 0; i < 100 && !ended; ++i) {
        if (std::system((onDisplay() + "xdotool search --name '^Valmoret$' >/dev/null 2>&1").c_str()) == 0) {
            return true;
        }
        // Notices a game that ended early, which stops the loop before its 100 rounds are up.
        poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// A key that ends the game fails on its release (the window is gone by then), so a
// failure after which the game ends counts as delivered; another one is tried again
// for a while.
bool GameProcess::press(const std::string& key)
{
    // One xdotool call does it all: --sync waits until the window has the focus, and only then is
    // the key sent.
    const std::string command = onDisplay() + "xdotool search --name '^Valmoret$' windowfocus --sync key " + key;
    for (int attempt = 0; attempt < 20 && !ended; ++attempt) {
        if (std::system(command.c_str()) == 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (poll()) {
            return true;
        }
    }
    return false;
}

pid_t GameProcess::windowProcess() const
{
    const std::string command = onDisplay() + "xdotool search --name '^Valmoret$' getwindowpid 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return 0;
    }
    // With no window found there is no number to read, and the result is 0.
    long id = 0;
    const bool read = std::fscanf(pipe, "%ld", &id) == 1;
    pclose(pipe);
    return read ? static_cast<pid_t>(id) : 0;
}

std::vector<pid_t> GameProcess::childProcesses() const
{
    std::vector<pid_t> children;
    std::error_code error;
    // Linux lists children per thread, so the lists of all the game's threads are gathered. The
    // error code keeps a process that is already gone from throwing here.
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream list(task.path() / "children");
        for (long child = 0; list >> child;) {
            children.push_back(static_cast<pid_t>(child));
        }
    }
    return children;
}

void GameProcess::signal(int number) const
{
    if (pid != 0 && !ended) {
        kill(pid, number);
    }
}

int GameProcess::exitCode()
{
    for (int i = 0; i < 100 && !ended; ++i) {
        if (!poll()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    // The status means something only after the end was seen. A game killed by a signal and one
    // still running after the wait both give -1.
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string GameProcess::errorOutput() const
{
    return folder.read("stderr.txt");
}

bool GameProcess::poll()
{
    // Once the end is seen, waitpid is not called again: the process is reaped by then, and status
    // keeps what the first successful call stored. WNOHANG makes the call return 0 at once while
    // the game runs.
    ended = ended || (pid != 0 && waitpid(pid, &status, WNOHANG) == pid);
    return ended;
}

} // namespace testsupport
