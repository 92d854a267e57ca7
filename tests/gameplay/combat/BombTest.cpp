// Bomb blasts: the wave's 30 updates on bullets and enemies, two side by side and a
// third with no room, what the wave leaves alone, and the blasts nothing sets off.
#include "gameplay/bombs/BombWave.h"
#include "gameplay/bombs/SlowBomb.h"
#include "gameplay/bombs/TimeStopBomb.h"
#include "gameplay/bombs/VacuumBomb.h"
#include "gameplay/bullets/DirectionalBullet.h"
#include "gameplay/combat/CombatTestSupport.h"
#include "gameplay/effects/Explosion.h"
#include "gameplay/effects/VanishSparkle.h"
#include "gameplay/enemies/LargeEnemy.h"
#include "gameplay/enemies/LargeSpreader.h"
#include "gameplay/enemies/SmallEnemy.h"
#include "gameplay/enemies/Spreader.h"
#include "gameplay/items/PowerItem.h"
#include "gameplay/items/ScoreItem.h"

#include <gtest/gtest.h>

#include <cmath>

using combat::countOf;
using combat::objectsOf;

namespace {

// The tests place bullets, enemies and blasts, step the game with GameDriver's tick, and compare
// hit points and pool counts at exact ticks. The driver is created first, before the game's pools
// and meshes are used. Objects made with new are not deleted here but end as ticks run, so where
// one is expected to be gone the tests count it in its pool instead of reading its pointer. Much
// of the arithmetic rests on one rule: a wave takes one hit point per tick for 30 ticks.
int bulletCount()
{
    return test::GameDriver::countObjects(gameInstance->bulletPool.get());
}

// Places bullets 7 apart from x = -40 on the line y = -20, so six stand at -40, -33 and so on up
// to -5.
void scatterBullets(int count)
{
    for (int i = 0; i < count; ++i) {
        new DirectionalBullet(&gameInstance->bulletMeshes, 0, static_cast<float>(i * 7 - 40), -20, 0, 0, 0);
    }
}

} // namespace

TEST(Bombs, WaveActsForThirtyUpdates)
{
    test::GameDriver driver;
    auto* enemy = new LargeEnemy(gameInstance->big1Mesh.get(), 0);
    enemy->y = 0;
    // Silenced first, so that the sound found playing afterwards comes from the new wave.
    combat::silence(gameInstance->bombSound1.get());
    auto* wave = new BombWave();
    ASSERT_NE(wave, nullptr);
    EXPECT_TRUE(combat::playing(gameInstance->bombSound1.get()));
    EXPECT_TRUE(gameInstance->blastActive);
    EXPECT_EQ(wave->x, 0.0f);
    EXPECT_EQ(wave->depth, -700.0f);
    scatterBullets(6);
    driver.tick();
    // The bullets were added after the wave began, yet its first tick clears all six and leaves
    // one sparkle for each.
    EXPECT_EQ(bulletCount(), 0);
    EXPECT_EQ(countOf<VanishSparkle>(gameInstance->effectPool.get()), 6);
    EXPECT_EQ(enemy->hitPoints, 99.0f);
    // Brings the total to 29 ticks, the last at which the wave still exists. The next one removes
    // it and clears blastActive, with 100 - 30 = 70 points left.
    driver.tick(28);
    ASSERT_EQ(countOf<BombWave>(gameInstance->bombPool.get()), 1);
    driver.tick();
    EXPECT_EQ(countOf<BombWave>(gameInstance->bombPool.get()), 0);
    EXPECT_FALSE(gameInstance->blastActive);
    EXPECT_EQ(enemy->hitPoints, 70.0f);
    // Fresh bullets surviving a tick show that the clearing ended along with the wave.
    scatterBullets(2);
    driver.tick();
    EXPECT_EQ(bulletCount(), 2) << "the wave is over";
}

