// fork and exec with an argument vector: the child gets a process group of its own,
// default signal handling, no input, a pipe for its output when asked, and dies with
// the program unless detached.
#include "platform/system/Spawn.h"

#include "platform/system/ParentDeath.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace platform::system {

namespace {

// What the child does between fork and exec.
struct ChildSetup {
    char* const* argv = nullptr;
    pid_t parent = 0;
    bool diesWithProgram = true;
    int output = -1; // the pipe's end for its standard output; -1 keeps the program's
    bool discardErrors = false;
    int report = -1; // close-on-exec: what the child writes there is the errno of a failed exec
};

void openAs(int target, const char* path, int flags)
{
    const int fd = open(path, flags);
    if (fd >= 0 && fd != target) {
        dup2(fd, target);
        close(fd);
    }
}

// Only async-signal-safe calls: the program's other threads may hold any lock at the fork.
[[noreturn]] void becomeChild(const ChildSetup& setup)
{
    if (setup.diesWithProgram) {
        dieWithParent(setup.parent);
    }
    setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &byDefault, nullptr);
    openAs(STDIN_FILENO, "/dev/null", O_RDONLY);
    if (setup.output >= 0) {
        dup2(setup.output, STDOUT_FILENO); // the copy stays open across exec, the original does not
    }
    if (setup.discardErrors) {
        openAs(STDERR_FILENO, "/dev/null", O_WRONLY);
    }
    execvp(setup.argv[0], setup.argv);
    const int error = errno;
    [[maybe_unused]] const ssize_t told = write(setup.report, &error, sizeof error);
    _exit(127);
}

// True once the child has run its program; false when the exec failed.
bool execSucceeded(int report)
{
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(report, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == 0;
}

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

void reap(pid_t pid)
{
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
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

bool ChildProcess::start(const std::vector<std::string>& arguments, Output output, Errors errors)
{
    return launch(arguments, output, errors, true);
}

bool ChildProcess::launch(const std::vector<std::string>& arguments, Output output, Errors errors,
                          bool diesWithProgram)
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

    int report[2] = {-1, -1};
    int pipeFds[2] = {-1, -1};
    if (pipe2(report, O_CLOEXEC) != 0 || (output == Output::Captured && pipe2(pipeFds, O_CLOEXEC) != 0)) {
        closeFd(report[0]);
        closeFd(report[1]);
        return false;
    }
    const ChildSetup setup{argv.data(), getpid(), diesWithProgram, pipeFds[1], errors == Errors::Discarded,
                           report[1]};
    const pid_t pid = fork();
    if (pid == 0) {
        becomeChild(setup);
    }
    closeFd(report[1]);
    closeFd(pipeFds[1]);
    const bool running = pid > 0 && execSucceeded(report[0]);
    closeFd(report[0]);
    if (!running) {
        if (pid > 0) {
            reap(pid);
        }
        closeFd(pipeFds[0]);
        return false;
    }
    child = pid;
    code.reset();
    outputFd = pipeFds[0];
    if (outputFd >= 0) {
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
    if (!child.launch(arguments, ChildProcess::Output::Inherited, ChildProcess::Errors::Inherited, false)) {
        return false;
    }
    child.detach();
    return true;
}

} // namespace platform::system
