// Pools: slot hand-out, the live list, walks that delete and create, clearing.
#include "framework/pool/ObjectPool.h"
#include "framework/pool/PoolIterator.h"
#include "framework/pool/PoolListNode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Exercises the pool through small counting objects whose new, delete and list membership go
// through one pool, named by a file-wide pointer. A test builds a local pool, binds it with the
// fixture, makes objects, then compares the ids met in a walk or logged by destructors with the
// expected order. Binding must come before the first object and stay until the last is deleted,
// since both allocation and release read the pointer.
ObjectPool* boundPool = nullptr;
// Receives ids in the order the destructors run. Null switches the logging off.
std::vector<int>* destroyed = nullptr;
int constructed = 0;

// A pooled class bound to `boundPool` the way game classes bind to theirs.
class Thing : public PoolListNode {
public:
    explicit Thing(int id_) : PoolListNode(boundPool), id(id_) { ++constructed; }
    ~Thing() override
    {
        if (destroyed != nullptr) {
            destroyed->push_back(id);
        }
    }
    // Because this is noexcept, a null result makes the new expression yield null and skip the
    // constructor. Without it the compiler could assume success and construct at address zero.
    static void* operator new(std::size_t size) noexcept { return ObjectPool::allocate(size, boundPool); }
    // The slot goes back to whichever pool is bound at the time of the delete, so rebinding while
    // objects of another pool are alive would return their slots to the wrong one.
    static void operator delete(void* slot) noexcept { ObjectPool::deallocate(slot, boundPool); }

    int id;
};

class ObjectPoolTest : public ::testing::Test {
protected:
    // Resets the counter but not the log; a test that binds several pools in turn has to clear the
    // log itself.
    void use(ObjectPool& pool)
    {
        boundPool = &pool;
        destroyed = &log;
        constructed = 0;
    }
    void TearDown() override
    {
        boundPool = nullptr;
        destroyed = nullptr;
    }

    std::vector<int> ids(ObjectPool& pool)
    {
        std::vector<int> out;
        PoolIterator walk(&pool);
        while (walk.hasNext()) {
            // The downcast holds because Things are the sole objects the tests put into a walked
            // pool.
            out.push_back(static_cast<Thing*>(walk.next())->id);
        }
        return out;
    }

    std::vector<int> log;
};

TEST_F(ObjectPoolTest, NewPoolIsEmpty)
{
    ObjectPool pool(sizeof(Thing), 4);
    EXPECT_EQ(pool.freeSlots(), 4);
    EXPECT_EQ(pool.slotCount(), 4);
    // The list is circular, so an empty one is a sentinel linked to itself both ways.
    EXPECT_EQ(pool.sentinel()->next, pool.sentinel());
    EXPECT_EQ(pool.sentinel()->prev, pool.sentinel());
    EXPECT_FALSE(PoolIterator(&pool).hasNext());
}

TEST_F(ObjectPoolTest, FullPoolYieldsNoObjectAndRunsNoConstructor)
{
    ObjectPool pool(sizeof(Thing), 2);
    use(pool);
    Thing* a = new Thing(1);
    Thing* b = new Thing(2);
    // Both slots are taken, so this gives null, and the counter staying at 2 proves no constructor
    // ran.
    Thing* c = new Thing(3);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(constructed, 2);
    EXPECT_EQ(pool.freeSlots(), 0);
    EXPECT_EQ(ids(pool), (std::vector<int>{1, 2}));
    delete a;
    Thing* d = new Thing(4);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(static_cast<void*>(d), static_cast<void*>(a)); // the slot freed last comes first
    // The list follows creation, not addresses: 4 sits in the slot 1 had, yet comes after 2.
    EXPECT_EQ(ids(pool), (std::vector<int>{2, 4}));
    pool.destroyAll();
}

