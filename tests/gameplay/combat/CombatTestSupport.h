// Shared helpers of the combat tests: a play with no stage running, a ship placed at
// will, pools filled to a given room, objects of one class counted and found, and
// sounds checked for a fresh start.
#pragma once

#include "framework/pool/PoolIterator.h"
#include "gameplay/game/Game.h"
#include "gameplay/player/PlayerShipActive.h"
#include "platform/fake/FakeAudioDevice.h"
#include "support/GameDriver.h"

#include <string>
#include <vector>

namespace combat {

// An active ship at (x, y), made the Game's player; no stage or screen runs.
inline PlayerShipActive* placeActiveShip(float x, float y, int optionCount = 0)
{
    auto* ship = new PlayerShipActive(x, y, optionCount);
    gameInstance->setPlayer(ship);
    return ship;
}

// Every object of class T in the pool, oldest first.
template <class T>
std::vector<T*> objectsOf(ObjectPool* pool)
{
    std::vector<T*> found;
    PoolIterator walk(pool);
    while (walk.hasNext()) {
        if (auto* object = dynamic_cast<T*>(static_cast<GameObject*>(walk.next()))) {
            found.push_back(object);
        }
    }
    return found;
}

template <class T>
int countOf(ObjectPool* pool)
{
    return static_cast<int>(objectsOf<T>(pool).size());
}

// Takes bare slots until only `room` are free; they stay taken until the pool goes.
inline void fillPool(ObjectPool* pool, int room)
{
    while (pool->freeSlots() > room) {
        ObjectPool::allocate(1, pool);
    }
}

// Ends every instance, so that a later isPlaying shows a fresh play; the mixer lets
// stopped voices go when it next mixes.
inline void silence(SoundEffect* effect)
{
    gameInstance->soundPlayer->stop(*effect);
    platform::fake::fakeAudioDevice().render(1);
}

// The score as a number.
inline long long score()
{
    return std::stoll(gameInstance->score->text());
}

inline bool playing(SoundEffect* effect)
{
    return gameInstance->soundPlayer->isPlaying(*effect);
}

} // namespace combat
