// The real monotonic clock's units and the fake clock's scripting.
#include "platform/clock/Clock.h"
#include "platform/fake/FakeClock.h"

#include <gtest/gtest.h>

namespace {

// Checks two clocks through the same counter calls, which report success as a bool and write their
// value to an argument. The real clock is tested only for its unit and a lower bound, since a
// sleep may run long. The fake one moves just as scripted, so exact values can be expected.
TEST(MonotonicClock, CountsNanosecondsAndNeverGoesBack)
{
    platform::clock::MonotonicClock clock;
    std::int64_t frequency = 0;
    ASSERT_TRUE(clock.queryPerformanceFrequency(frequency));
    EXPECT_EQ(frequency, 1'000'000'000);
    std::int64_t first = 0;
    std::int64_t second = 0;
    ASSERT_TRUE(clock.queryPerformanceCounter(first));
    clock.sleep(1);
    ASSERT_TRUE(clock.queryPerformanceCounter(second));
    EXPECT_GE(second - first, 1'000'000); // slept at least a millisecond
}

TEST(FakeClock, MovesByStepsSleepsAndAdvances)
{
    platform::fake::FakeClock clock;
    std::int64_t c = -1;
    // The step is in seconds and is added after a read: the first read gives 0, the second
    // 250,000, and the counter then stands at 500,000.
    clock.setStepPerRead(0.25);
    ASSERT_TRUE(clock.queryPerformanceCounter(c));
    EXPECT_EQ(c, 0);
    ASSERT_TRUE(clock.queryPerformanceCounter(c));
    EXPECT_EQ(c, 250'000);
    clock.setStepPerRead(0.0);
    clock.sleep(50);
    clock.advance(1.0);
    ASSERT_TRUE(clock.queryPerformanceCounter(c));
    // In microseconds: 500,000 + 50,000 + 1,000,000. The tick count shows the same time in
    // milliseconds.
    EXPECT_EQ(c, 1'550'000); // two steps, the sleep and the advance
    EXPECT_EQ(clock.tickCount(), 1550u);
    EXPECT_EQ(clock.sleeps(), std::vector<std::uint32_t>{50});
    clock.setTickCount(0xFFFFFFFFu);
    EXPECT_EQ(clock.tickCount(), 0xFFFFFFFFu);
    // Two milliseconds on from 0xFFFFFFFF: the first reaches 0, the second 1.
    clock.advance(0.002);
    EXPECT_EQ(clock.tickCount(), 1u); // wraps at 2^32
    clock.setCounterAvailable(false);
    std::int64_t f = 0;
    EXPECT_FALSE(clock.queryPerformanceFrequency(f));
    EXPECT_FALSE(clock.queryPerformanceCounter(c));
}

} // namespace
