/*
 * Sends or receives an exact number of bytes over a socket before an absolute deadline. Both
 * directions share one loop that waits in poll, moves what it can and repeats; on failure part of
 * the bytes may already have moved.
 */
#include "platform/assimp/SocketBytes.h"

#include <poll.h>
#include <sys/socket.h>
#include <time.h>

#include <cerrno>

namespace platform::real::socketbytes {

namespace {

// Moves size bytes through fd, out (POLLOUT) or in (POLLIN).
bool transferAll(int fd, char* bytes, std::size_t size, short direction, std::int64_t deadline)
{
    while (size > 0) {
        if (!waitReady(fd, direction, deadline))
            return false;
        // Readiness promises only some bytes, so MSG_DONTWAIT keeps a large send from blocking
        // past the deadline; MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
        const ssize_t n = direction == POLLOUT ? send(fd, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT)
                                               : recv(fd, bytes, size, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // recv gives 0 when the peer has closed, so the rest can no longer come.
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::int64_t nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool waitReady(int fd, short events, std::int64_t deadline)
{
    for (;;) {
        // Worked out again after each interruption, so signals cannot stretch the wait; -1 makes
        // poll wait without limit.
        const std::int64_t left = deadline == NO_DEADLINE ? -1 : deadline - nowMs();
        if (deadline != NO_DEADLINE && left <= 0)
            return false;
        pollfd ready{fd, events, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left));
        if (polled < 0 && errno == EINTR)
            continue;
        return polled > 0;
    }
}

bool sendAll(int fd, const void* data, std::size_t size, std::int64_t deadline)
{
    // send only reads the bytes.
    return transferAll(fd, const_cast<char*>(static_cast<const char*>(data)), size, POLLOUT, deadline);
}

bool receiveAll(int fd, void* data, std::size_t size, std::int64_t deadline)
{
    return transferAll(fd, static_cast<char*>(data), size, POLLIN, deadline);
}

} // namespace platform::real::socketbytes
