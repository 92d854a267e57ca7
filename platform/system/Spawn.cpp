// posix_spawnp with an argument vector: the child gets a process group of its own,
// default signal handling, no input, and a pipe for its output when asked.
#include "platform/system/Spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace platform::system {

namespace {

// Owns the attributes and file actions of one posix_spawnp call.
class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        // An ignored signal stays ignored across exec, so without this a parent that ignores
        // SIGPIPE would pass that on to the child.
        sigaddset(&defaults, SIGPIPE);
        // The signal mask is inherited as well; the empty set keeps signals blocked in the calling
        // thread from staying blocked in the child.
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        // Group 0 makes a new group whose id is the child's own pid, which kill() relies on when
        // it signals the negative pid.
        posix_spawnattr_setpgroup(&attributes, 0);
        // The mask, default set and group above take effect only when their flags are named here.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawnattr_t attributes{};
    posix_spawn_file_actions_t actions{};
};

void closeFd(int& fd)
{
    if (fd >= 0) {
        close(fd);
        // Marking the descriptor closed makes a repeated call harmless; otherwise it could close
        // an unrelated file that got the same number.
        fd = -1;
    }
}

int codeOf(int status)
{
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    // A child ended by SIGKILL (9) gives 137, the number a shell would report.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

} // namespace

ChildProcess::~ChildProcess()
{
    // After detach() the pid is -1, so started() is false and the child is left running.
    if (started() && !code) {
        kill();
    }
    closeOutput();
}

bool ChildProcess::start(const std::vector<std::string>& arguments, Output output)
{
    if (arguments.empty() || started()) {
        return false;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    SpawnSetup setup;
    int pipeFds[2] = {-1, -1};
    if (output == Output::Captured) {
        if (pipe2(pipeFds, O_CLOEXEC) != 0) {
            return false;
        }
        // dup2 leaves the child's copy without close-on-exec; both originals close at exec.
        posix_spawn_file_actions_adddup2(&setup.actions, pipeFds[1], STDOUT_FILENO);
    }
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
    // The parent has to drop its write end, or the read end would never see the end of the output.
    // Without capture both descriptors are -1 and nothing is closed.
    closeFd(pipeFds[1]);
    if (failed != 0) {
        closeFd(pipeFds[0]);
        return false;
    }
    child = pid;
    // An object whose child was detached can start again, so a code kept from the earlier child
    // must not pass for the new one's.
    code.reset();
    outputFd = pipeFds[0];
    if (outputFd >= 0) {
        // Non-blocking, so that readOutput can drain the pipe until EAGAIN instead of hanging on
        // an empty pipe while the child still runs.
        fcntl(outputFd, F_SETFL, fcntl(outputFd, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

bool ChildProcess::readOutput(std::string& out, std::chrono::milliseconds wait)
{
    if (outputFd < 0) {
        return false;
    }
    pollfd watched{outputFd, POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>(wait.count())) <= 0) {
        return true; // nothing yet (or a signal came): ask again
    }
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(outputFd, chunk, sizeof chunk);
        if (got > 0) {
            out.append(chunk, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            return true;
        }
        closeOutput(); // the end, or an error that ends it just the same
        return false;
    }
}

std::optional<int> ChildProcess::exitCode()
{
    // Once the child is reaped its pid may be given to another process, so the stored code answers
    // and waitpid is not called again.
    if (code || !started()) {
        return code;
    }
    int status = 0;
    pid_t reaped = 0;
    do {
        // With WNOHANG the result is 0 while the child runs; neither branch below then applies and
        // code stays empty.
        reaped = waitpid(child, &status, WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == child) {
        code = codeOf(status);
    } else if (reaped < 0) {
        code = -1; // someone else reaped it: it has ended all the same
    }
    return code;
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The child is asked before the clock, so even a zero timeout checks once, and an exit during
    // the last sleep is still noticed.
    while (!exitCode() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return code;
}

void ChildProcess::kill()
{
    if (!started() || code) {
        return;
    }
    // Its group id is its own pid while it has not been reaped.
    ::kill(-child, SIGKILL);
    ::kill(child, SIGKILL);
    int status = 0;
    pid_t reaped = 0;
    do {
        reaped = waitpid(child, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    code = reaped == child ? codeOf(status) : -1;
}

void ChildProcess::detach()
{
    closeOutput();
    // exitCode() reaps a child that has already ended, so the thread is needed only for one still
    // running.
    if (!started() || exitCode()) {
        child = -1;
        return;
    }
    // The pid is copied into the thread because this object may be destroyed long before the child
    // ends.
    std::thread([pid = child] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    child = -1;
}

void ChildProcess::closeOutput()
{
    closeFd(outputFd);
}

bool spawnDetached(const std::vector<std::string>& arguments)
{
    ChildProcess child;
    if (!child.start(arguments, ChildProcess::Output::Inherited)) {
        return false;
    }
    child.detach();
    return true;
}

} // namespace platform::system
