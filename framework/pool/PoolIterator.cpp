// The walk over a pool's live list.
#include "framework/pool/PoolIterator.h"

#include "framework/pool/ObjectPool.h"
#include "framework/pool/PoolListNode.h"

PoolIterator::PoolIterator(ObjectPool* pool_) : pool(pool_), current(pool_->sentinel()) {}

bool PoolIterator::hasNext() const
{
    return current->next != pool->sentinel();
}

PoolListNode* PoolIterator::next()
{
    current = current->next;
    return current;
}

void PoolIterator::eraseCurrent()
{
    // Before the first step the walk stands on the sentinel, which is never deleted.
    if (current == pool->sentinel()) {
        return;
    }
    current = current->prev;
    PoolListNode* doomed = current->next;
    if (doomed != nullptr) {
        delete doomed;
    }
}
