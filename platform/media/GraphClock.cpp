// The monotonic clock in the graph's 100 ns units.
#include "platform/media/GraphClock.h"

#include <chrono>

namespace platform::media {

ReferenceTime SystemGraphClock::now() const
{
    using Ticks = std::chrono::duration<ReferenceTime, std::ratio<1, UNITS_PER_SECOND>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace platform::media
