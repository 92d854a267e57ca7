// The scripted minute: a fixed pattern of keys per tick, one frame and one tick's
// worth of mixed sound after each update.
#include "robustness/ScriptedMinute.h"

#include "platform/fake/FakeAudioDevice.h"
#include "platform/fake/FakeSynthesizer.h"
#include "platform/input/KeyCodes.h"

#include <algorithm>

namespace test {

namespace {

namespace keys = platform::input::key;

constexpr int START_AT = 30;            // the title menu stands this long first
constexpr int FRAMES_PER_TICK = 44100 / 60;

} // namespace

void ScriptedMinute::play()
{
    for (int tick = 0; tick < TICKS; ++tick) {
        steer(tick);
        driver.tick();
        driver.frame();
        driver.device().clearLog();
        mixSound();
        countObjects();
        ++ticks;
        ++framesDrawn;
    }
    driver.releaseAll();
}

// START is a fresh press of fire on the title menu; from then on fire stays held,
// and the ship sways left and right, now and then up and back down.
void ScriptedMinute::steer(int tick)
{
    driver.releaseAll();
    if (tick < START_AT) {
        return;
    }
    driver.press(keys::Z);
    const int sway = (tick / 45) % 4;
    driver.press(sway == 0 || sway == 3 ? keys::LEFT : keys::RIGHT);
    const int weave = tick % 300;
    if (weave < 20) {
        driver.press(keys::UP);
    } else if (weave >= 150 && weave < 170) {
        driver.press(keys::DOWN);
    }
}

long ScriptedMinute::listen(int count)
{
    const long before = noteOns;
    for (int i = 0; i < count; ++i) {
        mixSound();
    }
    return noteOns - before;
}

void ScriptedMinute::mixSound()
{
    for (const float sample : platform::fake::fakeAudioDevice().render(FRAMES_PER_TICK)) {
        if (sample != 0.0f) {
            ++soundingSamples;
        }
    }
    const auto log = platform::fake::fakeSynthesizers().lastLog();
    if (!log) {
        return;
    }
    if (log.get() != synthLog) {
        synthLog = log.get();
        synthMessagesSeen = 0;
    }
    for (; synthMessagesSeen < log->messages.size(); ++synthMessagesSeen) {
        const auto& message = log->messages[synthMessagesSeen];
        if ((message.status & 0xF0) == 0x90 && message.data2 > 0) {
            ++noteOns;
        }
    }
}

void ScriptedMinute::countObjects()
{
    Game& game = driver.game();
    mostEnemies = std::max(mostEnemies, GameDriver::countObjects(game.enemyPool.get()));
    mostShots = std::max(mostShots, GameDriver::countObjects(game.shotPool.get()));
    shipSeen = shipSeen || game.getPlayer() != nullptr;
}

} // namespace test
