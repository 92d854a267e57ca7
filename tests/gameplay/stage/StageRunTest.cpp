// The whole stage, headless, in the edition this program is built for: from the
// game start through the boss to the script's "gameover" and back to the title,
// flown by a pilot that fires and one that never fires. Two runs with the same
// pilot must give the same score and the same pool contents every 600 ticks.
#include "ScriptedPilot.h"

#include "framework/pool/PoolIterator.h"
#include "gameplay/enemies/EnemyClasses.h"
#include "gameplay/game/Edition.h"
#include "gameplay/screens/GameClearScreen.h"
#include "gameplay/screens/GameOverScreen.h"
#include "gameplay/screens/TitleScreen.h"
#include "gameplay/stage/StageScript.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// A run that ends at tick t leaves t / 600 snapshots, rounded down, so one of 9,700 ticks leaves
// 16.
constexpr int SNAPSHOT_EVERY = 600;
// A stage is some 9,000 ticks to the boss, at most 4,700 for it, 8,700 after it.
constexpr int TICK_LIMIT = 30000;

// Stops at the first object that is a T or of a class derived from T; an empty pool gives false.
// The inner static_cast is unchecked, so the pool must hold nothing but GameObjects.
template <class T>
bool holds(ObjectPool* pool)
{
    PoolIterator walk(pool);
    while (walk.hasNext()) {
        if (dynamic_cast<T*>(static_cast<GameObject*>(walk.next())) != nullptr) {
            return true;
        }
    }
    return false;
}

// Each pool's count and a digest of its objects' classes, positions and depths.
std::string snapshot(Game& game)
{
    std::string text = game.score->text();
    // The order of this list fixes the order of the parts in the text, so a mismatch between two
    // runs points to the pool that differs.
    for (ObjectPool* pool : {game.backgroundPool.get(), game.laserPool.get(), game.bombPool.get(),
                             game.bulletPool.get(), game.effectPool.get(), game.enemyPool.get(), game.itemPool.get(),
                             game.playerPool.get(), game.shotPool.get(), game.screenPool.get(),
                             game.popupPool.get()}) {
        std::uint64_t digest = 1469598103934665603ull;
        // Multiplying after each xor makes the digest depend on order: the same objects walked in
        // another order give another value. The unsigned product simply wraps.
        const auto mix = [&digest](std::uint64_t value) { digest = (digest ^ value) * 1099511628211ull; };
        int count = 0;
        PoolIterator walk(pool);
        while (walk.hasNext()) {
            const auto* object = static_cast<GameObject*>(walk.next());
            // The name is the object's dynamic class. Its spelling depends on the compiler, so
            // digests can be compared within one build but not stored as expected values.
            for (const char* c = typeid(*object).name(); *c != '\0'; ++c) {
                mix(static_cast<unsigned char>(*c));
            }
            // The raw bits are mixed, not rounded values, so even a difference in the last bit
            // between two runs shows.
            mix(std::bit_cast<std::uint32_t>(object->x));
            mix(std::bit_cast<std::uint32_t>(object->y));
            mix(std::bit_cast<std::uint32_t>(object->depth));
            ++count;
        }
        char part[48] = {};
        std::snprintf(part, sizeof part, " %d:%016llx", count, static_cast<unsigned long long>(digest));
        text += part;
    }
    return text;
}

// Milestones are tick numbers counted from 1, and -1 means not seen, so a value above 0 proves
// that the event happened.
struct StageRun {
    std::vector<std::string> snapshots;
    std::string finalScore;
    int bossTick = -1;
    int coreTick = -1;
    int partsTick = -1;
    int clearTick = -1;
    int gameOverTick = -1;
    int titleTick = -1;
    int livesAtGameOver = 0;
    bool scriptDoneAtGameOver = false;
};

