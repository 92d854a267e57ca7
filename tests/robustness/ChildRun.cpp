// The forked child: a pipe carries its text back, poll waits with the limit, and a
// child still running at the limit is killed and reaped.
#include "robustness/ChildRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace test {

namespace {

// Runs the body in a forked child while the parent drains a pipe, then collects the exit status.
// Reading comes before waiting because a report larger than the pipe holds would block the child
// in write, and it would never reach its exit. End of file on the pipe moves the parent on to
// waitpid, and one deadline covers both phases. ChildOutcome gathers the report and the way the
// child ended.
void writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return;
        }
        done += static_cast<std::size_t>(put);
    }
}

[[noreturn]] void runChild(const ChildRun::Body& body, int fd)
{
    int exitCode = 0;
    const std::string report = body(exitCode);
    writeAll(fd, report);
    ::close(fd);
    // _exit does not flush stdio, so output the body left in its buffers would be lost without
    // this.
    std::fflush(nullptr);
    _exit(exitCode);
}

// Reads until the child closes its end or the deadline passes; false at the deadline.
bool readUntilClosed(int fd, std::chrono::steady_clock::time_point deadline, std::string& out)
{
    char buffer[4096];
    for (;;) {
        using std::chrono::milliseconds;
        // Worked out anew each round, so the limit holds for the whole report and not for each
        // piece of it. Rounding down means that 0.4 ms left counts as 0 and ends the reading.
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd watch{fd, POLLIN, 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            return false;
        }
        if (ready < 0) {
            return true; // nothing more can be read
        }
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // A read of 0 is end of file, which comes only once no write end is open; that is why run
        // closes the parent's copy first.
        if (got <= 0) {
            return true;
        }
        out.append(buffer, static_cast<std::size_t>(got));
    }
}

// Waits for the child to end by the deadline; kills it when it does not.
void reap(pid_t child, std::chrono::steady_clock::time_point deadline, ChildOutcome& outcome)
{
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            outcome.timedOut = true;
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return;
        }
        ::usleep(2000);
    }
    if (WIFEXITED(status)) {
        outcome.exited = true;
        outcome.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
}

} // namespace

std::string ChildOutcome::describe() const
{
    // Tested first: a child killed at the limit can also have SIGKILL recorded as its signal.
    if (timedOut) {
        return "still running at the time limit (killed)";
    }
    if (exited) {
        return "exited with code " + std::to_string(exitCode);
    }
    if (signal != 0) {
        return "ended by signal " + std::to_string(signal);
    }
    return "ended in an unknown way";
}

ChildOutcome ChildRun::run(const Body& body, std::chrono::seconds limit)
{
    ChildOutcome outcome;
    int fds[2] = {-1, -1};
    if (::pipe(fds) != 0) {
        return outcome;
    }
    // Text still buffered here would be copied into the child and printed a second time by its own
    // flush.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return outcome;
    }
    if (child == 0) {
        ::close(fds[0]);
        runChild(body, fds[1]);
    }
    ::close(fds[1]);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    if (!readUntilClosed(fds[0], deadline, outcome.report)) {
        outcome.timedOut = true;
        ::kill(child, SIGKILL);
    }
    ::close(fds[0]);
    // After a timeout the deadline is now, so reap waits no further: it collects the killed child
    // at once or kills it again and blocks until it is gone.
    reap(child, outcome.timedOut ? std::chrono::steady_clock::now() : deadline, outcome);
    return outcome;
}

} // namespace test
