// Whole messages over a stream socket, each transfer bounded by a deadline.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::real::socketbytes {

// A deadline that never comes: the side that waits for its peer for good.
constexpr std::int64_t NO_DEADLINE = -1;

// The monotonic clock in milliseconds, which deadlines are given in.
std::int64_t nowMs();

// Waits until fd is ready for events (poll's); false on the deadline or an error.
bool waitReady(int fd, short events, std::int64_t deadline);

// All size bytes through fd; false on the deadline, an error, or the other side gone
// before all of them passed.
bool sendAll(int fd, const void* data, std::size_t size, std::int64_t deadline);
bool receiveAll(int fd, void* data, std::size_t size, std::int64_t deadline);

} // namespace platform::real::socketbytes
