// Linking and unlinking a pooled object in its pool's live list.
#include "framework/pool/PoolListNode.h"

#include "framework/pool/ObjectPool.h"

PoolListNode::PoolListNode(ObjectPool* pool_) : pool(pool_)
{
    PoolListNode* head = pool->sentinel();
    prev = head->prev;
    next = head;
    head->prev = this;
    prev->next = this;
}

PoolListNode::PoolListNode(SentinelTag, ObjectPool* owner) : pool(owner), prev(this), next(this) {}

PoolListNode::~PoolListNode()
{
    prev->next = next;
    next->prev = prev;
}
