// Pool construction, slot hand-out and return, and clearing.
#include "framework/pool/ObjectPool.h"

#include "framework/pool/PoolIterator.h"
#include "framework/pool/PoolListNode.h"

#include <algorithm>
#include <new>

namespace {

// Slots stay aligned for any object: the stride is rounded up, and every slot
// can hold the sentinel and a free-list link.
int slotStride(int requested)
{
    constexpr int align = alignof(std::max_align_t);
    const int least = std::max<int>({requested, static_cast<int>(sizeof(PoolListNode)), 1});
    // Rounds up to a multiple of the alignment: with an alignment of 16, a request of 40 gives (40
    // + 15) / 16 = 3 and a stride of 48.
    return (least + align - 1) / align * align;
}

} // namespace

ObjectPool::ObjectPool(int elementSize_, int capacity_)
    : elementSize(slotStride(elementSize_)), capacity(std::max(capacity_, 0)), freeCount(capacity)
{
    slots = std::make_unique<std::byte[]>(static_cast<std::size_t>(capacity + 2) * static_cast<std::size_t>(elementSize));
    // The tag constructor links the node to itself. The ordinary one would look for a sentinel
    // that does not exist yet.
    new (slotAt(0)) PoolListNode(PoolListNode::SentinelTag{}, this);
    for (int i = 1; i <= capacity + 1; ++i) {
        new (slotAt(i)) FreeSlot{nullptr};
    }
    freeHead = reinterpret_cast<FreeSlot*>(slotAt(1));
    for (int i = 1; i <= capacity; ++i) {
        reinterpret_cast<FreeSlot*>(slotAt(i))->next = reinterpret_cast<FreeSlot*>(slotAt(i + 1));
    }
    // Closes the free list into a ring through its head. With capacity 2 the links run 1, 2, 3, 1:
    // slot 1 is the head and is not handed out, slots 2 and 3 take objects.
    reinterpret_cast<FreeSlot*>(slotAt(capacity + 1))->next = freeHead;
}

ObjectPool::~ObjectPool() = default;

std::byte* ObjectPool::slotAt(int index) const
{
    return slots.get() + static_cast<std::size_t>(index) * static_cast<std::size_t>(elementSize);
}

PoolListNode* ObjectPool::sentinel() const
{
    return std::launder(reinterpret_cast<PoolListNode*>(slotAt(0)));
}

void* ObjectPool::allocate(std::size_t size, ObjectPool* pool) noexcept
{
    // The count is what detects a full pool: the head then links to itself, and without this test
    // it would be handed out as a slot.
    if (pool == nullptr || pool->freeCount <= 0 || size > static_cast<std::size_t>(pool->elementSize)) {
        return nullptr;
    }
    FreeSlot* slot = pool->freeHead->next;
    pool->freeHead->next = slot->next;
    --pool->freeCount;
    return slot;
}

// In a delete-expression this runs after the destructor has unlinked the object, so its bytes can
// be overwritten with the free link. The slot must come from this same pool and be returned once
// per allocation.
void ObjectPool::deallocate(void* slot, ObjectPool* pool) noexcept
{
    if (slot == nullptr || pool == nullptr) {
        return;
    }
    auto* freed = new (slot) FreeSlot{pool->freeHead->next};
    pool->freeHead->next = freed;
    ++pool->freeCount;
}

void ObjectPool::destroyAll()
{
    PoolIterator walk(this);
    while (walk.hasNext()) {
        walk.next();
        // Steps back to the sentinel, so each turn removes the current oldest object. Objects that
        // a destructor creates join the tail and are deleted as well.
        walk.eraseCurrent();
    }
}