TEST_F(ObjectPoolTest, SlotsAreHandedOutInOrderThenLastFreedFirst)
{
    ObjectPool pool(sizeof(Thing), 3);
    use(pool);
    Thing* a = new Thing(1);
    Thing* b = new Thing(2);
    Thing* c = new Thing(3);
    // Neighbours lie a slot size apart, which alignment can make larger than sizeof(Thing).
    const auto stride = static_cast<std::ptrdiff_t>(pool.slotSize());
    EXPECT_EQ(reinterpret_cast<std::byte*>(b) - reinterpret_cast<std::byte*>(a), stride);
    EXPECT_EQ(reinterpret_cast<std::byte*>(c) - reinterpret_cast<std::byte*>(b), stride);
    // Freed in the order c, a, so the free slots act as a stack: the next object gets a's slot and
    // the one after gets c's.
    delete c;
    delete a;
    EXPECT_EQ(static_cast<void*>(new Thing(4)), static_cast<void*>(a));
    EXPECT_EQ(static_cast<void*>(new Thing(5)), static_cast<void*>(c));
    EXPECT_EQ(new Thing(6), nullptr);
    pool.destroyAll();
}

TEST_F(ObjectPoolTest, AllocateRefusesWhatDoesNotFit)
{
    ObjectPool pool(sizeof(Thing), 2);
    // One byte more than a slot holds is refused, and the refusal must not use up a slot.
    EXPECT_EQ(ObjectPool::allocate(static_cast<std::size_t>(pool.slotSize()) + 1, &pool), nullptr);
    EXPECT_EQ(ObjectPool::allocate(8, nullptr), nullptr);
    EXPECT_EQ(pool.freeSlots(), 2);
    ObjectPool none(sizeof(Thing), 0);
    EXPECT_EQ(ObjectPool::allocate(8, &none), nullptr);
    // A negative capacity counts as zero rather than reaching the size calculation.
    ObjectPool negative(sizeof(Thing), -5);
    EXPECT_EQ(negative.slotCount(), 0);
    EXPECT_EQ(ObjectPool::allocate(8, &negative), nullptr);
}

TEST_F(ObjectPoolTest, SlotsAreAlignedForAnyObject)
{
    // 20 is no multiple of the usual alignment of 16, so a slot has to grow, to at least 32 bytes
    // there.
    ObjectPool pool(20, 3);
    EXPECT_EQ(pool.slotSize() % static_cast<int>(alignof(std::max_align_t)), 0);
    EXPECT_GE(pool.slotSize(), 20);
    void* slot = ObjectPool::allocate(20, &pool);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot) % alignof(std::max_align_t), 0u);
    // No object was built in this raw slot, so it is returned directly instead of through delete.
    ObjectPool::deallocate(slot, &pool);
    EXPECT_EQ(pool.freeSlots(), 3);
}