// Must run after every tick: it sees only what the pools hold at that moment, and keeps the first
// tick at which each thing is found.
void noteMilestones(Game& game, int tick, StageRun& run)
{
    const auto first = [tick](int& at, bool now) {
        if (at < 0 && now) {
            at = tick;
        }
    };
    first(run.bossTick, holds<BossIntro>(game.enemyPool.get()));
    first(run.coreTick, holds<BossCore>(game.enemyPool.get()));
    first(run.partsTick, holds<BossPart>(game.enemyPool.get()));
    first(run.clearTick, holds<GameClearScreen>(game.screenPool.get()));
    // Written out instead of using first, because the lives and the script's position have to be
    // read in the same tick the screen appears.
    if (run.gameOverTick < 0 && holds<GameOverScreen>(game.screenPool.get())) {
        run.gameOverTick = tick;
        run.livesAtGameOver = game.getLives();
        // The position equals the command count only once the last command has been taken, which
        // tells the script's own ending from a lost last life.
        run.scriptDoneAtGameOver =
            game.stageScript->pc == static_cast<int>(game.stageScript->commands.size());
    }
}

StageRun flyStage(bool fires)
{
    test::GameDriver driver;
    Game& game = driver.game();
    driver.device().setRecording(false);
    StageRun run;
    game.startGame(0);
    test::ScriptedPilot pilot(driver, fires);
    for (int tick = 1; tick <= TICK_LIMIT; ++tick) {
        // Steering comes before the tick because it sets the keys that this tick will read.
        pilot.steer();
        driver.tick();
        noteMilestones(game, tick, run);
        if (tick % SNAPSHOT_EVERY == 0) {
            run.snapshots.push_back(snapshot(game));
        }
        // Without a title screen the loop runs out at TICK_LIMIT and titleTick stays -1, which
        // fails the comparison with gameOverTick + 150 in checkStage.
        if (holds<TitleScreen>(game.screenPool.get())) {
            run.titleTick = tick;
            break;
        }
    }
    run.finalScore = game.score->text();
    return run;
}

// Milestones are checked on the first run alone; the second run serves to prove that score, length
// and snapshots repeat.
void checkStage(bool fires)
{
    const StageRun first = flyStage(fires);
    const StageRun second = flyStage(fires);
    const char* pilot = fires ? "firing" : "never firing";

    EXPECT_GT(first.bossTick, 0) << pilot << ": the boss was reached";
    // The core is first seen exactly 151 ticks after the intro, so a boss at tick 9,000 has its
    // core at 9,151.
    EXPECT_EQ(first.coreTick, first.bossTick + 151) << pilot;
    EXPECT_GT(first.partsTick, first.coreTick) << pilot;
    EXPECT_GT(first.clearTick, first.partsTick) << pilot << ": the game clear screen came";
    EXPECT_GT(first.gameOverTick, first.clearTick) << pilot;
    EXPECT_TRUE(first.scriptDoneAtGameOver) << pilot << ": the game over came from the script's last command";
    EXPECT_GT(first.livesAtGameOver, 0) << pilot << ": not from the last life";
    EXPECT_EQ(first.titleTick, first.gameOverTick + 150) << pilot << ": back at the title";

    EXPECT_EQ(first.finalScore, second.finalScore) << pilot;
    EXPECT_EQ(first.titleTick, second.titleTick) << pilot;
    // An assertion that ends the function, since the loop below indexes both lists by the first
    // one's size.
    ASSERT_EQ(first.snapshots.size(), second.snapshots.size()) << pilot;
    for (std::size_t i = 0; i < first.snapshots.size(); ++i) {
        EXPECT_EQ(first.snapshots[i], second.snapshots[i]) << pilot << " at tick " << (i + 1) * SNAPSHOT_EVERY;
    }

    const char* editionName = edition::EASY ? "game_easy" : "game";
    std::printf("[ stage    ] %s, %s pilot: boss at tick %d, its parts at %d, game clear at %d, title at %d, "
                "%d lives left, score %s\n",
                editionName, pilot, first.bossTick, first.partsTick, first.clearTick, first.titleTick,
                first.livesAtGameOver, first.finalScore.c_str());
    ::testing::Test::RecordProperty(fires ? "score_firing" : "score_never_firing", first.finalScore);
}

} // namespace

TEST(StageRun, AFiringPilotClearsTheStageTheSameWayTwice)
{
    checkStage(true);
}

TEST(StageRun, APilotThatNeverFiresSeesTheBossTimeOutTheSameWayTwice)
{
    checkStage(false);
}
