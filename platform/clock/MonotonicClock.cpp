// The real clock on CLOCK_MONOTONIC, which never jumps with the wall clock.
#include "platform/clock/Clock.h"

#include <cerrno>
#include <ctime>

namespace platform::clock {

namespace {

constexpr std::int64_t NANOSECONDS = 1'000'000'000;

std::int64_t nowNanoseconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * NANOSECONDS + t.tv_nsec;
}

void sleepFor(timespec left)
{
    // A signal cuts the sleep short; sleep on for what is left.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

} // namespace

bool MonotonicClock::queryPerformanceFrequency(std::int64_t& frequency)
{
    frequency = NANOSECONDS;
    return true;
}

bool MonotonicClock::queryPerformanceCounter(std::int64_t& counter)
{
    counter = nowNanoseconds();
    return true;
}

std::uint32_t MonotonicClock::tickCount()
{
    return static_cast<std::uint32_t>(nowNanoseconds() / 1'000'000);
}

void MonotonicClock::sleep(std::uint32_t milliseconds)
{
    sleepFor(timespec{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1'000'000});
}

void MonotonicClock::sleepMicroseconds(std::uint32_t microseconds)
{
    sleepFor(timespec{static_cast<time_t>(microseconds / 1'000'000), static_cast<long>(microseconds % 1'000'000) * 1000});
}

} // namespace platform::clock
