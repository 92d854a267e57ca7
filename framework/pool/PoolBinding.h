// Binds a family of pooled classes to one pool: the family's base declares
// POOL_BOUND_ALLOCATION(expression giving the ObjectPool*), and every class derived
// from it allocates from and returns to that pool. The allocation is noexcept, so a
// full pool makes the new-expression yield null and no constructor runs.
#pragma once

#include "framework/pool/ObjectPool.h"

#include <algorithm>
#include <cstddef>

#define POOL_BOUND_ALLOCATION(poolExpression)                                                                          \
    static void* operator new(std::size_t size) noexcept { return ObjectPool::allocate(size, (poolExpression)); }      \
    static void operator delete(void* slot) noexcept { ObjectPool::deallocate(slot, (poolExpression)); }

// Every class bound to one pool, e.g. using BulletClasses = PoolClasses<EnemyBullet,
// DirectionalBullet, ...>: the pool's slot size is the largest of them, and a test can
// walk the list to check each class's binding.
template <class... Classes>
struct PoolClasses {
    static constexpr int largestSize() { return static_cast<int>(std::max({sizeof(Classes)...})); }
};
