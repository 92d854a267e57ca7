// Every block from new is counted by its usable size while it lives; an open budget
// sets the ceiling that count may reach.
#include "tests/fuzz/DecoderMemoryLimit.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Counts blocks whether or not a budget is open, so a budget that opens later starts from the true
// total.
std::atomic<std::size_t> held{0};
std::atomic<std::size_t> ceiling{0}; // 0: no budget open

// The one way in for the forms of new below: it checks the ceiling, takes the block, then counts
// it. A refused or failed request leaves the count as it was.
void* allocate(std::size_t size, std::size_t alignment)
{
    const std::size_t limit = ceiling.load(std::memory_order_relaxed);
    // Testing size > limit first keeps limit - size from wrapping below zero. With a limit of 1000
    // and a request of 300, the request fails once more than 700 is held.
    if (limit != 0 && (size > limit || held.load(std::memory_order_relaxed) > limit - size))
        throw std::bad_alloc();
    // malloc may answer a zero size with null, which would be taken below for a failure.
    const std::size_t bytes = size == 0 ? 1 : size;
    // The size is rounded up to a multiple of the alignment for aligned_alloc: 100 bytes at
    // alignment 64 become 128.
    void* block = alignment <= alignof(std::max_align_t)
                      ? std::malloc(bytes)
                      : std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
    if (block == nullptr)
        throw std::bad_alloc();
    // The usable size, not the requested one, because release gets only the pointer and must
    // subtract the same amount.
    held.fetch_add(malloc_usable_size(block), std::memory_order_relaxed);
    return block;
}

// The nothrow forms report a refusal as null; an exception leaving a noexcept function would end
// the process.
void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept
{
    try {
        return allocate(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void release(void* block) noexcept
{
    if (block == nullptr)
        return;
    // The size must be read before the block is freed.
    held.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

constexpr std::size_t PLAIN = alignof(std::max_align_t);

} // namespace

namespace fuzz {

// The ceiling is relative to what is held now: 5000 held and a headroom of 1000 give 6000. There
// is one ceiling for the process, so budgets must not overlap: a second replaces the first's, and
// whichever ends first lifts it.
DecoderMemoryBudget::DecoderMemoryBudget(std::size_t headroom) { ceiling.store(held.load() + headroom); }

DecoderMemoryBudget::~DecoderMemoryBudget() { ceiling.store(0); }

} // namespace fuzz

void* operator new(std::size_t size) { return allocate(size, PLAIN); }
void* operator new[](std::size_t size) { return allocate(size, PLAIN); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size, PLAIN); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size, PLAIN); }
void* operator new(std::size_t size, std::align_val_t a) { return allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocate(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, static_cast<std::size_t>(a));
}

void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
// The size passed in is not needed, as release measures the block itself.
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }
