// The play's CPU cost on the fake device: one tick and one frame's draw submission
// with every pool full, the ticks of a whole headless stage (median and worst), and
// the heap allocations per tick after start-up, each as a share of the 16.7 ms frame.
#include "gameplay/bullets/DirectionalBullet.h"
#include "gameplay/effects/ShotSpark.h"
#include "gameplay/enemies/Spreader.h"
#include "gameplay/items/ScoreItem.h"
#include "gameplay/items/ScorePopup.h"
#include "gameplay/stage/ScriptedPilot.h"
#include "support/GameDriver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<long long> allocations{0};

constexpr double FRAME_MS = 1000.0 / 60.0;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void print(const char* what, double ms)
{
    std::printf("%-44s %8.3f ms  %6.1f %% of a frame\n", what, ms, 100.0 * ms / FRAME_MS);
}

// Tops every play pool up to its capacity with objects that live for a while.
void fillPools(Game& game)
{
    int i = 0;
    while (game.bulletPool->freeSlots() > 0) {
        const float x = static_cast<float>(i % 90) - 45.0f;
        const float y = static_cast<float>((i / 90) % 90) - 45.0f;
        new DirectionalBullet(&game.bulletMeshes, i % 2, x, y, 0.25f, 0.0f, 0.0f);
        ++i;
    }
    while (game.enemyPool->freeSlots() > 0) {
        Enemy* enemy = new Spreader(static_cast<float>(i % 80) - 40.0f);
        if (enemy != nullptr) {
            enemy->y = static_cast<float>(i % 60) - 30.0f;
        }
        ++i;
    }
    while (game.effectPool->freeSlots() > 0) {
        new ShotSpark(static_cast<float>(i % 90) - 45.0f, 0.0f, 0);
        ++i;
    }
    while (game.itemPool->freeSlots() > 0) {
        new ScoreItem(static_cast<float>(i % 90) - 45.0f, -40.0f);
        ++i;
    }
    while (game.popupPool->freeSlots() > 0) {
        new ScorePopup(static_cast<float>(i % 90) - 45.0f, 0.0f, 100);
        ++i;
    }
}

void measureFullPools()
{
    test::GameDriver driver;
    Game& game = driver.game();
    game.startGame(0);
    driver.tick(200);
    driver.device().setRecording(false);
    std::vector<double> ticks;
    std::vector<double> frames;
    for (int round = 0; round < 60; ++round) {
        fillPools(game);
        auto start = Clock::now();
        driver.tick();
        ticks.push_back(millisecondsSince(start));
        fillPools(game);
        start = Clock::now();
        driver.frame();
        frames.push_back(millisecondsSince(start));
    }
    print("tick, every pool full (median)", median(ticks));
    print("frame's draw submission, every pool full", median(frames));
}

// The whole stage with the stage test's pilot, which holds fire, sways and dodges,
// from the start to the return to the title (or 30,000 ticks).
void measureStage()
{
    test::GameDriver driver;
    Game& game = driver.game();
    driver.device().setRecording(false);
    game.startGame(0);
    test::ScriptedPilot pilot(driver, true);
    std::vector<double> ticks;
    ticks.reserve(30000);
    long long allocated = 0;
    int tick = 0;
    for (; tick < 30000 && game.getLives() > 0 && !game.returnToTitle; ++tick) {
        pilot.steer();
        // Only the game's own tick is timed and counted, not the pilot's look ahead.
        const long long allocationsBefore = allocations.load();
        const auto start = Clock::now();
        game.update();
        ticks.push_back(millisecondsSince(start));
        allocated += allocations.load() - allocationsBefore;
        if (test::GameDriver::countObjects(game.screenPool.get()) == 1 && game.getPlayer() == nullptr &&
            test::GameDriver::countObjects(game.backgroundPool.get()) == 0) {
            break; // back at the title
        }
    }
    print("stage tick (median)", median(ticks));
    print("stage tick (worst)", *std::max_element(ticks.begin(), ticks.end()));
    std::printf("%-44s %8d\n", "stage ticks run", tick);
    std::printf("%-44s %8.3f   (%lld in all)\n", "heap allocations per tick after start-up",
                static_cast<double>(allocated) / std::max(tick, 1), allocated);
}

} // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

int main()
{
    measureFullPools();
    measureStage();
    return 0;
}
