// The reference clock a graph runs against, in 100 ns units. Tests give a graph a
// clock of their own to step time by hand.
#pragma once

#include "platform/media/MediaType.h"

#include <atomic>

namespace platform::media {

class GraphClock {
public:
    virtual ~GraphClock() = default;
    virtual ReferenceTime now() const = 0;
};

// The monotonic system clock.
class SystemGraphClock final : public GraphClock {
public:
    ReferenceTime now() const override;
};

// A clock that only moves when told.
class ManualGraphClock final : public GraphClock {
public:
    ReferenceTime now() const override { return time.load(); }
    void advance(ReferenceTime by) { time.fetch_add(by); }
    void set(ReferenceTime to) { time.store(to); }

private:
    std::atomic<ReferenceTime> time{0};
};

} // namespace platform::media
