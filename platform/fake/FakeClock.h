// The test clock: time moves only when told, or by a fixed step at every read,
// and sleeping moves it by the time slept.
#pragma once

#include "platform/clock/Clock.h"

#include <cstdint>
#include <vector>

namespace platform::fake {

class FakeClock final : public clock::Clock {
public:
    bool queryPerformanceFrequency(std::int64_t& frequency) override;
    bool queryPerformanceCounter(std::int64_t& counter) override;
    std::uint32_t tickCount() override;
    void sleep(std::uint32_t milliseconds) override;
    void sleepMicroseconds(std::uint32_t microseconds) override;

    // --- scripting and inspection ---

    static constexpr std::int64_t FREQUENCY = 1'000'000; // counts per second

    // Without a counter the loop falls back to the tick count.
    void setCounterAvailable(bool available) { counterAvailable = available; }
    // Moves time on by seconds (counter and tick count alike).
    void advance(double seconds);
    // After every counter read (or tick-count read) time moves on by this much.
    void setStepPerRead(double seconds) { stepPerRead = seconds; }
    void setTickCount(std::uint32_t ticks) { tickOffset = ticks - currentTicks(); }

    std::int64_t counter() const { return now; }
    const std::vector<std::uint32_t>& sleeps() const { return slept; }
    const std::vector<std::uint32_t>& shortSleeps() const { return sleptMicroseconds; }

private:
    std::uint32_t currentTicks() const;

    bool counterAvailable = true;
    std::int64_t now = 0;
    std::uint32_t tickOffset = 0;
    double stepPerRead = 0.0;
    std::vector<std::uint32_t> slept;
    std::vector<std::uint32_t> sleptMicroseconds;
};

FakeClock& fakeClock();

} // namespace platform::fake
