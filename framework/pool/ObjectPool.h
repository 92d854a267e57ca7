// A fixed-capacity pool of equal slots made once: objects live in it on an
// intrusive circular list, free slots on a second list; no heap use after
// construction. A pooled class binds itself to its pool with
//   static void* operator new(std::size_t size) noexcept { return ObjectPool::allocate(size, pool); }
//   static void operator delete(void* slot) noexcept { ObjectPool::deallocate(slot, pool); }
// The allocation function must be noexcept: then a full pool makes the
// new-expression yield null and no constructor runs.
#pragma once

#include <cstddef>
#include <memory>

class PoolListNode;

class ObjectPool {
public:
    // Makes the block of capacity + 2 slots: the live-list sentinel, the
    // free-list head and the object slots.
    ObjectPool(int elementSize, int capacity);
    // Releases the block only: live objects are not destroyed (destroyAll does).
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // A free slot, or null when the pool is full (or the object would not fit a
    // slot). For class-bound allocation functions; the slot freed last comes first.
    static void* allocate(std::size_t size, ObjectPool* pool) noexcept;
    // Returns a slot to the front of the free list.
    static void deallocate(void* slot, ObjectPool* pool) noexcept;

    // Deletes every live object, oldest first, through its virtual destructor.
    void destroyAll();

    // The sentinel of the live list: its next is the oldest object, its prev the newest.
    PoolListNode* sentinel() const;

    int slotSize() const { return elementSize; }
    int slotCount() const { return capacity; }
    int freeSlots() const { return freeCount; }

private:
    // What a free slot holds: the link to the next free slot.
    struct FreeSlot {
        FreeSlot* next;
    };

    std::byte* slotAt(int index) const;

    std::unique_ptr<std::byte[]> slots;
    FreeSlot* freeHead = nullptr;
    int elementSize = 0;
    int capacity = 0;
    int freeCount = 0;
};
