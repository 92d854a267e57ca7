// The scripted clock for tests.
#include "platform/fake/FakeClock.h"

#include "platform/Service.h"

#include <cmath>

namespace platform::fake {

bool FakeClock::queryPerformanceFrequency(std::int64_t& frequency)
{
    if (!counterAvailable) {
        return false;
    }
    frequency = FREQUENCY;
    return true;
}

bool FakeClock::queryPerformanceCounter(std::int64_t& value)
{
    if (!counterAvailable) {
        return false;
    }
    // The caller gets the time before the step; stepPerRead shows only from the next read on.
    value = now;
    advance(stepPerRead);
    return true;
}

std::uint32_t FakeClock::currentTicks() const
{
    return static_cast<std::uint32_t>(now / (FREQUENCY / 1000));
}

std::uint32_t FakeClock::tickCount()
{
    // The sum is kept to 32 bits, so 10 ticks with an offset of 0xFFFFFFFA read as 4.
    const std::uint32_t ticks = currentTicks() + tickOffset;
    advance(stepPerRead);
    return ticks;
}

void FakeClock::sleep(std::uint32_t milliseconds)
{
    slept.push_back(milliseconds);
    now += static_cast<std::int64_t>(milliseconds) * (FREQUENCY / 1000);
}

void FakeClock::sleepMicroseconds(std::uint32_t microseconds)
{
    sleptMicroseconds.push_back(microseconds);
    // The division comes first, so FREQUENCY must be a multiple of 1,000,000 or part of the sleep
    // is lost.
    now += static_cast<std::int64_t>(microseconds) * (FREQUENCY / 1'000'000);
}

void FakeClock::advance(double seconds)
{
    // Rounds to the nearest count, so a step under half a count leaves the time unchanged.
    now += std::llround(seconds * static_cast<double>(FREQUENCY));
}

FakeClock& fakeClock()
{
    return static_cast<FakeClock&>(Service<clock::Clock>::get());
}

} // namespace platform::fake
