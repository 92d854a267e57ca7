// Walks a pool's live list oldest first; the walked object may be deleted
// during the walk, and objects made during it are visited in it.
#pragma once

class ObjectPool;
class PoolListNode;

class PoolIterator {
public:
    // Starts on the sentinel, before the first object.
    explicit PoolIterator(ObjectPool* pool);

    bool hasNext() const;
    // Steps to the next object and returns it.
    PoolListNode* next();
    // Deletes the object the walk stands on; the walk steps back, so next()
    // reaches the object that followed it.
    void eraseCurrent();

    ObjectPool* pool = nullptr;
    PoolListNode* current = nullptr;
};
