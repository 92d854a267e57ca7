// Base of every pooled object: its links in the pool's live list. Constructing
// links the object at the tail; destroying unlinks it.
#pragma once

#include <cstddef>

class ObjectPool;

class PoolListNode {
public:
    // Links the node at the tail of the pool's live list.
    explicit PoolListNode(ObjectPool* pool);
    // Unlinks the node; its own links stay as they were.
    virtual ~PoolListNode();
    PoolListNode(const PoolListNode&) = delete;
    PoolListNode& operator=(const PoolListNode&) = delete;

    // The base frees nothing: each pooled class returns its slot to its pool
    // through its own deallocation function.
    static void operator delete(void*) noexcept {}

    ObjectPool* pool = nullptr;
    PoolListNode* prev = nullptr;
    PoolListNode* next = nullptr;

private:
    friend class ObjectPool;
    struct SentinelTag {};
    // The pool's sentinel: an empty circular list.
    PoolListNode(SentinelTag, ObjectPool* owner);
};