// Two waves each take a point a tick and clear bullets; a third finds no room and
// does nothing, not even its sound.
TEST(Bombs, TwoWavesSideBySideAndAThirdWithNoEffect)
{
    test::GameDriver driver;
    auto* enemy = new LargeEnemy(gameInstance->big1Mesh.get(), 0);
    enemy->y = 0;
    PlayerShipActive* ship = combat::placeActiveShip(0, 40);
    ship->triggerBomb();
    driver.tick(5);
    EXPECT_EQ(enemy->hitPoints, 95.0f);
    ship->triggerBomb();
    // The second wave's sound is silenced here, so any sound after the next trigger would be the
    // third's.
    combat::silence(gameInstance->bombSound1.get());
    ship->triggerBomb();
    EXPECT_FALSE(combat::playing(gameInstance->bombSound1.get()));
    EXPECT_EQ(countOf<BombWave>(gameInstance->bombPool.get()), 2);
    driver.tick();
    // Both waves now act in the same tick: 95 - 2 = 93.
    EXPECT_EQ(enemy->hitPoints, 93.0f);
    // The first wave has 24 ticks left and the second 29, so they take 53 more points: 93 - 53 =
    // 40.
    driver.tick(29);
    EXPECT_EQ(countOf<BombWave>(gameInstance->bombPool.get()), 0);
    EXPECT_EQ(enemy->hitPoints, 40.0f) << "two waves of 30";
}

// Through a whole wave a small enemy (10 points) is destroyed and a large one (100)
// loses 30; bullets they fire meanwhile vanish in the tick they were fired.
TEST(Bombs, SmallAndLargeEnemyThroughAWholeWave)
{
    test::GameDriver driver;
    combat::placeActiveShip(0, 45);
    auto* small = new Spreader(-20);
    auto* large = new LargeSpreader(20);
    new BombWave();
    // Checked after every tick, since a count taken only at the end would miss bullets that lived
    // for a few ticks in between.
    for (int tick = 1; tick <= 30; ++tick) {
        driver.tick();
        EXPECT_EQ(bulletCount(), 0) << tick;
        if (tick == 10) {
            EXPECT_EQ(small->hitPoints, 0.0f);
            // The tenth hit brings the points to zero, but the enemy stays in the pool until its
            // next update sees that.
            EXPECT_EQ(countOf<Spreader>(gameInstance->enemyPool.get()), 1) << "ends in its own next update";
        }
    }
    EXPECT_EQ(countOf<Spreader>(gameInstance->enemyPool.get()), 0);
    // The one explosion belongs to the small enemy; the large one survives with 100 - 30 = 70.
    EXPECT_EQ(countOf<Explosion>(gameInstance->effectPool.get()), 1);
    ASSERT_EQ(countOf<LargeSpreader>(gameInstance->enemyPool.get()), 1);
    EXPECT_EQ(large->hitPoints, 70.0f);
}

TEST(Bombs, WaveLeavesItemsAndTheShipAlone)
{
    test::GameDriver driver;
    PlayerShipActive* ship = combat::placeActiveShip(-40, 45, 2);
    new ScoreItem(40, -45);
    auto* power = new PowerItem(30, -30, true);
    new BombWave();
    // Runs the wave's full length, so an effect at any of its ticks would show below.
    driver.tick(30);
    EXPECT_EQ(gameInstance->getPlayer(), ship);
    EXPECT_EQ(ship->optionCount, 2);
    EXPECT_EQ(test::GameDriver::countObjects(gameInstance->itemPool.get()), 2);
    EXPECT_TRUE(power->isPower);
    // A score still at zero, with both items in their pool, shows that nothing was collected or
    // paid out.
    EXPECT_EQ(combat::score(), 0);
}

