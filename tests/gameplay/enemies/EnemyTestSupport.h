// What the enemy, boss and stage tests share beyond the combat tests' helpers: a Game
// with no stage running, passes over the enemy pool alone, a ship placed as a still
// target, objects of exactly one class counted, and pools filled for a while.
#pragma once

#include "framework/pool/PoolIterator.h"
#include "gameplay/combat/CombatTestSupport.h"
#include "gameplay/enemies/Enemy.h"
#include "gameplay/game/Game.h"
#include "gameplay/player/PlayerShipActive.h"
#include "support/GameDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace enemytest {

// Objects of a class (or derived from it), oldest first, and their count.
using combat::countOf;
using combat::objectsOf;
using combat::score;

// Objects whose most derived class is exactly T.
template <class T>
int countExactly(ObjectPool* pool)
{
    int count = 0;
    PoolIterator walk(pool);
    while (walk.hasNext()) {
        GameObject* object = static_cast<GameObject*>(walk.next());
        count += typeid(*object) == typeid(T) ? 1 : 0;
    }
    return count;
}

// Takes bare slots until only `room` are free, and gives them back when it goes.
class PoolFiller {
public:
    PoolFiller(ObjectPool* pool_, int room) : pool(pool_)
    {
        while (pool->freeSlots() > room) {
            slots.push_back(ObjectPool::allocate(1, pool));
        }
    }
    ~PoolFiller()
    {
        for (void* slot : slots) {
            ObjectPool::deallocate(slot, pool);
        }
    }
    PoolFiller(const PoolFiller&) = delete;
    PoolFiller& operator=(const PoolFiller&) = delete;

private:
    ObjectPool* pool = nullptr;
    std::vector<void*> slots;
};

// A Game on the fake backend with no play started: nothing but what a test makes
// moves, and the enemy pool can be stepped on its own.
class EnemyField : public ::testing::Test {
protected:
    EnemyField() { endingMusicPlaying = 0; }
    // The game-clear screen raises the ending flag, which outlives the Game.
    ~EnemyField() override { endingMusicPlaying = 0; }

    Game& game() { return driver.game(); }
    ObjectPool* enemies() { return game().enemyPool.get(); }
    ObjectPool* bullets() { return game().bulletPool.get(); }
    ObjectPool* effects() { return game().effectPool.get(); }

    // One pass over the enemy pool, as the tick makes it.
    void enemyPass(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            game().updateList(enemies());
        }
    }

    // An active ship at (x, y) made the Game's player. The tests step the enemy
    // pool alone, so it never moves, fires or dies.
    PlayerShipActive* placeShip(float x, float y)
    {
        auto* ship = new PlayerShipActive(x, y, 0);
        game().setPlayer(ship);
        return ship;
    }

    // Bullets made in the next enemy pass.
    int bulletsFromPass()
    {
        const int before = test::GameDriver::countObjects(bullets());
        enemyPass();
        return test::GameDriver::countObjects(bullets()) - before;
    }

    test::GameDriver driver;
};

} // namespace enemytest
