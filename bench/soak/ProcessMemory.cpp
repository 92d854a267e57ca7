// Reads /proc/self/status, and counts the bytes operator new has handed out and not
// had back (whichever allocator lies beneath: glibc's or a sanitizer's).
#include "soak/ProcessMemory.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Present only when LeakSanitizer is linked in; null otherwise.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace {

// Balance shared by the replaced operators: counted() adds to it, release() subtracts,
// readMemory() reports it. It is atomic because blocks may come and go on different threads.
// Relaxed order is enough, as the number guards no other data.
std::atomic<long long> liveBytes{0};

// Adds the size malloc_usable_size() reports, not the size asked for, because release() has only
// the pointer and must subtract the same figure. A null block passes through uncounted, so a
// failed allocation leaves the balance alone.
void* counted(void* block)
{
    if (block != nullptr) {
        liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
    }
    return block;
}

void* allocate(std::size_t size, std::size_t alignment = 0)
{
    // operator new must give a non-null pointer even for zero bytes, but malloc(0) may return
    // null, which allocateOrThrow() would take for a failure.
    size = size == 0 ? 1 : size;
    if (alignment > alignof(std::max_align_t)) {
        // Rounds up to a multiple of the alignment, as aligned_alloc() expects: 100 bytes at
        // alignment 64 become (100 + 63) / 64 * 64 = 128.
        size = (size + alignment - 1) / alignment * alignment;
    }
    return counted(alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, size) : std::malloc(size));
}

// Serves the throwing forms; the nothrow forms call allocate() directly and so hand back null.
void* allocateOrThrow(std::size_t size, std::size_t alignment = 0)
{
    void* block = allocate(size, alignment);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void release(void* block) noexcept
{
    if (block != nullptr) {
        // The size has to be read before the free, since afterwards the pointer may not be asked
        // about.
        liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
        std::free(block);
    }
}

} // namespace

// Every replaceable form, so no block is counted on one side only (a sanitizer's
// runtime brings its own of each form left out).
void* operator new(std::size_t size)
{
    return allocateOrThrow(size);
}

void* operator new[](std::size_t size)
{
    return allocateOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, static_cast<std::size_t>(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept
{
    release(block);
}

void operator delete[](void* block) noexcept
{
    release(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    release(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    release(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    release(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    release(block);
}

void operator delete(void* block, std::align_val_t) noexcept
{
    release(block);
}

void operator delete[](void* block, std::align_val_t) noexcept
{
    release(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    release(block);
}

void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    release(block);
}

void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(block);
}

void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(block);
}

namespace soak {

namespace {

// Counts checks that found something, not leaks, and is not reset between calls.
int leakyChecks = 0;

// Parses the number after the first occurrence of the label. strtol() skips the blanks and stops
// at the unit, so "VmRSS:   5120 kB" gives 5120. A missing label gives -1, as does a status file
// that could not be opened, because the text is then empty.
long statusField(const char* text, const char* name)
{
    const char* at = std::strstr(text, name);
    return at == nullptr ? -1 : std::strtol(at + std::strlen(name), nullptr, 10);
}

} // namespace

MemoryReading readMemory()
{
    MemoryReading reading;
    char text[4096] = {};
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        // Reads one byte less than the buffer holds, leaving room for the terminator strstr()
        // needs.
        const std::size_t got = std::fread(text, 1, sizeof text - 1, status);
        text[got] = '\0';
        std::fclose(status);
    }
    reading.residentKb = statusField(text, "VmRSS:");
    reading.peakResidentKb = statusField(text, "VmHWM:");
    reading.heapBytes = static_cast<std::size_t>(liveBytes.load(std::memory_order_relaxed));
    return reading;
}

int checkForLeaksNow()
{
    // The null test must come first: without LeakSanitizer the weak symbol has no address to call.
    if (__lsan_do_recoverable_leak_check != nullptr && __lsan_do_recoverable_leak_check() != 0) {
        ++leakyChecks;
    }
    return leakyChecks;
}

bool leakCheckerPresent()
{
    return __lsan_do_recoverable_leak_check != nullptr;
}

} // namespace soak
