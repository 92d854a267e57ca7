// Hit boxes, the field border, and objects created, deleted and visited in one walk.
#include "framework/pool/PoolBinding.h"
#include "gameplay/objects/GameObject.h"
#include "support/GameDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A free-standing pool for the geometry tests.
ObjectPool geometryPool(64, 8);

struct Box : GameObject {
    Box(float x_, float y_, float x0, float y0, float x1, float y1) : GameObject(&geometryPool, x_, y_, 0, x0, y0, x1, y1) {}
};

} // namespace

TEST(GameObject, BoxesOverlapOnlyWithPositiveArea)
{
    struct Case {
        float ax, ay, bx, by;
        bool overlap;
    };
    // Unit boxes -1..1 around each position.
    const Case cases[] = {
        {0, 0, 0, 0, true},   {0, 0, 1.9f, 0, true}, {0, 0, 2, 0, false}, {0, 0, -2, 0, false},
        {0, 0, 0, 2, false},  {0, 0, 0, -2, false},  {0, 0, 1.9f, 1.9f, true}, {0, 0, 3, 3, false},
    };
    for (const Case& c : cases) {
        Box a(c.ax, c.ay, -1, -1, 1, 1);
        Box b(c.bx, c.by, -1, -1, 1, 1);
        EXPECT_EQ(a.overlaps(b), c.overlap) << c.bx << "," << c.by;
        EXPECT_EQ(b.overlaps(a), c.overlap) << "symmetric at " << c.bx << "," << c.by;
    }
    // A box of zeros has no extent, even on top of another.
    Box empty(0, 0, 0, 0, 0, 0);
    Box other(0, 0, 0, 0, 0, 0);
    Box unit(0, 0, -1, -1, 1, 1);
    EXPECT_FALSE(empty.overlaps(other));
    // The graze box around one object against another's box.
    Box ship(0, 0, -0.3f, -0.3f, 0.3f, 0.3f);
    Box bullet(5.2f, 0, -0.3f, -0.3f, 0.3f, 0.3f);
    EXPECT_TRUE(ship.overlapsBox(bullet, -5, -5, 5, 5));
    bullet.x = 5.3f;
    EXPECT_FALSE(ship.overlapsBox(bullet, -5, -5, 5, 5));
}

TEST(GameObject, OutsideOnlyPastTheWidenedBorder)
{
    struct Case {
        float x, y;
        bool outside;
    };
    const Case cases[] = {
        {54, 0, false}, {54.01f, 0, true}, {-54, 0, false}, {-54.01f, 0, true},
        {0, 54, false}, {0, 54.01f, true}, {0, -54, false}, {0, -54.01f, true},
    };
    for (const Case& c : cases) {
        Box box(c.x, c.y, 0, 0, 0, 0);
        EXPECT_EQ(box.isOutside(4), c.outside) << c.x << "," << c.y;
    }
}

namespace {

std::vector<int> visits;

// Bound to the effect pool of the running game.
struct Probe : GameObject {
    POOL_BOUND_ALLOCATION(gameInstance->effectPool.get())
    Probe(int id_, bool spawns_, bool survives_)
        : GameObject(gameInstance->effectPool.get(), 0, 0, -600), id(id_), spawns(spawns_), survives(survives_)
    {
    }
    bool update() override
    {
        visits.push_back(id);
        if (spawns) {
            spawns = false;
            new Probe(id + 1, false, false);
        }
        return survives;
    }
    int id;
    bool spawns;
    bool survives;
};

} // namespace

TEST(GameObject, AnObjectMadeDuringTheWalkIsVisitedAndDeletedInIt)
{
    test::GameDriver driver;
    visits.clear();
    ObjectPool* pool = gameInstance->effectPool.get();
    const int freeBefore = pool->freeSlots();
    new Probe(1, true, true);
    gameInstance->updateList(pool);
    // The new one was updated after its maker in the same walk and, returning false,
    // deleted at once: only the maker is left.
    EXPECT_EQ(visits, (std::vector<int>{1, 2}));
    EXPECT_EQ(test::GameDriver::countObjects(pool), 1);
    EXPECT_EQ(pool->freeSlots(), freeBefore - 1);
}

TEST(GameObject, AFullPoolYieldsNothingAndRunsNoConstructor)
{
    test::GameDriver driver;
    ObjectPool* pool = gameInstance->effectPool.get();
    while (pool->freeSlots() > 0) {
        ASSERT_NE(new Probe(0, false, true), nullptr);
    }
    const int before = test::GameDriver::countObjects(pool);
    EXPECT_EQ(new Probe(0, false, true), nullptr);
    EXPECT_EQ(test::GameDriver::countObjects(pool), before);
}