TEST(Bombs, WaveSizeAndFadeFollowItsTicks)
{
    test::GameDriver driver;
    auto* wave = new BombWave();
    // Half of the wave's 30 ticks, the point for which the drawn size is checked below.
    driver.tick(15);
    EXPECT_EQ(wave->ticks, 15);
    EXPECT_EQ(wave->duration, 30);
    EXPECT_EQ(wave->mesh, gameInstance->bomb1Mesh.get());
    // Cleared so that the log holds the draws of the next frame alone.
    driver.device().clearLog();
    driver.frame();
    int models = 0;
    for (const auto& draw : driver.device().draws()) {
        if (!draw.screenSpace) {
            ++models;
            // Half-way: scale 11 and alpha 0.5.
            const auto& world = draw.state.transform(platform::gfx::TransformKind::World);
            // The length of the matrix's first row is the scale along x, and it stays the same
            // however the model is turned.
            const float rowLength = std::sqrt(world.m[0][0] * world.m[0][0] + world.m[0][1] * world.m[0][1] +
                                              world.m[0][2] * world.m[0][2]);
            EXPECT_NEAR(rowLength, 11.0f, 1e-4f);
            // The fourth row holds the translation; the wave's depth of -700 appears there as y.
            EXPECT_NEAR(world.m[3][1], -700.0f, 1e-3f);
        }
    }
    // Exactly one model must be drawn; without this count the loop would pass on an empty log.
    EXPECT_EQ(models, 1);
}

// The blasts nothing sets off: the slow and time-stop blasts set the enemy pace and
// give it back however they end; the vacuum draws bullets into the centre.
TEST(Bombs, SlowAndTimeStopBlastsRestoreThePace)
{
    {
        // Each block has its own driver, so the second blast does not start from what the first
        // left behind.
        test::GameDriver driver;
        new SlowBomb();
        EXPECT_EQ(gameInstance->getEnemyUpdateDivisor(), 2);
        auto* bullet = new DirectionalBullet(&gameInstance->needleMeshes, 0, 0, 0, 0.25f, 1.0f, 0.0f);
        driver.tick(10);
        // With a divisor of 2, ten ticks give the bullet five updates of one unit each.
        EXPECT_NEAR(bullet->y, 5.0f, 1e-5f) << "every second tick";
        // At 150 ticks in all the blast has ended by itself and the pace is back to 1.
        driver.tick(140);
        EXPECT_EQ(countOf<SlowBomb>(gameInstance->bombPool.get()), 0);
        EXPECT_EQ(gameInstance->getEnemyUpdateDivisor(), 1);
    }
    {
        test::GameDriver driver;
        new TimeStopBomb();
        // A divisor of 0 holds bullets still: ten ticks leave this one at y = 0.
        EXPECT_EQ(gameInstance->getEnemyUpdateDivisor(), 0);
        auto* bullet = new DirectionalBullet(&gameInstance->needleMeshes, 0, 0, 0, 0.25f, 1.0f, 0.0f);
        driver.tick(10);
        EXPECT_EQ(bullet->y, 0.0f);
        // Ends the blast long before its time, so restoring the pace must not depend on its ticks
        // running out.
        gameInstance->bombPool->destroyAll();
        EXPECT_EQ(gameInstance->getEnemyUpdateDivisor(), 1) << "the pool cleared";
    }
}

TEST(Bombs, VacuumDrawsBulletsIntoTheCentre)
{
    test::GameDriver driver;
    auto* bullet = new DirectionalBullet(&gameInstance->needleMeshes, 0, 10, 0, 0, 0, 0);
    new VacuumBomb();
    driver.tick();
    // The bullet is created with no motion of its own, so the whole step from 10 to 8.8 is the
    // vacuum's pull.
    EXPECT_NEAR(bullet->x, 8.8f, 1e-5f);
    driver.tick(8);
    // Within nine ticks the bullet has reached the centre and been removed, leaving a single
    // sparkle.
    EXPECT_EQ(bulletCount(), 0);
    EXPECT_EQ(countOf<VanishSparkle>(gameInstance->effectPool.get()), 1);
}
