// The position of a source that the mixer pulls: the game thread asks for seeks
// and reads the position, the audio thread applies the seeks and advances it.
// Neither waits for the other.
#pragma once

#include "platform/media/MediaType.h"

#include <atomic>
#include <cstdint>

namespace platform::media {

class PullPosition {
public:
    explicit PullPosition(int sampleRate) : rate(sampleRate) {}

    // Game thread.
    void requestSeek(ReferenceTime target)
    {
        seekTarget.store(target, std::memory_order_relaxed);
        seekGeneration.fetch_add(1, std::memory_order_release);
    }
    ReferenceTime position() const
    {
        const std::uint64_t wanted = seekGeneration.load(std::memory_order_acquire);
        if (publishedGeneration.load(std::memory_order_acquire) != wanted)
            return seekTarget.load(std::memory_order_relaxed);
        return published.load(std::memory_order_relaxed);
    }

    // Audio thread: a seek asked for since the last call, if any.
    bool takeSeek(ReferenceTime& target)
    {
        const std::uint64_t wanted = seekGeneration.load(std::memory_order_acquire);
        if (wanted == appliedGeneration)
            return false;
        appliedGeneration = wanted;
        target = seekTarget.load(std::memory_order_relaxed);
        origin = target;
        frames = 0;
        return true;
    }
    // Audio thread: the frame, counted from the last seek, at which `time` falls.
    std::uint64_t frameOf(ReferenceTime time) const
    {
        if (time <= origin)
            return 0;
        return static_cast<std::uint64_t>((time - origin) * rate / UNITS_PER_SECOND);
    }
    std::uint64_t framesDone() const { return frames; }
    void advance(std::uint64_t count)
    {
        frames += count;
        published.store(origin + static_cast<ReferenceTime>(frames * UNITS_PER_SECOND / rate),
                        std::memory_order_relaxed);
        publishedGeneration.store(appliedGeneration, std::memory_order_release);
    }

private:
    std::int64_t rate;
    std::atomic<ReferenceTime> seekTarget{0};
    std::atomic<std::uint64_t> seekGeneration{0};
    std::atomic<ReferenceTime> published{0};
    std::atomic<std::uint64_t> publishedGeneration{0};
    // Audio thread only.
    std::uint64_t appliedGeneration = 0;
    ReferenceTime origin = 0;
    std::uint64_t frames = 0;
};

} // namespace platform::media
