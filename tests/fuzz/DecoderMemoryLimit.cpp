// The decoder child's memory limit, for the .x target that decodes in this process: an
// allocation larger than the child's headroom fails with std::bad_alloc, as it fails in
// the child, so that a damaged count the game refuses is refused here too instead of
// ending the run as out of memory. Replaces every form of the global new and delete.
#include "platform/assimp/AssimpMeshCodec.h"

#include <cstdlib>
#include <new>

namespace {

void* allocate(std::size_t size, std::size_t alignment)
{
    if (size > platform::real::AssimpMeshCodec::DECODER_MEMORY_HEADROOM)
        throw std::bad_alloc();
    const std::size_t bytes = size == 0 ? 1 : size;
    void* block = alignment <= alignof(std::max_align_t)
                      ? std::malloc(bytes)
                      : std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
    if (block == nullptr)
        throw std::bad_alloc();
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

constexpr std::size_t PLAIN = alignof(std::max_align_t);

} // namespace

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

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