TEST_F(ObjectPoolTest, ObjectMadeDuringAWalkIsVisitedInIt)
{
    ObjectPool pool(sizeof(Thing), 8);
    use(pool);
    new Thing(1);
    new Thing(2);
    std::vector<int> visited;
    PoolIterator walk(&pool);
    while (walk.hasNext()) {
        auto* t = static_cast<Thing*>(walk.next());
        visited.push_back(t->id);
        if (t->id == 1) {
            // The new node joins the tail, behind 2, while 1 is current, so the walk still reaches
            // it.
            new Thing(3);
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
    pool.destroyAll();
}

TEST_F(ObjectPoolTest, EraseCurrentDuringAWalk)
{
    ObjectPool pool(sizeof(Thing), 8);
    use(pool);
    for (int id = 1; id <= 5; ++id) {
        new Thing(id);
    }
    std::vector<int> visited;
    PoolIterator walk(&pool);
    while (walk.hasNext()) {
        auto* t = static_cast<Thing*>(walk.next());
        visited.push_back(t->id);
        if (t->id % 2 == 0) {
            // Erasing steps the walk back to the previous node, so the following next() returns
            // the neighbour: after 2 goes, 3 comes, and none is skipped.
            walk.eraseCurrent();
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(log, (std::vector<int>{2, 4}));
    EXPECT_EQ(ids(pool), (std::vector<int>{1, 3, 5})); // deleted ones are not walked again
    // Three of eight objects remain, which leaves five slots free.
    EXPECT_EQ(pool.freeSlots(), 5);
    pool.destroyAll();
}

TEST_F(ObjectPoolTest, EraseFirstLeavesTheWalkOnTheSentinel)
{
    ObjectPool pool(sizeof(Thing), 4);
    use(pool);
    new Thing(1);
    new Thing(2);
    PoolIterator walk(&pool);
    walk.next();
    walk.eraseCurrent();
    // The first object's predecessor is the sentinel, so stepping back lands there and the walk
    // goes on with 2.
    EXPECT_EQ(walk.current, pool.sentinel());
    ASSERT_TRUE(walk.hasNext());
    EXPECT_EQ(static_cast<Thing*>(walk.next())->id, 2);
    pool.destroyAll();
}

TEST_F(ObjectPoolTest, EraseBeforeTheFirstStepDeletesNothing)
{
    ObjectPool pool(sizeof(Thing), 4);
    use(pool);
    new Thing(1);
    PoolIterator walk(&pool);
    // The walk still stands on the sentinel, which is no object and must not be deleted.
    walk.eraseCurrent();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(walk.current, pool.sentinel());
    EXPECT_EQ(ids(pool), (std::vector<int>{1}));
    pool.destroyAll();
}

TEST_F(ObjectPoolTest, DestroyAllDeletesOldestFirst)
{
    struct Case {
        int capacity;
        int made;
    };
    // Empty, partly filled, full, and a pool of a single slot.
    const Case cases[] = {{4, 0}, {4, 2}, {4, 4}, {1, 1}};
    for (const Case& c : cases) {
        ObjectPool pool(sizeof(Thing), c.capacity);
        use(pool);
        // Drops the ids of the previous case, which binding the new pool leaves in place.
        log.clear();
        std::vector<int> expected;
        for (int id = 1; id <= c.made; ++id) {
            new Thing(id);
            expected.push_back(id);
        }
        pool.destroyAll();
        EXPECT_EQ(log, expected);
        EXPECT_EQ(pool.freeSlots(), c.capacity);
        EXPECT_FALSE(PoolIterator(&pool).hasNext());
    }
}

TEST_F(ObjectPoolTest, PoolIsReusableAfterClearing)
{
    ObjectPool pool(sizeof(Thing), 2);
    use(pool);
    // A slot lost in clearing would make the second object of the next round fail.
    for (int round = 0; round < 3; ++round) {
        EXPECT_NE(new Thing(1), nullptr);
        EXPECT_NE(new Thing(2), nullptr);
        EXPECT_EQ(new Thing(3), nullptr);
        pool.destroyAll();
        EXPECT_EQ(pool.freeSlots(), 2);
    }
}

} // namespace

namespace {

// Every object comes from the pool's one block: slots 2 to capacity + 1 behind
// the sentinel, never from the heap.
TEST_F(ObjectPoolTest, ObjectsLiveInsideThePoolsBlock)
{
    ObjectPool pool(sizeof(Thing), 16);
    use(pool);
    destroyed = nullptr;
    const auto* first = reinterpret_cast<const std::byte*>(pool.sentinel()) + 2 * pool.slotSize();
    // One past the last slot, so an address equal to it is already outside.
    const auto* end = first + 16 * pool.slotSize();
    int outside = 0;
    int made = 0;
    for (int round = 0; round < 50; ++round) {
        // Twenty tries on sixteen slots: ids 0 to 15 succeed and the last four give null.
        for (int id = 0; id < 20; ++id) {
            if (Thing* t = new Thing(id)) {
                ++made;
                const auto* at = reinterpret_cast<const std::byte*>(t);
                outside += (at < first || at >= end || (at - first) % pool.slotSize() != 0) ? 1 : 0;
            }
        }
        PoolIterator walk(&pool);
        while (walk.hasNext()) {
            // Removes 0, 3, 6, 9, 12 and 15, leaving ten for destroyAll, so slots are freed in a
            // mixed order before the next round reuses them.
            if (static_cast<Thing*>(walk.next())->id % 3 == 0) {
                walk.eraseCurrent();
            }
        }
        pool.destroyAll();
    }
    EXPECT_EQ(made, 50 * 16);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(pool.freeSlots(), 16);
}

} // namespace
