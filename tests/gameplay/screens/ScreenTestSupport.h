// What the screen tests share: finding pooled objects by class, the music's state,
// and the globals that outlive a Game put back between tests.
#pragma once

#include "framework/pool/PoolIterator.h"
#include "gameplay/screens/TitleScreen.h"
#include "platform/input/KeyCodes.h"
#include "platform/media/Filter.h"
#include "support/GameDriver.h"

#include <gtest/gtest.h>

#include <cstring>

namespace test {

namespace keys = platform::input::key;

// Button 0 (select, fire), button 1, button 2 (pause) of pad 0.
inline constexpr std::uint8_t SELECT = keys::Z;
inline constexpr std::uint8_t BUTTON1 = keys::X;
inline constexpr std::uint8_t PAUSE = keys::C;

// A driver's options with the title menu up, as the program starts.
inline GameDriverOptions atTitle()
{
    GameDriverOptions options;
    options.startAtTitle = true;
    return options;
}

template <class T>
T* findObject(ObjectPool* pool)
{
    PoolIterator walk(pool);
    while (walk.hasNext()) {
        if (auto* found = dynamic_cast<T*>(static_cast<GameObject*>(walk.next()))) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
int countObjects(ObjectPool* pool)
{
    int count = 0;
    PoolIterator walk(pool);
    while (walk.hasNext()) {
        count += dynamic_cast<T*>(static_cast<GameObject*>(walk.next())) != nullptr ? 1 : 0;
    }
    return count;
}

template <class T>
T* findScreen(Game& game)
{
    return findObject<T>(game.screenPool.get());
}

// The music graph's state; Stopped without a tune.
inline platform::media::FilterState musicState(Game& game)
{
    platform::media::FilterState state = platform::media::FilterState::Stopped;
    if (auto* control = game.musicPlayer->getMediaControl()) {
        control->getState(0, state);
    }
    return state;
}

// The title menu's settings and the ending flag live for the program, not a Game.
class ScreenGlobalsReset : public ::testing::Test {
protected:
    ScreenGlobalsReset() { reset(); }
    ~ScreenGlobalsReset() override { reset(); }

private:
    static void reset()
    {
        videoSoundOn = 0;
        endingMusicPlaying = 0;
        std::memset(videoFilePath, 0, sizeof videoFilePath);
    }
};

} // namespace test
