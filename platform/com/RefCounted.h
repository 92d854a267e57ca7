// Intrusive reference count for the objects whose references the game counts
// (textures, filters, graphs): a new object holds one reference, its creator's.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform::com {

class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    // Takes one more reference; returns the new count.
    std::uint32_t addRef() { return referenceCount.fetch_add(1, std::memory_order_relaxed) + 1; }

    // Gives one reference back; the last one destroys the object. Returns the new count.
    std::uint32_t release()
    {
        const std::uint32_t remaining = referenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (remaining == 0)
            delete this;
        return remaining;
    }

    // The current count, for tests and diagnostics.
    std::uint32_t refCount() const { return referenceCount.load(std::memory_order_acquire); }

protected:
    // Only release() destroys, so a counted object is never deleted from outside.
    virtual ~RefCounted() = default;

private:
    std::atomic<std::uint32_t> referenceCount{1};
};

} // namespace platform::com
