// The soak's game loop: title, START, a flown or lost game, the title again.
#include "soak/SoakGames.h"

#include "FakeSoundTick.h"
#include "framework/pool/PoolIterator.h"
#include "gameplay/screens/GameClearScreen.h"
#include "gameplay/screens/TitleScreen.h"
#include "platform/fake/FakeSynthesizer.h"
#include "platform/input/KeyCodes.h"

namespace soak {

namespace {

namespace keys = platform::input::key;

template <class T>
T* find(ObjectPool* pool)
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
bool holds(ObjectPool* pool)
{
    return find<T>(pool) != nullptr;
}

test::GameDriverOptions fromTheTitle()
{
    test::GameDriverOptions options;
    options.startAtTitle = true;
    return options;
}

// The fake synthesizer logs every message for tests to read; the soak reads none.
void forgetSynthesizerLog()
{
    if (auto log = platform::fake::fakeSynthesizers().lastLog()) {
        log->messages.clear();
    }
}

// The still ship's bomb rhythm, and when a firing game takes its pause.
constexpr int BOMB_EVERY = 400;
constexpr int PAUSE_AT = 3000;
constexpr int PAUSE_TICKS = 60;

} // namespace

SoakGames::SoakGames() : driver(fromTheTitle())
{
    // The fake device keeps no list of draws: a soak draws millions.
    driver.device().setRecording(false);
}

void SoakGames::step()
{
    ++tally.ticks;
    if (phase == Phase::Title) {
        stepTitle();
    } else {
        stepPlaying();
    }
    bench::mixOneTick();
    driver.frame();
}

// One tick with nothing held lets the menu take presses; START is its first line.
void SoakGames::stepTitle()
{
    ++titleTicks;
    driver.releaseAll();
    const TitleScreen* title = find<TitleScreen>(game().screenPool.get());
    if (titleTicks >= 3 && title != nullptr && title->cursor == 0) {
        driver.press(keys::Z);
    }
    driver.tick();
    if (!holds<TitleScreen>(game().screenPool.get())) {
        driver.releaseAll();
        pilot = static_cast<Pilot>(tally.started % 3);
        if (pilot != Pilot::SittingStill) {
            scripted = std::make_unique<test::ScriptedPilot>(driver, pilot == Pilot::Firing);
        }
        ++tally.started;
        phase = Phase::Playing;
        gameTicks = 0;
        sawClear = false;
        cut = false;
    }
}

void SoakGames::stepPlaying()
{
    ++gameTicks;
    if (!pauseBreak()) {
        if (pilot == Pilot::SittingStill) {
            steerSittingStill();
        } else {
            scripted->steer();
        }
    }
    driver.tick();
    sawClear = sawClear || holds<GameClearScreen>(game().screenPool.get());
    if (holds<TitleScreen>(game().screenPool.get())) {
        gameOver();
    } else if (gameTicks >= MAX_GAME_TICKS && !cut) {
        cut = true;
        game().requestReturnToTitle();
    }
}

// Fire held, no moves, a bomb now and then.
void SoakGames::steerSittingStill()
{
    driver.releaseAll();
    driver.press(keys::Z);
    if (gameTicks % BOMB_EVERY == 0) {
        driver.press(keys::X);
    }
}

// Pause pressed for a tick, a second paused, pause pressed again.
bool SoakGames::pauseBreak()
{
    if (pilot != Pilot::Firing || gameTicks < PAUSE_AT || gameTicks > PAUSE_AT + PAUSE_TICKS + 2) {
        return false;
    }
    driver.releaseAll();
    const int into = gameTicks - PAUSE_AT;
    if (into == 0 || into == PAUSE_TICKS) {
        driver.press(keys::C);
    }
    if (into == PAUSE_TICKS / 2 && game().isPaused()) {
        ++tally.paused;
    }
    return true;
}

void SoakGames::gameOver()
{
    if (cut) {
        ++tally.cutOff;
    } else if (sawClear) {
        ++tally.cleared;
    } else if (game().getLives() <= 0) {
        ++tally.lost;
    } else {
        ++tally.otherEnds;
    }
    scripted.reset();
    forgetSynthesizerLog();
    driver.releaseAll();
    phase = Phase::Title;
    titleTicks = 0;
}

} // namespace soak
