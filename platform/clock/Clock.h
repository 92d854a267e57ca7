// Time as the main loop reads it: a high-resolution counter with its frequency,
// a millisecond tick count, and sleeping.
#pragma once

#include <cstdint>

namespace platform::clock {

class Clock {
public:
    virtual ~Clock() = default;

    // Counts per second of the counter; false when there is no counter.
    virtual bool queryPerformanceFrequency(std::int64_t& frequency) = 0;
    // The counter now; false when there is no counter.
    virtual bool queryPerformanceCounter(std::int64_t& counter) = 0;
    // Milliseconds since some start, wrapping at 2^32.
    virtual std::uint32_t tickCount() = 0;
    virtual void sleep(std::uint32_t milliseconds) = 0;
    virtual void sleepMicroseconds(std::uint32_t microseconds) = 0;
};

// The real clock: the system's monotonic clock in nanoseconds.
class MonotonicClock final : public Clock {
public:
    bool queryPerformanceFrequency(std::int64_t& frequency) override;
    bool queryPerformanceCounter(std::int64_t& counter) override;
    std::uint32_t tickCount() override;
    void sleep(std::uint32_t milliseconds) override;
    void sleepMicroseconds(std::uint32_t microseconds) override;
};

} // namespace platform::clock
