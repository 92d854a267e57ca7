// fork, a pipe for the answer, a deadline, and the child reaped on every path. The child
// ends with _exit so that none of the parent's exit handlers or buffers run twice.
#include "platform/assimp/IsolatedCall.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform::real {

namespace {

// The last byte a successful child writes, after its answer.
constexpr char SUCCESS_MARK = 'K';

std::int64_t nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

[[noreturn]] void runChild(const std::function<bool(std::string&)>& work, int output)
{
    // A crash here is expected of damaged input: it leaves no core file behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::string bytes;
    bool ok = false;
    try {
        ok = work(bytes);
    } catch (...) {
        ok = false;
    }
    if (ok) {
        bytes.push_back(SUCCESS_MARK);
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = write(output, bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                _exit(1);
            written += static_cast<std::size_t>(n);
        }
    }
    _exit(ok ? 0 : 1);
}

// Reads until the child closes its end or the deadline passes; false on the deadline.
bool readAnswer(int input, std::int64_t deadline, std::string& bytes)
{
    char buffer[65536];
    for (;;) {
        const std::int64_t left = deadline - nowMs();
        if (left <= 0)
            return false;
        pollfd ready{input, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return false;
        const ssize_t n = read(input, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

bool runIsolated(const std::function<bool(std::string& bytes)>& work, int timeoutMs, std::string& result)
{
    result.clear();
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        runChild(work, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    std::string bytes;
    const bool finished = readAnswer(pipeEnds[0], nowMs() + timeoutMs, bytes);
    close(pipeEnds[0]);
    if (!finished)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!finished || bytes.empty() || bytes.back() != SUCCESS_MARK)
        return false;
    bytes.pop_back();
    result = std::move(bytes);
    return true;
}

} // namespace platform::real
