// Every block from new carries a header before it: its own start, its size as counted
// (the usable size malloc gave) and, when a budget's thread made it while the budget
// was open, its place in the list of the blocks the budget frees when it closes.
#include "tests/fuzz/DecoderMemoryLimit.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {

// Sits directly before the block, so release finds it by stepping back one header, whatever the
// alignment. The alignas makes its size a multiple of the plain alignment, which keeps the block
// behind it aligned.
struct alignas(std::max_align_t) BlockHeader {
    BlockHeader* previous;
    BlockHeader* next;
    void* start;
    std::size_t bytes;
    // Says whether the header is on the list. One that is not has null links, and unlinking it
    // would set budgetBlocks to null and lose the list.
    bool inBudget;
};

constexpr std::size_t PLAIN = alignof(std::max_align_t);

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> ceiling{0}; // 0: no budget open
std::size_t setAsideCeiling = 0;      // the open budget's while it is set aside
// Blocks made by other threads count towards held and meet the ceiling, but are not listed, so
// closing the budget leaves them alone.
thread_local bool budgetThread = false;
// A listed block may be deleted on another thread, so the list needs a lock.
std::mutex listLock;
BlockHeader* budgetBlocks = nullptr;

std::size_t roundUp(std::size_t value, std::size_t step) { return (value + step - 1) / step * step; }

void link(BlockHeader* header)
{
    const std::lock_guard<std::mutex> hold(listLock);
    header->previous = nullptr;
    header->next = budgetBlocks;
    if (budgetBlocks != nullptr)
        budgetBlocks->previous = header;
    budgetBlocks = header;
}

void unlink(BlockHeader* header)
{
    const std::lock_guard<std::mutex> hold(listLock);
    if (header->previous != nullptr)
        header->previous->next = header->next;
    else
        budgetBlocks = header->next;
    if (header->next != nullptr)
        header->next->previous = header->previous;
}

void* allocate(std::size_t size, std::size_t alignment)
{
    const std::size_t limit = ceiling.load(std::memory_order_relaxed);
    // Testing size > limit first keeps limit - size from wrapping. With a limit of 100 and a size
    // of 30, the request fails once held is above 70.
    if (limit != 0 && (size > limit || held.load(std::memory_order_relaxed) > limit - size))
        throw std::bad_alloc();
    const std::size_t step = alignment < PLAIN ? PLAIN : alignment;
    // With a 48-byte header, an alignment of 16 gives an offset of 48; an alignment of 256 gives
    // 256, with the header in bytes 208 to 255. A multiple of step keeps the block aligned.
    const std::size_t offset = roundUp(sizeof(BlockHeader), step);
    if (size > SIZE_MAX / 2 - offset - step)
        throw std::bad_alloc();
    // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding.
    void* start = step == PLAIN ? std::malloc(offset + size) : std::aligned_alloc(step, roundUp(offset + size, step));
    if (start == nullptr)
        throw std::bad_alloc();
    auto* block = static_cast<unsigned char*>(start) + offset;
    auto* header = reinterpret_cast<BlockHeader*>(block) - 1;
    header->start = start;
    // Covers header, padding and malloc's slack. freeBlock subtracts this same number, so a
    // block's share of held goes back exactly.
    header->bytes = malloc_usable_size(start);
    header->inBudget = budgetThread;
    header->previous = header->next = nullptr;
    if (header->inBudget)
        link(header);
    held.fetch_add(header->bytes, std::memory_order_relaxed);
    return block;
}

void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept
{
    try {
        return allocate(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Leaves the list alone and takes no lock, because the budget's destructor calls it with listLock
// already held; calling release there would lock the mutex twice.
void freeBlock(BlockHeader* header) noexcept
{
    held.fetch_sub(header->bytes, std::memory_order_relaxed);
    std::free(header->start);
}

void release(void* block) noexcept
{
    if (block == nullptr)
        return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    if (header->inBudget)
        unlink(header);
    freeBlock(header);
}

} // namespace

namespace fuzz {

DecoderMemoryBudget::DecoderMemoryBudget(std::size_t headroom)
{
    // The ceiling is an absolute total: 10 MiB held and a headroom of 64 MiB give 74 MiB. There is
    // one ceiling and one list, so only one budget may be open at a time.
    ceiling.store(held.load() + headroom);
    budgetThread = true;
}

DecoderMemoryBudget::~DecoderMemoryBudget()
{
    budgetThread = false;
    ceiling.store(0);
    const std::lock_guard<std::mutex> hold(listLock);
    while (budgetBlocks != nullptr) {
        BlockHeader* lost = budgetBlocks;
        // The next pointer is read before freeBlock, which frees the header too. No destructors
        // run for objects in these blocks, and pointers to them must not be used or deleted
        // afterwards.
        budgetBlocks = lost->next;
        freeBlock(lost);
    }
}

void DecoderMemoryBudget::setAside()
{
    budgetThread = false;
    // A ceiling of 0 lifts the limit for every thread. What is allocated meanwhile still counts in
    // held, so after takeUp it uses up part of the headroom.
    setAsideCeiling = ceiling.exchange(0);
}

void DecoderMemoryBudget::takeUp()
{
    ceiling.store(setAsideCeiling);
    budgetThread = true;
}

std::size_t DecoderMemoryBudget::heldBytes() { return held.load(); }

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

// Each form of delete ends in release, since the pointer lies past the start of the malloc block
// and the header records that start. The size and alignment arguments are not needed.
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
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
