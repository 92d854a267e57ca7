// One buffer of media data travelling downstream on a streaming thread, with its
// stream times.
#pragma once

#include "platform/media/MediaType.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::media {

class MediaSample {
public:
    std::uint8_t* pointer() { return buffer.data(); }
    const std::uint8_t* pointer() const { return buffer.data(); }
    std::size_t size() const { return buffer.size(); }

    // Stream times of the sample (relative to the graph's start), when it has them.
    void setTimes(ReferenceTime startTime, ReferenceTime stopTime)
    {
        start = startTime;
        stop = stopTime;
        timed = true;
    }
    bool hasTimes() const { return timed; }
    ReferenceTime startTime() const { return start; }
    ReferenceTime stopTime() const { return stop; }

    std::vector<std::uint8_t> buffer;
    // Backend data passed between two filters of the same backend (a decoded frame,
    // a coded packet) instead of bytes; empty otherwise.
    std::shared_ptr<void> payload;
    bool discontinuity = false;

private:
    ReferenceTime start = 0;
    ReferenceTime stop = 0;
    bool timed = false;
};

} // namespace platform::media
