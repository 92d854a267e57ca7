// The play's CPU cost on the fake device: one tick and one frame's draw submission
// with every pool full, the ticks of a whole headless stage (median, 99.9th percentile,
// worst) as shares of the 16.7 ms frame, and the heap allocations per tick after start-up.
#include "FakeSoundTick.h"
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

// The value below which the given share of the values lie (0.5: the median).
double quantile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

double median(const std::vector<double>& values)
{
    return quantile(values, 0.5);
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

// The stage's tick times (the worst one alone is at the mercy of the machine's other
// work), the worst of the ticks that allocate nothing, and the allocations.
void printStage(const std::vector<double>& ticks, const std::vector<long long>& made)
{
    const auto worst = static_cast<std::size_t>(std::max_element(ticks.begin(), ticks.end()) - ticks.begin());
    double worstQuiet = 0.0;
    long long allocated = 0;
    int allocatingTicks = 0;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        allocated += made[i];
        allocatingTicks += made[i] > 0 ? 1 : 0;
        worstQuiet = made[i] == 0 ? std::max(worstQuiet, ticks[i]) : worstQuiet;
    }
    print("stage tick (median)", median(ticks));
    print("stage tick (99.9th percentile)", quantile(ticks, 0.999));
    std::printf("%-44s %8.3f ms  %6.1f %% of a frame  (tick %zu, %lld allocations)\n", "stage tick (worst)",
                ticks[worst], 100.0 * ticks[worst] / FRAME_MS, worst + 1, made[worst]);
    print("stage tick (worst of those allocating nothing)", worstQuiet);
    std::printf("%-44s %8zu\n", "stage ticks run", ticks.size());
    std::printf("%-44s %8.3f   (%lld in all, in %d ticks)\n", "heap allocations per tick after start-up",
                static_cast<double>(allocated) / static_cast<double>(std::max<std::size_t>(ticks.size(), 1)),
                allocated, allocatingTicks);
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
    std::vector<long long> made;
    made.reserve(30000);
    int tick = 0;
    for (; tick < 30000 && game.getLives() > 0 && !game.returnToTitle; ++tick) {
        pilot.steer();
        // Only the game's own tick is timed and counted, not the pilot's look ahead.
        const long long allocationsBefore = allocations.load();
        const auto start = Clock::now();
        game.update();
        ticks.push_back(millisecondsSince(start));
        made.push_back(allocations.load() - allocationsBefore);
        // The sound is the audio thread's work: neither timed nor counted.
        bench::mixOneTick();
        if (test::GameDriver::countObjects(game.screenPool.get()) == 1 && game.getPlayer() == nullptr &&
            test::GameDriver::countObjects(game.backgroundPool.get()) == 0) {
            break; // back at the title
        }
    }
    printStage(ticks, made);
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
