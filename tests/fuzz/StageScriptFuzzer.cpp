// The stage script as the game reads it from its file, then played: a real Game on the
// fake backend (the game driver of the tests, kept for the whole run) starts a play
// with the script, fire held, for a few seconds of game time with frames drawn and its
// sound mixed. The "GET READY" wait is skipped: the stage runner starts with the play.
#include "gameplay/screens/StageRunTask.h"
#include "gameplay/stage/ScriptCommand.h"
#include "gameplay/stage/StageScript.h"
#include "platform/fake/FakeAudioDevice.h"
#include "platform/input/KeyCodes.h"
#include "support/GameDriver.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

constexpr int PLAY_TICKS = 150;
// The sound of one tick, at the game's 60 ticks a second.
constexpr std::size_t FRAMES_PER_TICK = platform::fake::FakeAudioDevice::DEFAULT_RATE / 60;

test::GameDriver* driver = nullptr;

// Empties every pool, as the return to the title does, without the title screen.
void clearPlay(Game& game)
{
    game.stopMusic();
    for (ObjectPool* pool : {game.backgroundPool.get(), game.laserPool.get(), game.bombPool.get(),
                             game.bulletPool.get(), game.effectPool.get(), game.enemyPool.get(), game.itemPool.get(),
                             game.playerPool.get(), game.shotPool.get(), game.screenPool.get(), game.popupPool.get()})
        pool->destroyAll();
    game.setPlayer(nullptr);
    game.returnToTitle = false;
    game.setPaused(false);
    game.halted = false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    driver = new test::GameDriver();
    driver->device().setRecording(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto script = std::make_unique<StageScript>(fuzz::writeScratch(data, size, "script.txt"));
    if (script->pc != 0 || script->wait != 0)
        __builtin_trap();
    for (const auto& command : script->commands)
        if (!command)
            __builtin_trap();
    Game& game = driver->game();
    clearPlay(game);
    game.stageScript = std::move(script);
    game.startGame(0);
    game.screenPool->destroyAll();
    new StageRunTask();
    driver->press(platform::input::key::Z);
    for (int tick = 0; tick < PLAY_TICKS; ++tick) {
        driver->tick();
        // The sound device pulls the mixer as the game runs; unpulled, the mixer would
        // keep every voice and music stream handed to it, run after run.
        platform::fake::fakeAudioDevice().render(FRAMES_PER_TICK);
        if (tick % 10 == 0)
            driver->frame();
    }
    driver->releaseAll();
    driver->device().clearLog();
    return 0;
}
